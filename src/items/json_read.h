#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

// Reads one field of authored data: the fallback when the field is missing or of the wrong
// kind, so a mistyped entry costs its own value and never the whole catalogue.
template <typename T, typename J>
T JsonGet(const J& j, const char* key, T fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : fallback;
    } else if constexpr (std::is_integral_v<T>) {
        if (it->is_number_integer()) return it->template get<T>();
        if (it->is_number_float()) {
            double v = it->template get<double>();
            if (v >= -2147483648.0 && v <= 2147483647.0) return static_cast<T>(v);
        }
        return fallback;
    } else if constexpr (std::is_floating_point_v<T>) {
        return it->is_number() ? it->template get<T>() : fallback;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : fallback;
    } else {
        return *it;
    }
}
