// The save log's JSON form, apart from the files so the readers can be tested alone.
#include "persistence/save_logger.h"
#include "platform/safe_json.h"

using nlohmann::ordered_json;

namespace {
// A JSON string as the library writes it (only quotes, backslashes and control characters
// escaped); the log is written on every save, so it is built straight into one text.
void AppendString(std::string& out, const std::string& s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}
}  // namespace

std::string SaveLogger::EntryJson(const SaveLog& entry) {
    std::string out;
    out.reserve(32 + entry.saveDate.size() + entry.path.size());
    out += "{\"saveDate\":";
    AppendString(out, entry.saveDate);
    out += ",\"path\":";
    AppendString(out, entry.path);
    out += '}';
    return out;
}

std::string SaveLogger::ToJson(const SaveLogJson& log) {
    std::string out;
    out.reserve(16 + log.log.size() * 56);
    out += "{\"log\":[";
    for (size_t i = 0; i < log.log.size(); ++i) {
        if (i) out += ',';
        out += EntryJson(log.log[i]);
    }
    out += "]}";
    return out;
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
