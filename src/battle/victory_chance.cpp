/*
 * Estimates the chance of winning against a threat by playing whole simulated battles and counting
 * wins. Follow starts an estimate when the threat changes, and repeated Slice calls advance it
 * within a frame and time budget, keeping an unfinished battle in `world_` between calls.
 * EstimateNow instead plays all its runs before returning. Both seed each run with the base seed
 * plus its index.
 */
#include "battle/victory_chance.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "battle/attack_translator.h"
#include "characters/skill_manager.h"
#include "platform/engine.h"
#include "ui/settings_manager.h"

VictoryChance* VictoryChance::Instance() { return engine::Instance<VictoryChance>(); }

// Gives 0 before the first finished run; 2 wins in 3 runs round to 67.
int VictoryChance::Percent() const {
    return runsDone > 0 ? static_cast<int>(std::lround(100.0 * wins / runsDone)) : 0;
}

// Each source is optional; one that is absent leaves its part of the setup at the defaults.
BattleWorld::Setup VictoryChance::ColonySetup(std::shared_ptr<Threat> threat) {
    BattleWorld::Setup setup;
    setup.threat = std::move(threat);
    if (auto* carrier = AttackTranslator::Instance()) {
        setup.charStats = carrier->charStats;
        setup.wallLvl = carrier->wallLvl;
        setup.hpRecovery = carrier->hpRecovery;
    }
    if (auto* colony = ColonyEquipment::Find()) setup.worn = colony->worn;
    if (auto* skills = SkillManager::Instance())
        for (const auto& s : skills->skillList)
            if (s) setup.skillLevels.emplace_back(s->id, s->lvl);
    return setup;
}

void VictoryChance::StartEstimate(const BattleWorld::Setup& setup) {
    Stop();
    setup_ = setup;
    // The caller's own pointer is kept for Follow to compare, while the battles use the copy made
    // below. Comparing against the copy would never match and would restart the estimate on each
    // call.
    subject_ = setup.threat;
    if (setup_.threat) setup_.threat = BattleWorld::CopyThreat(*setup_.threat);
    computing = setup_.threat && !setup_.threat->stack.empty() && runs > 0;
    ++revision;
}

// Compares pointers, not contents, so repeated calls are cheap but editing the same threat in
// place starts nothing new.
void VictoryChance::Follow(const std::shared_ptr<Threat>& threat) {
    if (threat == subject_) return;
    if (!threat) {
        Stop();
        ++revision;
        return;
    }
    StartEstimate(ColonySetup(threat));
}

// Leaves `revision` alone; the callers raise it.
void VictoryChance::Stop() {
    world_.reset();
    subject_.reset();
    computing = false;
    runsDone = 0;
    wins = 0;
}

// Keeps its tally in a local and leaves the running estimate untouched. A missing threat or an
// empty stack returns zero runs.
VictoryChance::Tally VictoryChance::EstimateNow(engine::Engine& host, const BattleWorld::Setup& setup, int runs,
                                                uint64_t baseSeed, const BattleWorld::Screen& screen) {
    Tally t;
    if (!setup.threat || setup.threat->stack.empty()) return t;
    for (int i = 0; i < runs; ++i) {
        BattleWorld world(host, setup, baseSeed + static_cast<uint64_t>(i), screen);
        while (!world.Done()) world.Run(BattleWorld::kFrameLimit);
        ++t.runs;
        t.wins += world.Won() ? 1 : 0;
    }
    return t;
}

// The clock is checked after each chunk, so a call with work to do advances even on a tiny budget,
// and may overrun it by about one chunk.
int VictoryChance::Slice() {
    lastSliceFrames = 0;
    if (!computing || !engine::Engine::Exists()) return 0;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto budget = std::chrono::duration<double>(sliceSeconds);
    engine::Engine& host = engine::E();
    int frames = 0;
    while (computing && frames < sliceFrames) {
        if (!world_) {
            // The settings are read when the screen has started; a change counts from the next run.
            if (auto* settings = SettingsManager::Instance()) runs = settings->settingsState.chanceRuns;
            // `runs` may have been lowered meanwhile: with 80 done and a new limit of 50, the
            // estimate ends and keeps all 80.
            if (runsDone >= runs) {
                computing = false;
                break;
            }
            world_ = std::make_unique<BattleWorld>(host, setup_, baseSeed + static_cast<uint64_t>(runsDone), screen);
        }
        // The last chunk is cut to fit: a limit of 100 frames with chunks of 30 allows 30, 30, 30
        // and 10.
        frames += world_->Run(std::min(framesPerCheck, sliceFrames - frames));
        if (world_->Done()) {
            wins += world_->Won() ? 1 : 0;
            ++runsDone;
            // Dropping the finished battle lets the next one begin within the same slice if budget
            // remains.
            world_.reset();
            if (runsDone >= runs) computing = false;
        }
        if (Clock::now() - start >= budget) break;
    }
    lastSliceFrames = frames;
    return frames;
}

nlohmann::ordered_json VictoryChance::Dump() const {
    nlohmann::ordered_json j;
    j["runs"] = runs;
    j["runsDone"] = runsDone;
    j["wins"] = wins;
    j["percent"] = Percent();
    j["computing"] = computing;
    j["lastSliceFrames"] = lastSliceFrames;
    return j;
}
