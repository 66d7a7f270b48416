/*
 * Holds the player's settings in settingsState, reads and writes them through SettingsFile, and
 * applies the music volume. Start takes up a pending request to reopen the panel, then runs a
 * routine that loads the settings if the pipeline has not and sets the volume. The click and
 * slider handlers change only the state in memory, so SaveSettings has to be called for a change
 * to last. Colour and scale changes are announced through lookChanged.
 */
#include "ui/settings_manager.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

using namespace engine;

SettingsManager* SettingsManager::Instance() { return engine::Instance<SettingsManager>(); }

std::string SettingsManager::SettingsPath() const {
    return Engine::Current().Files().DataFile(SettingsFile::kFileName);
}

bool SettingsManager::LoadSettings() {
    std::string path = SettingsPath();
    if (!Storage::Exists(path)) {
        settingsState = SettingsState{};
        return true;
    }
    auto text = Storage::ReadFile(path, 1 << 20);
    std::string error = text ? "" : "cannot read the file";
    // Parsed into a separate state, so a file that fails halfway leaves no mixture in
    // settingsState.
    SettingsState read;
    if (text && SettingsFile::Read(*text, read, error)) {
        settingsState = read;
        return true;
    }
    // Never stop loading for a broken settings file: keep it aside and go on with defaults.
    std::string aside = path + ".bad";
    // A file kept aside earlier goes first to make room, so only the latest broken one remains.
    Storage::Remove(aside);
    Storage::Rename(path, aside);
    Log::Error("Settings: " + path + " is unreadable (" + error + "); defaults are used and the file is kept as " +
               aside);
    settingsState = SettingsState{};
    return false;
}

bool SettingsManager::SaveSettings(std::string* failure) {
    std::string error;
    if (!Storage::AtomicReplace(SettingsPath(), SettingsFile::Write(settingsState), &error)) {
        Log::Error("Settings: cannot save: " + error);
        if (failure) *failure = error;
        return false;
    }
    return true;
}

namespace {
// Kept as an engine service and not as a member, so the request does not depend on the manager
// that made it and can reach the next screen's.
struct PanelOfRun {
    bool reopen = false;
};
PanelOfRun& PanelFlag() {
    Engine& e = Engine::Current();
    if (auto* p = e.Service<PanelOfRun>()) return *p;
    e.SetService(std::make_shared<PanelOfRun>());
    return *e.Service<PanelOfRun>();
}
}  // namespace

void SettingsManager::ReopenPanelOnNextScreen() { PanelFlag().reopen = true; }

void SettingsManager::Start() {
    if (PanelFlag().reopen) {
        // Cleared as it is taken, so one request opens the panel once.
        PanelFlag().reopen = false;
        panelShown = true;
    }
    StartRoutine(StartRoutineBody());
}

Routine SettingsManager::StartRoutineBody() {
    // The load pipeline reads the settings with the save when the screen has one;
    // without it the manager reads them itself.
    if (!loadedByPipeline) LoadSettings();
    co_await WaitForFixedUpdate();
    mainTheme = Engine::Current().FindObjectOfType<AudioController>();
    // The player's volume is multiplied by musicScale: 0.5 with a scale of 0.8 gives 0.4.
    if (mainTheme) mainTheme->SetVolume(settingsState.musicVolume * mainTheme->musicScale);
}

void SettingsManager::OnSettingsBtClick() {
    if (auto* s = SoundFactory::Instance()) s->InvokeClickSound();
    panelShown = true;
}

void SettingsManager::OnBgClick() { panelShown = false; }

void SettingsManager::OnAttackNotifStateClick() { settingsState.attackNotif = !settingsState.attackNotif; }

void SettingsManager::OnTraderNotifStateClick() { settingsState.traderNotif = !settingsState.traderNotif; }

void SettingsManager::OnSFXvolumeChanged(float volume) { settingsState.sfxVolume = volume; }

void SettingsManager::OnMusicVolumeChanged(float volume) {
    settingsState.musicVolume = volume;
    // The slider can move before the routine has found the audio controller, so it is looked up
    // here as well; with none, the value still stays in the settings for later.
    if (!mainTheme) mainTheme = Engine::Current().FindObjectOfType<AudioController>();
    if (mainTheme) mainTheme->SetVolume(volume * mainTheme->musicScale);
}

std::string SettingsManager::OnColourBlindClick() {
    settingsState.colourBlind = !settingsState.colourBlind;
    lookChanged.Emit();
    return "";
}

std::string SettingsManager::OnUiScaleClick(float scale) {
    bool offered = false;
    // The comparison is exact, so the caller must pass a value equal to an entry of kUiScales. A
    // refused scale leaves the state untouched and sends no signal.
    for (float s : SettingsState::kUiScales) offered |= s == scale;
    if (!offered) return "access_scale_not_offered";
    if (settingsState.uiScale == scale) return "access_scale_already";
    settingsState.uiScale = scale;
    lookChanged.Emit();
    return "";
}

nlohmann::ordered_json SettingsManager::Dump() const {
    const SettingsState& s = settingsState;
    return {{"sfxVolume", s.sfxVolume},         {"musicVolume", s.musicVolume},
            {"reviewed", s.reviewed},           {"reviewLater", s.reviewLater},
            {"reviewFirst", s.reviewFirst},     {"attackNotif", s.attackNotif},
            {"traderNotif", s.traderNotif},     {"practiceMode", s.practiceMode},
            {"attackScenePractice", s.attackScenePractice}, {"battlePractice", s.battlePractice},
            {"practiceInd", s.practiceInd},     {"chanceRuns", s.chanceRuns},
            {"colourBlind", s.colourBlind},     {"uiScale", s.uiScale},
            {"panelShown", panelShown}};
}
