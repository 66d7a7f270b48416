#pragma once
// The colony's state as a test's managers see it: always loaded, a new game or not, and a count
// of the saves asked for.
#include <functional>

#include "core/colony_state.h"

class CountingState : public ColonyState {
public:
    bool IsLoaded() const override { return true; }
    bool IsNewGame() const override { return newGame; }
    bool SaveNow() override {
        ++saves;
        if (onSave) onSave();
        return true;
    }
    void SaveSettingsNow() override {}
    void StartNewGame() override {}
    int saves = 0;
    std::function<void()> onSave;  // looks at the colony as it is saved
    bool newGame = true;           // a new game drops any battle carrier
};
