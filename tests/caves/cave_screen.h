#pragma once
// The real cave screen, entered as the colony enters it: a screen leaves the hand-over for the
// cave behind, then "CaveBattleScene" opens and its set-up runs (the catalogues build first).
#include <gtest/gtest.h>

#include "app/screens.h"
#include "caves/cave.h"
#include "caves/cave_battle_manager.h"
#include "caves/cave_translator.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace cave_screen {

// A cave of `waves` waves, each the same enemies (enemy 0: a zombie of strength 0).
inline Cave SmallCave(int waves, std::vector<int> wave = {0}, int startGold = 0) {
    Cave c;
    c.waveCount = waves;
    c.stack.assign(static_cast<size_t>(waves), std::move(wave));
    c.startGold = startGold;
    return c;
}

// Registers the screens the trip needs: the colony's (empty, for the way home), the departure
// that leaves `cave` in a new hand-over for cave `workLvl`, and the cave screen.
inline void RegisterTrip(engine::Engine& e, const Cave& cave, int workLvl = 1) {
    e.RegisterScene("MainScene", [](engine::Scene&) {});
    e.RegisterScene("Departure", [cave, workLvl](engine::Scene& s) {
        auto* carrier = s.Add<CaveTranslator>();
        carrier->PrepareAttackTranslatorToBattle(cave, {}, {}, cave.startGold);
        carrier->workLvl = workLvl;
    });
    RegisterCaveBattleScene(e);
}

// Leaves for the cave and waits until its manager has set the first wave up.
inline ::testing::AssertionResult Enter(engine::Engine& e) {
    e.LoadScene("Departure");
    e.RunFrame(1.0 / 60.0);
    e.LoadScene(caves::kCaveScene);
    for (int i = 0; i < 600; ++i) {
        if (auto* m = CaveBattleManager::Instance(); m && m->Ready()) return ::testing::AssertionSuccess();
        e.RunFrame(1.0 / 60.0);
    }
    auto* m = CaveBattleManager::Instance();
    return ::testing::AssertionFailure() << "the cave never got ready: " << (m ? m->Dump().dump() : "no manager");
}

}  // namespace cave_screen
