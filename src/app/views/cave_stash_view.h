#pragma once
#include <array>

#include "caves/cave_stash_logic.h"
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The cave stash on the cave menu's kit page: 8 slots a page with the items' pictures and upgrade
// badges, page buttons once it holds more than 8, and for the chosen item its name and figures,
// the sell panel and (below the second upgrade) the upgrade panel. Reads `CaveStashLogic` and
// calls its commands; wearing goes through the selectors of the inventory below it.
class CaveStashView : public engine::Behaviour {
public:
    engine::Panel* root = nullptr;

    void Build(engine::Widget& page);
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void Refresh(CaveStashLogic& s);

    std::array<engine::Button*, CaveStashLogic::kSlots> slots_{};
    std::array<engine::Panel*, CaveStashLogic::kSlots> icons_{};
    engine::Text* title_ = nullptr;
    engine::Widget* pager_ = nullptr;
    engine::Text* pageText_ = nullptr;
    engine::Button* prevBt_ = nullptr;
    engine::Button* nextBt_ = nullptr;
    engine::Text* empty_ = nullptr;
    engine::Panel* actions_ = nullptr;
    engine::Text* name_ = nullptr;
    engine::Text* hint_ = nullptr;
    engine::Button* sellBt_ = nullptr;
    engine::Button* upBt_ = nullptr;
};
