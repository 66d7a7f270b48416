#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "ui/settings_state.h"

class AudioController;

// Owns the settings record and what the settings panel asks of it (the panel is a view).
class SettingsManager : public engine::Behaviour {
public:
    static SettingsManager* Instance();

    SettingsState settingsState;

    bool panelShown = false;  // the settings panel is open
    AudioController* mainTheme = nullptr;

    void Start() override;
    nlohmann::ordered_json Dump() const override;

    void OnSettingsBtClick();
    void OnBgClick();
    void OnAttackNotifStateClick();
    void OnTraderNotifStateClick();
    void OnSFXvolumeChanged(float volume);
    void OnMusicVolumeChanged(float volume);

    // The settings file in the data folder. Reading falls back to the defaults when the
    // file is unreadable, keeps the bad file aside as "settings.txt.bad" and logs why.
    bool LoadSettings();
    bool SaveSettings(std::string* error = nullptr);
    std::string SettingsPath() const;

    // Set by the load pipeline when it has read the settings itself.
    bool loadedByPipeline = false;

private:
    engine::Routine StartRoutineBody();
};
