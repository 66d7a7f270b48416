#pragma once
#include <nlohmann/json.hpp>
#include <string>

// Reads one authored content file of assets/data. A missing or broken file gives
// an empty object and a logged error, so the screen still opens with its defaults.
nlohmann::json ReadContent(const std::string& fileName);

// A value of the content, or `fallback` when it is absent or of another type.
template <typename T>
T ContentValue(const nlohmann::json& j, const std::string& key, T fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    try {
        return it->template get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}
