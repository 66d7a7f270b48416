#include "persistence/save_load_logic.h"

#include "platform/engine.h"
#include "ui/settings_manager.h"

SaveLoadLogic* SaveLoadLogic::Instance() { return engine::Instance<SaveLoadLogic>(); }

void SaveLoadLogic::Save() {}

void SaveLoadLogic::SaveSettings() {
    if (auto* settings = SettingsManager::Instance()) settings->SaveSettings();
}

bool GameStateReady() {
    SaveLoadLogic* logic = SaveLoadLogic::Instance();
    return !logic || logic->hasLoaded;
}
