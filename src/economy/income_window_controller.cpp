#include "economy/income_window_controller.h"

#include "economy/resourses_manager.h"
#include "platform/engine.h"
#include "ui/ui_kit.h"

IncomeWindowController* IncomeWindowController::Instance() { return engine::Instance<IncomeWindowController>(); }

void IncomeWindowController::Show(const std::array<int, 12>& result) {
    if (!window || !itemsRoot) return;
    itemsRoot->ClearChildren();
    shownItems = 0;
    auto* res = ResoursesManager::Instance();
    for (int k = 0; k < 12; ++k) {
        if (result[k] == 0) continue;
        float x = static_cast<float>(shownItems % 3) * 250.f;
        float y = static_cast<float>(shownItems / 3) * 100.f;
        engine::Panel* item = UiKit::MakePanel(*itemsRoot, "item" + std::to_string(shownItems), x, y, 230, 90,
                                               UiKit::Palette::panelLight, 20);
        UiKit::MakeImage(*item, "icon", res ? res->GetResourseSprite(k) : "", 10, 10, 70, 70);
        UiKit::MakeText(*item, "count", "+" + std::to_string(result[k]), 86, 10, 136, 70, 40, UiKit::Palette::gold);
        ++shownItems;
    }
    if (shownItems == 0) return;
    int rows = (shownItems + 2) / 3;
    float height = 130.f * static_cast<float>(rows) + 40.f;
    if (frame) frame->size.y = height + 260.f;  // room for the title and the button
    if (footer) footer->pos.y = 150.f + height;
    window->visible = true;
}

void IncomeWindowController::Close() {
    if (window) window->visible = false;
    if (itemsRoot) itemsRoot->ClearChildren();
    shownItems = 0;
}

nlohmann::ordered_json IncomeWindowController::Dump() const {
    return {{"shown", window && window->visible}, {"items", shownItems}};
}
