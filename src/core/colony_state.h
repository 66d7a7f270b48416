#pragma once
#include <string>

#include "platform/behaviour.h"

// The colony screen's saved state as the managers see it: whether it has been delivered, and
// "save now". The save pipeline's object on the screen answers; managers find it through
// Instance(), as they find each other, and skip it when the screen has none.
class ColonyState : public engine::Behaviour {
public:
    static ColonyState* Instance();

    // The screen's state has been delivered, or a new colony has begun.
    virtual bool IsLoaded() const = 0;
    // Nothing was delivered: the colony starts afresh.
    virtual bool IsNewGame() const = 0;
    // The colony came back from the level map or a battle, and the game was neither closed nor
    // in the background meanwhile.
    virtual bool IsBackFromTrip() const { return false; }
    // Captures and writes the colony now; false when it was not saved.
    virtual bool SaveNow() = 0;
    virtual void SaveSettingsNow() = 0;
    // After the player confirmed: the old saves are kept aside and a fresh colony begins.
    virtual void StartNewGame() = 0;
    // Sends a load-error report (with the app's version) for a failure in what the save
    // brought back, such as the craft queue's catch-up.
    virtual void ReportLoadError(const std::string& /*message*/) {}
};

// True once the screen's state has been delivered, or when the screen has no save pipeline.
bool GameStateReady();
