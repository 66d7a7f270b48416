#include "core/colony_ticker.h"

#include <memory>

#include "platform/engine.h"

ColonyTicker& ColonyTicker::Instance() {
    engine::Engine& e = engine::E();
    if (ColonyTicker* t = e.Service<ColonyTicker>()) return *t;
    auto made = std::make_shared<ColonyTicker>();
    e.SetService(made);
    return *made;
}

engine::Connection ColonyTicker::Connect(Stage stage, std::function<void(float)> step) {
    return stages_[static_cast<size_t>(stage)].Connect(std::move(step));
}

void ColonyTicker::FixedStep() {
    const engine::TimeState& time = engine::E().Time();
    if (time.fixedTime == lastStep_) return;
    lastStep_ = time.fixedTime;
    const float dt = static_cast<float>(engine::TimeState::kFixedDeltaTime);
    for (const auto& stage : stages_) stage.Emit(dt);
}
