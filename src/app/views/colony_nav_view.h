#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The colony's ways out and round: the main menu button, the healing alert and the attack
// button over the bottom of the colony, the main menu and the healing dialog, the loading
// cover on the way to the map, and the tutorial's highlight on four buttons.
class ColonyNavView : public engine::Behaviour {
public:
    static constexpr float kButtonSide = 130;
    engine::Widget* colonyBts = nullptr;  // the row the other colony views put their round buttons in

    engine::Widget* nav = nullptr;
    engine::Button* menuBt = nullptr;
    engine::Button* healingAlertBt = nullptr;
    engine::Button* attackBt = nullptr;
    engine::Panel* loadScreen = nullptr;  // the colony's loading cover, set by the screen's builder

    void Awake() override;
    void Update() override;

private:
    void OpenMenu();
    void CloseMenuIfDone();
    void OpenHealing();
    void ApplyFocus();
    engine::Panel* menu_ = nullptr;
    engine::Button* skillsBt_ = nullptr;
    engine::Text* skillsHint_ = nullptr;
    engine::Panel* healing_ = nullptr;
    engine::Text* healingHealth_ = nullptr;
};
