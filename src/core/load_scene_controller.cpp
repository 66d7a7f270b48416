#include "core/load_scene_controller.h"

#include <cmath>

#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

void LoadSceneController::Start() {
    engine::Vec2 screen = engine::E().ScreenSize();
    // Tall phones: the title picture is enlarged to fill the height.
    if (titlePicture && screen.y > 1.8f * screen.x) {
        titlePicture->size = {1640, 2171};
        titlePicture->anchor = titlePicture->pivot = {0, 0};
        titlePicture->pos = {80, 0};
    }
}

void LoadSceneController::Update() {
    // The blinking "tap" invitation.
    if (titleScreen)
        if (auto* hint = titleScreen->FindAs<engine::Text>("tapHint"))
            hint->opacity = 0.55f + 0.45f * static_cast<float>(std::abs(std::sin(engine::E().Time().unscaledTime * 2.5)));
}

void LoadSceneController::OnTap() {
    if (loading_) return;  // one load is enough
    if (auto* s = SoundFactory::Instance()) s->InvokeClickSound();
    if (loadingPanel) loadingPanel->visible = true;
    loading_ = engine::E().LoadSceneAsync("MainScene");
}

nlohmann::ordered_json LoadSceneController::Dump() const {
    return {{"loading", loading_ != nullptr}, {"done", loading_ && loading_->isDone}};
}
