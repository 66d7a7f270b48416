#pragma once
#include <array>
#include <string>

#include "platform/behaviour.h"
#include "platform/signal.h"

// The colony screen's navigation: its main tabs, the way to the level map and the healing
// dialog opened from the alert shown while the colony is hurt.
class GUIController : public engine::Behaviour {
public:
    static GUIController* Instance();
    static constexpr int kTabs = 2;

    std::array<bool, kTabs> guiState{};
    int currentGui = 0;              // the main tab on view
    bool healingDialog = false;      // the healing dialog is open
    bool loadScreen = false;         // the loading screen covers the colony on the way out
    bool leaving = false;
    // The healing dialog opened or closed, or the loading cover came: the screen follows then.
    engine::Signal<> changed;

    void Start() override;
    nlohmann::ordered_json Dump() const override;

    void OnGuiChange(int ind);
    // To the level map: the enemy catalogue gets the levels, a carrier without a threat is
    // made, the colony is saved and captured, then the map opens once the save is done.
    void OnAttackClick();
    void OnHealingAlertClick();
    void OnHealingBackClick();
    // The alert shows while the colony has less health than it can hold.
    bool HealingAlertShown() const;
};
