#pragma once
#include <array>

#include "platform/behaviour.h"
#include "platform/widgets.h"

namespace engine {
class Scene;
}

class CaveMarketView;
class CaveStashView;
class CaveInventoryView;

// The cave menu's views (the market, the stash and the inventory, opened between waves), added
// to the cave battle screen after its battle manager.
void AddCaveMenu(engine::Scene& scene);

// The cave menu: a full-screen page over the cave battle, open while
// `CaveBattleManager::inMenu`, with the expedition's coins and a close button. Its pages are the
// market and the kit (the stash over the three survivors, since equipping goes from one to the
// other). Even the tallest phone has no room for both at their size, so they are tabs.
class CaveMenuView : public engine::Behaviour {
public:
    static constexpr int kTabs = 2;
    static CaveMenuView* Instance();

    CaveMarketView* market = nullptr;
    CaveStashView* stash = nullptr;
    CaveInventoryView* inventory = nullptr;

    engine::Panel* screen = nullptr;
    engine::Panel* backGuard = nullptr;  // the back key closes the menu
    int tab = 0;                         // 0 the market, 1 the stash and the survivors

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

    void OnTabBtClick(int ind);

private:
    void Open();
    void Close();
    void Arrange();

    engine::Text* title_ = nullptr;
    engine::Text* coins_ = nullptr;
    engine::Widget* tabs_ = nullptr;
    std::array<engine::Button*, kTabs> tabBts_{};
    std::array<engine::Widget*, kTabs> pages_{};
};
