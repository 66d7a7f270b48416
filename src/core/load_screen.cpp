#include "core/load_screen.h"

#include "platform/engine.h"
#include "ui/localization_manager.h"

void LoadScreen::DrawAdvice() {
    if (!adviceText) return;
    adviceText->text = Loc("advice" + std::to_string(engine::E().CosmeticRand().Range(0, 8)));
}

void LoadScreen::Start() {
    if (!adviceText) return;
    if (Loc("advice0") != LocalizationManager::missingTextString) DrawAdvice();
    else adviceText->text = "";
}

void LoadScreen::Update() {
    // A missing advice key shows the marker; draw another one instead.
    if (adviceText && adviceText->text == LocalizationManager::missingTextString) DrawAdvice();
}

nlohmann::ordered_json LoadScreen::Dump() const { return {{"adviceText", adviceText ? adviceText->text : ""}}; }
