#pragma once
// The two halves of the save pipeline on the current screen, for tests that look at one of them:
// the capture of the colony into a record, and the delivery of a record into the colony.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "persistence/game_state_creator.h"

// The record the screen's rows capture now; null (and a test failure naming why) when refused.
inline std::shared_ptr<GameState> CaptureColony() {
    std::shared_ptr<GameState> out;
    GameStateCreator creator;
    creator.OnCreationComplete.AddListener([&](GameStateCreator*, std::shared_ptr<GameState> s) { out = s; });
    creator.CreateGameState();
    EXPECT_TRUE(out) << creator.failure;
    return out;
}

// Delivers `s` into the screen's managers; false when a row refused it, with the reason in `failure`.
inline bool DeliverColony(GameState s, std::string* failure = nullptr) {
    LoadDataDeliver deliver;
    bool ok = false;
    deliver.OnDatadelivered.AddListener([&](LoadDataDeliver*, bool success) { ok = success; });
    deliver.DeliveLoadedData(std::make_shared<GameState>(std::move(s)));
    if (failure) *failure = deliver.failure;
    return ok;
}
