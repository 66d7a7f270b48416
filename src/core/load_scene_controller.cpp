/*
 * Starts the asynchronous load of MainScene on a tap and keeps its handle, which both blocks
 * further taps and feeds the dump.
 */
#include "core/load_scene_controller.h"

#include "platform/engine.h"
#include "ui/sound_factory.h"

void LoadSceneController::OnTap() {
    if (loading_) return;  // one load is enough
    if (auto* s = SoundFactory::Instance()) s->InvokeClickSound();
    loading_ = engine::E().LoadSceneAsync("MainScene");
}

nlohmann::ordered_json LoadSceneController::Dump() const {
    return {{"loading", loading_ != nullptr}, {"done", loading_ && loading_->isDone}};
}
