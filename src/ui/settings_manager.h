#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/signal.h"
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
    // The look: the colour-blind palette on or off, and one of the offered UI scales. Each
    // answers why not (a localization key) or "" once applied; `lookChanged` follows an
    // applied change, and the screens follow it.
    std::string OnColourBlindClick();
    std::string OnUiScaleClick(float scale);
    engine::Signal<> lookChanged;

    // The settings file in the data folder. Reading falls back to the defaults when the
    // file is unreadable, keeps the bad file aside as "settings.txt.bad" and logs why.
    bool LoadSettings();
    bool SaveSettings(std::string* error = nullptr);
    std::string SettingsPath() const;

    // The next screen opens with the panel shown (the look changed, a colony came in): what
    // was done shows where it was done.
    static void ReopenPanelOnNextScreen();

    // Set by the load pipeline when it has read the settings itself.
    bool loadedByPipeline = false;

private:
    engine::Routine StartRoutineBody();
};
