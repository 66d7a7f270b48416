#pragma once
#include "platform/basics.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

// The colony's main menu: the skill trees (open once a training ground stands), the settings.
class MainMenuLogic : public engine::Behaviour {
public:
    static MainMenuLogic* Instance();

    bool mainMenuCanvas = false;    // the menu is open
    bool mainSkillsButton = false;  // the skill-tree button takes taps
    // What opens the skill trees; the skill screen's manager listens.
    engine::Listeners<> onOpenSkills;
    // The menu opened or closed, or its skill-tree button came or went.
    engine::Signal<> changed;

    void OnMenuBtClick();
    void OnCloseBtClick();
    void OnSkillsBtClick();
    void OnSettingsBtClick();
    nlohmann::ordered_json Dump() const override;

private:
    static bool TrainingGroundBuilt();
    void Set(bool canvas, bool skills);
};
