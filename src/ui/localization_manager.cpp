/*
 * Picks a text file by the device's language, loads it in a routine and answers lookups from the
 * resulting table. Awake settles which copy is the shared one, Start loads only for that copy, and
 * OnDestroy gives the place up. A lookup made before the table is filled, or with no manager at
 * all, gets the missing-text marker, so GetIsReady tells a screen when to ask.
 */
#include "ui/localization_manager.h"

#include <set>

#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_file.h"

using engine::Engine;

LocalizationManager* LocalizationManager::instance = nullptr;

void LocalizationManager::Awake() {
    if (instance && instance != this && !instance->IsDestroyed()) {
        Destroy();
        return;
    }
    instance = this;
    Engine::Current().DontDestroyOnLoad(this);
}

void LocalizationManager::Start() {
    // A copy turned away in Awake must not load a second table.
    if (instance != this) return;
    fileName = FileForLanguage(Engine::Current().GetDevice().SystemLanguage());
    StartRoutine(LoadLocalizedText(fileName));
}

void LocalizationManager::OnDestroy() {
    // The check keeps a departing duplicate from clearing the pointer to the live manager.
    if (instance == this) instance = nullptr;
}

std::string LocalizationManager::FileForLanguage(const std::string& code) {
    static const std::set<std::string> russianReaders = {"ru", "uk", "be", "lv", "lt"};
    // Only the first two letters count, so "uk-UA" gives the Russian file, and "de" or an empty
    // code the English one.
    std::string lang = code.substr(0, 2);
    return russianReaders.count(lang) ? "localizedText_ru.json" : "localizedText_en.json";
}

bool LocalizationManager::ParseInto(const std::string& text, std::map<std::string, std::string>& table,
                                    std::string& error) {
    return LocalizationFile::Parse(text, table, error);
}

engine::Routine LocalizationManager::LoadLocalizedText(std::string name) {
    localizedText.clear();
    // One frame later, as a fetch from the app package would arrive.
    co_await engine::NextFrame();
    auto text = Engine::Current().Files().ReadAsset("localization/" + name);
    if (!text) {
        engine::Log::Error("Localization: cannot read " + name + "; texts will show \"" + missingTextString + "\"");
    } else {
        std::string error;
        if (!ParseInto(*text, localizedText, error))
            engine::Log::Error("Localization: " + name + ": " + error);
    }
    // Ready in every case, so no screen waits for ever on a broken file.
    isReady = true;
}

const std::string& LocalizationManager::GetLocalizedValue(const std::string& key) const {
    auto it = localizedText.find(key);
    return it == localizedText.end() ? missingTextString : it->second;
}

nlohmann::ordered_json LocalizationManager::Dump() const {
    return {{"isReady", isReady}, {"fileName", fileName}, {"count", localizedText.size()}};
}

const std::string& Loc(const std::string& key) {
    auto* loc = LocalizationManager::instance;
    return loc ? loc->GetLocalizedValue(key) : LocalizationManager::missingTextString;
}
