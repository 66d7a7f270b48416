/*
 * Keeps one signal per stage and emits them in the enum's order.
 */
#include "core/colony_ticker.h"

#include <memory>

#include "core/colony_service.h"
#include "platform/engine.h"

ColonyTicker& ColonyTicker::Instance() { return ColonyService<ColonyTicker>(); }

engine::Connection ColonyTicker::Connect(Stage stage, std::function<void(float)> step) {
    return stages_[static_cast<size_t>(stage)].Connect(std::move(step));
}

void ColonyTicker::FixedStep() {
    const engine::TimeState& time = engine::E().Time();
    if (time.fixedTime == lastStep_) return;
    // Stored before the stages run, so a FixedStep call made from inside a stage returns at once.
    lastStep_ = time.fixedTime;
    const float dt = static_cast<float>(engine::TimeState::kFixedDeltaTime);
    for (const auto& stage : stages_) stage.Emit(dt);
}
