#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "battle/battle_world.h"
#include "platform/behaviour.h"

// The chance of victory against a threat: the battle is fought many times by the battle
// engine in worlds of their own (see BattleWorld), with the colony's characters as they
// are and random placements under fixed seeds, and the share of wins is refined as the
// runs finish. The runs go on a slice at a time in the frames of the screen, each slice
// held to a few milliseconds so the screen never stutters.
class VictoryChance : public engine::Behaviour {
public:
    static VictoryChance* Instance();

    static constexpr int kDefaultRuns = 100;
    int runs = kDefaultRuns;           // runs per estimate (the settings' chanceRuns when the screen has them)
    uint64_t baseSeed = kBaseSeed;  // run i is seeded baseSeed + i
    double sliceSeconds = 0.004;       // processor time a frame may give to the runs
    int sliceFrames = 2400;            // battle frames a slice runs at most, whatever the clock says
    int framesPerCheck = 30;           // battle frames between two looks at the clock

    // The estimate so far.
    int runsDone = 0;
    int wins = 0;
    bool computing = false;
    unsigned revision = 0;  // counts estimates started: the view starts its bar afresh
    int lastSliceFrames = 0;
    float Share() const { return runsDone > 0 ? static_cast<float>(wins) / static_cast<float>(runsDone) : 0; }
    int Percent() const;
    bool HasEstimate() const { return runsDone > 0; }
    const Threat* Subject() const { return subject_.get(); }

    // Starts a new estimate (the one running is dropped).
    void StartEstimate(const BattleWorld::Setup& setup);
    // Starts one for this threat with the colony's characters, unless it is the one already
    // estimated or being estimated; none stops.
    void Follow(const std::shared_ptr<Threat>& threat);
    void Stop();
    // The colony's characters as the battle would take them: the hand-over record's classes,
    // skills and wall, the equipment the colony keeps for the run.
    static BattleWorld::Setup ColonySetup(std::shared_ptr<Threat> threat);
    struct Tally {
        int runs = 0;
        int wins = 0;
    };
    // Every run at once, on the caller's frame (the automation's report, the benchmarks).
    static Tally EstimateNow(engine::Engine& host, const BattleWorld::Setup& setup, int runs,
                             uint64_t baseSeed = kBaseSeed, const BattleWorld::Screen& screen = BattleWorld::ViewlessScreen());
    static constexpr uint64_t kBaseSeed = 0xC0107E5ULL;
    // One slice of runs; the battle frames it ran.
    int Slice();

    void Update() override { Slice(); }
    void OnDestroy() override { Stop(); }
    nlohmann::ordered_json Dump() const override;

    // The screen the runs are fought on (the view-less colony battle by default).
    BattleWorld::Screen screen = BattleWorld::ViewlessScreen();

private:
    BattleWorld::Setup setup_;
    std::shared_ptr<Threat> subject_;  // the threat as given (Follow compares it)
    std::unique_ptr<BattleWorld> world_;
};
