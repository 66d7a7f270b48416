#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The settings panel, on the modal stack while SettingsManager says it is shown:
// volumes, the two notification switches and "close" (which saves the settings).
class SettingsView : public engine::Behaviour {
public:
    engine::Panel* settingsCanvas = nullptr;  // open while shown
    engine::Slider* sfxSlider = nullptr;
    engine::Slider* musicSlider = nullptr;
    engine::Button* attackNotifBt = nullptr;
    engine::Button* traderNotifBt = nullptr;

    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void Open();
    void ShowSwitch(engine::Button* bt, bool on);
    // The rows as tall as they are, or as the screen leaves room for.
    static void FitRows(engine::Panel& window, engine::ScrollView& rows, engine::Widget& content);
};
