#pragma once
#include <string>

#include "platform/basics.h"

// Captures the state into a carrier before the colony screen is left.
class MainSceneExitor {
public:
    void PrepareToExitMainScene();
    engine::Listeners<MainSceneExitor*, bool> OnPrepareCompleted;
    std::string failure;
};
