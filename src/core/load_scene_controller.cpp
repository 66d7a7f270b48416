#include "core/load_scene_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

void LoadSceneController::Start() {
    engine::Vec2 screen = engine::E().ScreenSize();
    // Tall phones show more than the canvas above and below it: the title picture grows
    // up to the top of the screen, never past its edges, and keeps its proportions.
    if (titlePicture && screen.y > 1.8f * screen.x) {
        engine::Vec2 topLeft = engine::E().ScreenToCanvas({0, 0});
        engine::Vec2 bottomRight = engine::E().ScreenToCanvas(screen);
        engine::Rect r = titlePicture->WorldRect();
        float bottom = r.y + r.h;
        engine::Rect box{std::max(topLeft.x, 0.f), topLeft.y, std::min(bottomRight.x, 1080.f) - std::max(topLeft.x, 0.f),
                         bottom - topLeft.y};
        engine::Rect parent = titlePicture->Parent() ? titlePicture->Parent()->WorldRect() : engine::Rect{};
        titlePicture->anchor = titlePicture->pivot = {0, 0};
        titlePicture->pos = {box.x - parent.x, box.y - parent.y};
        titlePicture->size = {box.w, box.h};
        titlePicture->preserveAspect = true;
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
