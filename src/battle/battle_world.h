#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/character_stats_data.h"
#include "core/threat.h"
#include "items/colony_equipment.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// One battle fought on an engine of its own, with its own clock and random streams and no
// screen part: the same objects as the battle screen minus its views, stepped at a fixed
// frame length as fast as the caller lets it. Each world begins at time 0 with its seed,
// as a battle screen opened on a fresh engine with that seed does, so a world and a shown
// battle with the same seed and the same taps end the same way.
class BattleWorld {
public:
    // What the colony sends into the battle.
    struct Setup {
        std::shared_ptr<Threat> threat;
        std::array<CharacterStatsData, 3> charStats{};
        std::array<ColonyEquipment::Worn, 3> worn{};
        int wallLvl = 0;
        float hpRecovery = 0;
        // The levels the colony bought, by skill id: the world's skill manager takes them, so its
        // survivors fight with the skills the battle screen would give them. Empty: none kept.
        std::vector<std::pair<int, int>> skillLevels;
    };
    // The screen the battle is fought on and how its result reads: -1 still fighting, 0 lost, 1 won.
    struct Screen {
        std::function<void(engine::Scene&)> build;
        std::function<int()> outcome;
    };
    // The colony battle screen without its views.
    static Screen ViewlessScreen();

    static constexpr const char* kSceneName = "TestBattleScene";
    static constexpr double kStep = 1.0 / 60.0;
    // A battle still undecided after this many frames (15 minutes) counts as lost.
    static constexpr int kFrameLimit = 60 * 60 * 15;
    // The random placement is pressed on the second frame the placement stands open, as a
    // player's tap on the shown screen lands (the view shows its button a frame late).
    static constexpr int kPlaceAfterFrames = 2;

    // The world reads the packaged assets the host engine reads.
    BattleWorld(engine::Engine& host, const Setup& setup, uint64_t seed, Screen screen = ViewlessScreen());
    ~BattleWorld();
    BattleWorld(const BattleWorld&) = delete;
    BattleWorld& operator=(const BattleWorld&) = delete;

    // Runs up to `frames` frames (fewer once the battle is decided); the frames run.
    int Run(int frames);
    bool Done() const { return done_; }
    bool Won() const { return won_; }
    int Frames() const { return frames_; }
    engine::Engine& World() { return *engine_; }

    // Puts the hand-over record and the colony's equipment on an engine before its battle
    // screen loads (the shown battle of a test is prepared the same way).
    static void Prepare(engine::Engine& engine, const Setup& setup);
    // The threat as a record of its own kind (an attack or an event), so a run changes no shared one.
    static std::shared_ptr<Threat> CopyThreat(const Threat& threat);

private:
    std::unique_ptr<engine::Engine> engine_;
    Screen screen_;
    int frames_ = 0;
    int openFrames_ = 0;
    bool done_ = false;
    bool won_ = false;
};
