#pragma once
#include "platform/behaviour.h"

// The colony screen's save and load: takes the carried state, delivers it to the
// managers, saves on request. Managers wait for `hasLoaded` before they read shared state.
class SaveLoadLogic : public engine::Behaviour {
public:
    static SaveLoadLogic* Instance();

    bool hasLoaded = false;
    bool inSave = false;

    void Save();
    void SaveSettings();
};

// True once the screen's state has been delivered, or when the screen has no pipeline.
bool GameStateReady();
