// The save log's JSON form, apart from the files so the readers can be tested alone.
#include "persistence/save_logger.h"
#include "platform/safe_json.h"

using nlohmann::ordered_json;

std::string SaveLogger::ToJson(const SaveLogJson& log) {
    ordered_json entries = ordered_json::array();
    for (const SaveLog& e : log.log) entries.push_back({{"saveDate", e.saveDate}, {"path", e.path}});
    return engine::DumpJson(ordered_json{{"log", entries}});
}

bool SaveLogger::FromJson(const std::string& text, SaveLogJson& out, std::string& error) {
    ordered_json j;
    if (!engine::ParseJsonLimited(text, j, error, 8)) return false;
    if (!j.is_object() || !j.contains("log") || !j["log"].is_array()) {
        error = "the save log has no list of saves";
        return false;
    }
    SaveLogJson read;
    for (const auto& e : j["log"]) {
        if (!e.is_object()) {
            error = "an entry of the save log is not an object";
            return false;
        }
        SaveLog entry;
        if (e.contains("saveDate") && e["saveDate"].is_string()) entry.saveDate = e["saveDate"].get<std::string>();
        if (e.contains("path") && e["path"].is_string()) entry.path = e["path"].get<std::string>();
        read.log.push_back(std::move(entry));
    }
    out = std::move(read);
    return true;
}

