/*
 * Turns the text of a localization file into key and value pairs, going on past bad entries so
 * that one mistake costs one text and not the whole table.
 */
#include "ui/localization_file.h"

#include "platform/safe_json.h"

namespace LocalizationFile {

bool Parse(const std::string& text, std::map<std::string, std::string>& table, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = "the file has " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
                " a text table may have; it is not read";
        return false;
    }
    nlohmann::json doc;
    if (!engine::ParseJsonLimited(text, doc, error)) return false;
    if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
        error = "no \"items\" list";
        return false;
    }
    bool clean = true;
    for (const auto& item : doc["items"]) {
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string() || !item.contains("value") ||
            !item["value"].is_string()) {
            // A later problem overwrites this message, so the caller hears of the last one only,
            // while clean remembers that there was one.
            error = "an entry without a text key and value was skipped";
            clean = false;
            continue;
        }
        std::string key = item["key"].get<std::string>();
        // emplace leaves an existing key alone, so a key already in the caller's table also counts
        // as repeated.
        if (!table.emplace(key, item["value"].get<std::string>()).second) {
            error = "key \"" + key + "\" appears twice; the first text is kept";
            clean = false;
        }
    }
    return clean;
}

}  // namespace LocalizationFile
