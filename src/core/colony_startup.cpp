#include "core/colony_startup.h"

#include <memory>

#include "core/colony_state.h"
#include "core/colony_service.h"
#include "platform/engine.h"

ColonyStartup& ColonyStartup::Instance() { return ColonyService<ColonyStartup>(); }

engine::Connection ColonyStartup::Connect(Step step, std::function<void()> run) {
    pending_ = true;
    auto ran = std::make_shared<bool>(false);
    return steps_[static_cast<size_t>(step)].Connect([ran, run = std::move(run)] {
        if (*ran) return;
        *ran = true;
        run();
    });
}

void ColonyStartup::RunIfReady() {
    if (!pending_ || !GameStateReady()) return;
    pending_ = false;
    for (const auto& step : steps_) step.Emit();
}
