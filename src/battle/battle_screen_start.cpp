#include "battle/battle_screen_start.h"

#include "battle/battle_localization.h"
#include "core/practice_logic.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "ui/localization_manager.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"

BattleGUIController* BattleGUIController::Instance() { return engine::Instance<BattleGUIController>(); }

void BattleGUIController::StartPractice() {
    if (started_) return;
    started_ = true;
    StartRoutine(Practice());
}

engine::Routine BattleGUIController::Practice() {
    // 1. The labels, once the texts are read.
    while (!(LocalizationManager::instance && LocalizationManager::instance->isReady)) co_await engine::WaitForFixedUpdate();
    if (auto* labels = BattleLocalization::Instance()) labels->Translate();
    translated = true;

    // 2. The settings file: the tutorial's flags, the settings manager's copy, the music.
    std::string path = engine::E().Files().DataFile(SettingsFile::kFileName);
    bool exists = engine::Storage::Exists(path);
    bool readable = true;
    SettingsState read;
    if (exists) {
        auto text = engine::Storage::ReadFile(path, 1 << 20);
        std::string error = text ? "" : "cannot read the file";
        readable = text && SettingsFile::Read(*text, read, error);
        if (readable) settingsState = read;
        else engine::Log::Error("Battle: the settings file is unreadable (" + error + "); the defaults are used");
    }
    battlePractice = settingsState.battlePractice;
    practiceMode = settingsState.practiceMode;
    if (auto* settings = SettingsManager::Instance()) settings->settingsState = settingsState;
    battleMusicVolume = 0.2f * settingsState.musicVolume;
    if (auto* music = engine::E().FindObjectOfType<AudioController>()) music->SetVolume(battleMusicVolume);

    // 3. The battle tutorial, the first time only.
    if (practiceMode && !battlePractice) {
        tutorialShown = true;
        if (auto* practice = PracticeLogic::Instance()) practice->StartBattleScenePractice();
    }

    // 4. Written back with the flag set (what the file holds now, when it exists), so the
    // tutorial runs once. A file that could not be read is left as it is for the settings
    // manager, which keeps it aside.
    if (!readable) co_return;
    SettingsState out = settingsState;
    if (engine::Storage::Exists(path))
        if (auto text = engine::Storage::ReadFile(path, 1 << 20)) {
            std::string error;
            SettingsState again;
            if (SettingsFile::Read(*text, again, error)) out = again;
        }
    out.battlePractice = true;
    std::string error;
    if (!engine::Storage::AtomicReplace(path, SettingsFile::Write(out), &error))
        engine::Log::Error("Battle: cannot write the settings file: " + error);
}

nlohmann::ordered_json BattleGUIController::Dump() const {
    return {{"battlePractice", battlePractice}, {"practiceMode", practiceMode}, {"translated", translated},
            {"tutorialShown", tutorialShown}};
}
