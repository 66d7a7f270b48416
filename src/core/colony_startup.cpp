#include "core/colony_startup.h"

#include <memory>

#include "core/colony_service.h"
#include "core/colony_state.h"
#include "platform/engine.h"

ColonyStartup& ColonyStartup::Instance() { return ColonyService<ColonyStartup>(); }

namespace {

// Joins the screen during the starts of its first frame, so its own start comes after theirs.
class StartupCue : public engine::Behaviour {
public:
    std::shared_ptr<int> token = std::make_shared<int>(0);
    void Start() override {
        token.reset();  // a step connected from here on asks for a run of its own
        ColonyStartup::Instance().Run();
        Destroy();
    }
};

}  // namespace

engine::Connection ColonyStartup::Connect(Step step, std::function<void()> run) {
    auto ran = std::make_shared<bool>(false);
    engine::Connection connection = steps_[static_cast<size_t>(step)].Connect([ran, run = std::move(run)] {
        if (*ran) return;
        *ran = true;
        run();
    });
    // With a save pipeline still to deliver, its call runs the start-up.
    if (GameStateReady()) RunAfterStarts();
    return connection;
}

void ColonyStartup::RunAfterStarts() {
    if (!cue_.expired()) return;
    engine::Scene* scene = engine::E().ActiveScene();
    if (!scene) return;
    cue_ = scene->Add<StartupCue>()->token;
}

void ColonyStartup::Run() {
    for (const auto& step : steps_) step.Emit();
}
