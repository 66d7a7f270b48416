#pragma once
#include "platform/behaviour.h"
#include "platform/signal.h"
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
    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void OpenMenu();
    void CloseMenuIfDone();
    void OpenHealing();
    void ApplyFocus();
    bool Sync();  // false while a dialog waits for the texts
    void ShowHealth();
    bool ShowAttackLock();  // the attack button while the quests keep it locked; false without the texts
    // The navigation's managers and the colony's health tell their changes; a frame with none
    // reads nothing of them.
    engine::Connection guiChanged_, menuChanged_, healthChanged_, questChanged_;
    bool dirty_ = true;        // the dialogs, the cover or the skill-tree button to follow
    bool healthDirty_ = true;  // the alert and the healing dialog's figure to follow
    bool attackLocked_ = false;  // as last shown
    int syncs_ = 0;            // times the view read the managers again (the automation dump)
    engine::Panel* menu_ = nullptr;
    engine::Button* skillsBt_ = nullptr;
    engine::Text* skillsHint_ = nullptr;
    engine::Panel* healing_ = nullptr;
    engine::Text* healingHealth_ = nullptr;
};
