#include "caves/cave.h"

#include <array>

#include "platform/engine.h"
#include "platform/safe_json.h"

namespace {

constexpr const char* kFile = "data/caves.json";
// A cave longer than this would keep the squad below for an hour; the file is wrong.
constexpr int kMaxWaves = 20;

// The caves as authored, for a file that cannot be read: a climb from three weak waves that
// bare hands and a purchase or two clear, each next cave asking for the market's next tier.
Cave BuiltIn(size_t i) {
    static const std::array<Cave, caves::kCaveCount> kCaves{{
        {3, {}, 10, 10, 5},
        {4, {}, 30, 15, 7},
        {5, {}, 60, 22, 9},
        {5, {}, 100, 30, 11},
        {6, {}, 150, 38, 13},
    }};
    return kCaves[i];
}

// A whole number field of a cave in [low, high]; `why` is set when it is not one.
bool Field(const nlohmann::json& entry, const char* key, int low, int high, int& out, std::string& why) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) {
        why = std::string("\"") + key + "\" is missing or not a whole number";
        return false;
    }
    long long v = it->get<long long>();
    if (v < low || v > high) {
        why = std::string("\"") + key + "\" is " + std::to_string(v) + ", outside " + std::to_string(low) + ".." +
              std::to_string(high);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

void Append(std::string& error, const std::string& part) { error += (error.empty() ? "" : "; ") + part; }

}  // namespace

std::vector<Cave> caves::LoadCaves(std::string& error) {
    error.clear();
    std::vector<Cave> out;
    for (size_t i = 0; i < kCaveCount; ++i) out.push_back(BuiltIn(i));
    if (!engine::Engine::Exists()) {
        error = "no engine to read " + std::string(kFile) + "; the built-in caves are used";
        return out;
    }
    std::string readError;
    auto text = engine::E().Files().ReadAsset(kFile, &readError);
    nlohmann::json data;
    std::string parseError;
    if (!text) {
        error = std::string(kFile) + " cannot be read (" + (readError.empty() ? "missing" : readError) +
                "); the built-in caves are used";
        return out;
    }
    if (!engine::ParseJsonLimited(*text, data, parseError) || !data.is_object()) {
        error = std::string(kFile) + " is broken (" + (parseError.empty() ? "not an object" : parseError) +
                "); the built-in caves are used";
        return out;
    }
    auto list = data.find("caves");
    if (list == data.end() || !list->is_array()) {
        error = std::string(kFile) + " has no \"caves\" list; the built-in caves are used";
        return out;
    }
    if (list->size() != kCaveCount)
        Append(error, std::string(kFile) + " holds " + std::to_string(list->size()) + " caves, not " +
                          std::to_string(kCaveCount) + (list->size() < kCaveCount ? "; the rest are built in" : "; the rest are left out"));
    for (size_t i = 0; i < kCaveCount && i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        Cave c;
        std::string why = entry.is_object() ? "" : "not an object";
        if (why.empty() && Field(entry, "waveCount", 1, kMaxWaves, c.waveCount, why) &&
            Field(entry, "startGold", 0, 100000, c.startGold, why) &&
            Field(entry, "stratPower", 0, 100000, c.stratPower, why) &&
            Field(entry, "powerDelta", 0, 100000, c.powerDelta, why)) {
            out[i] = c;
        } else {
            Append(error, "cave " + std::to_string(i + 1) + ": " + why + "; the built-in one is used");
        }
    }
    return out;
}
