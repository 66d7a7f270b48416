#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/widgets.h"
#include "ui/settings_state.h"

class AudioController;

// Owns the settings record and the settings panel.
class SettingsManager : public engine::Behaviour {
public:
    static SettingsManager* Instance();

    SettingsState settingsState;

    // The panel's widgets (built by BuildPanel; absent on screens without the panel).
    engine::Button* attackNotifBt = nullptr;
    engine::Button* traderNotifBt = nullptr;
    engine::Panel* settingsCanvas = nullptr;
    engine::Slider* sfxSlider = nullptr;
    engine::Slider* musicSlider = nullptr;
    std::vector<std::pair<engine::Text*, std::string>> textForTranslate;  // label and its key
    AudioController* mainTheme = nullptr;

    void Start() override;
    nlohmann::ordered_json Dump() const override;

    void OnSettingsBtClick();
    void OnBgClick();
    void OnAttackNotifStateClick();
    void OnTraderNotifStateClick();
    void OnSFXvolumeChanged(const engine::Slider& slider);
    void OnMusicVolumeChanged(const engine::Slider& slider);

    // Builds the settings panel under `parent` (hidden until the settings button is pressed).
    void BuildPanel(engine::Widget& parent);

    // The settings file in the data folder. Reading falls back to the defaults when the
    // file is unreadable, keeps the bad file aside as "settings.txt.bad" and logs why.
    bool LoadSettings();
    bool SaveSettings(std::string* error = nullptr);
    std::string SettingsPath() const;

    // Set by the load pipeline when it has read the settings itself.
    bool loadedByPipeline = false;

private:
    engine::Routine StartRoutineBody();
    void ShowSwitch(engine::Button* bt, bool on);
    void LocalizePanel();
};
