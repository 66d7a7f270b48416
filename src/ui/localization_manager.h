#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/behaviour.h"

// The texts the player reads, looked up by key in the Russian or English file.
// The first one made lives across screens; later copies remove themselves.
class LocalizationManager : public engine::Behaviour {
public:
    struct LocalizationItem {
        std::string key;
        std::string value;
    };
    struct LocalizationData {
        std::vector<LocalizationItem> items;
    };

    static inline const std::string missingTextString = "Localized text not found";

    static LocalizationManager* instance;  // the shared one, across screens

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

    // The text stays where it is until the texts are loaded again.
    const std::string& GetLocalizedValue(const std::string& key) const;
    bool GetIsReady() const { return isReady; }

    // "localizedText_ru.json" for Russian, Ukrainian, Belarusian, Latvian and Lithuanian, else English.
    static std::string FileForLanguage(const std::string& languageCode);
    // Parses a file's text into the table. A broken file or entry is skipped with a
    // logged error; a repeated key keeps its first text. Returns false on any problem.
    static bool ParseInto(const std::string& json, std::map<std::string, std::string>& table, std::string& error);

    std::map<std::string, std::string> localizedText;
    bool isReady = false;
    std::string fileName;

private:
    engine::Routine LoadLocalizedText(std::string name);
};

// Shortcut used by every screen: the text of a key, or the missing-text marker.
// No copy: the answer lives in the table (or is the marker) until the texts reload.
const std::string& Loc(const std::string& key);
