/*
 * Reads a JSON asset from the data folder and returns an empty object on failure, so callers can
 * look up keys without checking first.
 */
#include "economy/content.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/safe_json.h"

nlohmann::json ReadContent(const std::string& fileName) {
    if (!engine::Engine::Exists()) return nlohmann::json::object();
    auto text = engine::E().Files().ReadAsset("data/" + fileName);
    if (!text) {
        engine::Log::Error("Content: cannot read data/" + fileName);
        return nlohmann::json::object();
    }
    nlohmann::json out;
    std::string error;
    // A root that parses but is not an object is also refused.
    if (!engine::ParseJsonLimited(*text, out, error) || !out.is_object()) {
        engine::Log::Error("Content: data/" + fileName + " is broken: " + error);
        return nlohmann::json::object();
    }
    return out;
}
