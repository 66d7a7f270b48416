#pragma once
#include <array>
#include <functional>
#include <memory>

#include "platform/signal.h"

// One ticker for the colony on the fixed step (0.02 s of game time). Each fixed step runs the
// colony's stages in one order:
//
//   1. Production    points of the active tools and the works, whole units into the counters
//   2. Health        recovery points, whole points into health
//   3. Construction  running upgrades count down; a finished one raises its building
//   4. Crafting      the head of the craft queue counts down; a finished item goes to the warehouse
//   5. Boosts        running boosts count down; an ended one goes
//
// so a unit produced in a step is in the counters before the step's construction or crafting
// finishes, and a boost still counts for the step it ends in. The managers that own a stage
// connect it here (keeping the connection as a member) and call FixedStep from their
// FixedUpdate: the first call of a step runs every stage, the others find the step done. A
// stage whose manager is absent is simply not connected.
//
// One per engine, held as an engine service, like ColonyModel.
class ColonyTicker : public std::enable_shared_from_this<ColonyTicker> {
public:
    enum class Stage { Production, Health, Construction, Crafting, Boosts };
    static constexpr size_t kStages = 5;

    static ColonyTicker& Instance();

    // `step` runs at its stage of every fixed step, with the step's seconds, while the
    // connection lives.
    [[nodiscard]] engine::Connection Connect(Stage stage, std::function<void(float)> step);
    // Runs the stages once for the current fixed step.
    void FixedStep();

private:
    std::array<engine::Signal<float>, kStages> stages_;
    double lastStep_ = -1;
};
