/*
 * Shows one notice at a time through a single persistent object, made on first use. Show stores
 * the key and restarts the timer; Update turns the key into text once the localization is ready
 * and hides the line when its time is up.
 */
#include "persistence/save_notice.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_manager.h"

using namespace engine;

SaveNotice* SaveNotice::Find() { return E().FindObjectOfType<SaveNotice>(); }

void SaveNotice::Show(const std::string& key, const std::string& arg, double seconds) {
    Log::Info("Save notice: " + key + (arg.empty() ? "" : " (" + arg + ")"));
    SaveNotice* n = Find();
    if (!n) n = E().AddPersistent<SaveNotice>();
    n->key = key;
    n->arg = arg;
    n->text.clear();
    n->hideAt = E().Time().unscaledTime + seconds;
    n->shown = true;
    n->Update();
}

void SaveNotice::ShowOnce(const std::string& key, const std::string& arg) {
    if (SaveNotice* n = Find(); n && n->told.count(key)) return;
    Show(key, arg);
    // Marked after Show, because Show may be what creates the object holding the set.
    if (SaveNotice* n = Find()) n->told.insert(key);
}

void SaveNotice::Rearm(const std::string& key) {
    if (SaveNotice* n = Find()) n->told.erase(key);
}

void SaveNotice::Update() {
    if (text.empty() && LocalizationManager::instance && LocalizationManager::instance->isReady) {
        text = FormatLoc(key, arg);
        // Text that arrives late still gets six seconds: shown at 100 for 8 and ready at 105, it
        // hides at 111, not 108.
        hideAt = std::max(hideAt, E().Time().unscaledTime + 6);
    }
    if (shown && E().Time().unscaledTime >= hideAt) shown = false;
}

nlohmann::ordered_json SaveNotice::Dump() const {
    return {{"key", key}, {"text", text}, {"shown", shown}};
}

std::string FormatLoc(const std::string& key, const std::string& arg) {
    std::string s = Loc(key);
    if (auto at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, arg);
    return s;
}
