#include "core/load_screen.h"

#include "platform/engine.h"
#include "ui/localization_manager.h"

void LoadScreen::DrawAdvice() {
    if (!adviceText) return;
    adviceText->text = Loc("advice" + std::to_string(engine::E().CosmeticRand().Range(0, 8)));
}

void LoadScreen::Update() {
    if (!adviceText) return;
    if (loadingScreen && !loadingScreen->VisibleInTree()) {
        chosen_ = false;  // the next time it shows brings a new advice
        return;
    }
    if (!chosen_) {
        // The screen starts when it shows; the advice waits for the texts to be read.
        auto* loc = LocalizationManager::instance;
        if (!loc || !loc->isReady) return;
        chosen_ = true;
        if (Loc("advice0") != LocalizationManager::missingTextString) DrawAdvice();
        else adviceText->text = "";
        return;
    }
    // A missing advice key shows the marker; draw another one instead.
    if (adviceText->text == LocalizationManager::missingTextString) DrawAdvice();
}

nlohmann::ordered_json LoadScreen::Dump() const {
    return {{"adviceText", adviceText ? adviceText->text : ""}, {"chosen", chosen_}};
}
