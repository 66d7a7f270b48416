#pragma once
#include "platform/behaviour.h"
#include "ui/settings_state.h"

// The battle screen's start: the texts once they are read, the settings file with the
// battle tutorial's flag, and the tutorial itself (the practice's battle panel) the first time
// a battle opens while the colony's tutorial runs.
class BattleGUIController : public engine::Behaviour {
public:
    static BattleGUIController* Instance();

    SettingsState settingsState;  // the copy read from the settings file
    bool battlePractice = false;  // the battle tutorial has run once
    bool practiceMode = false;    // the colony's tutorial runs
    bool translated = false;      // the labels have their texts
    bool tutorialShown = false;   // the battle tutorial was asked of the practice on this screen
    float battleMusicVolume = 0;  // the battle music's share of the music volume

    // Once per screen, when the battle ground is built.
    void StartPractice();
    nlohmann::ordered_json Dump() const override;

private:
    engine::Routine Practice();
    bool started_ = false;
};
