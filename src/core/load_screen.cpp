#include "core/load_screen.h"

#include "platform/engine.h"
#include "ui/localization_manager.h"

void LoadScreen::DrawAdvice() {
    adviceText = Loc("advice" + std::to_string(engine::E().CosmeticRand().Range(0, 8)));
}

void LoadScreen::Update() {
    if (!screenShown) {
        chosen_ = false;  // the next time it shows brings a new advice
        return;
    }
    if (!chosen_) {
        // The screen starts when it shows; the advice waits for the texts to be read.
        auto* loc = LocalizationManager::instance;
        if (!loc || !loc->isReady) return;
        chosen_ = true;
        if (Loc("advice0") != LocalizationManager::missingTextString) DrawAdvice();
        else adviceText = "";
        return;
    }
    // A missing advice key shows the marker; draw another one instead.
    if (adviceText == LocalizationManager::missingTextString) DrawAdvice();
}

nlohmann::ordered_json LoadScreen::Dump() const { return {{"adviceText", adviceText}, {"chosen", chosen_}}; }
