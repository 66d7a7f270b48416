#include "persistence/save_notice.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_manager.h"
#include "ui/ui_kit.h"

using namespace engine;

SaveNotice* SaveNotice::Find() { return E().FindObjectOfType<SaveNotice>(); }

void SaveNotice::Show(const std::string& key, const std::string& arg, double seconds) {
    Log::Info("Save notice: " + key + (arg.empty() ? "" : " (" + arg + ")"));
    SaveNotice* n = Find();
    if (!n) {
        n = E().AddPersistent<SaveNotice>();
        n->panel = E().Overlay().FindAs<Panel>("saveNotice");
        if (!n->panel) {
            n->panel = UiKit::MakePanel(E().Overlay(), "saveNotice", 40, 200, 1000, 170, UiKit::Palette::panelDark, 28);
            n->panel->border = UiKit::Palette::bad;
            n->label = UiKit::MakeText(*n->panel, "text", "", 30, 15, 940, 140, 38, UiKit::Palette::text);
        } else {
            n->label = n->panel->FindAs<Text>("text");
        }
    }
    n->key = key;
    n->arg = arg;
    n->text.clear();
    n->hideAt = E().Time().unscaledTime + seconds;
    if (n->panel) n->panel->visible = true;
    n->Update();
}

void SaveNotice::ShowOnce(const std::string& key, const std::string& arg) {
    if (SaveNotice* n = Find(); n && n->told.count(key)) return;
    Show(key, arg);
    if (SaveNotice* n = Find()) n->told.insert(key);
}

void SaveNotice::Rearm(const std::string& key) {
    if (SaveNotice* n = Find()) n->told.erase(key);
}

void SaveNotice::Update() {
    if (text.empty() && LocalizationManager::instance && LocalizationManager::instance->isReady) {
        text = FormatLoc(key, arg);
        if (label) label->text = text;
        hideAt = std::max(hideAt, E().Time().unscaledTime + 6);
    }
    if (panel && panel->visible && E().Time().unscaledTime >= hideAt) panel->visible = false;
}

nlohmann::ordered_json SaveNotice::Dump() const {
    return {{"key", key}, {"text", text}, {"shown", panel && panel->visible}};
}

std::string FormatLoc(const std::string& key, const std::string& arg) {
    std::string s = Loc(key);
    if (auto at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, arg);
    return s;
}
