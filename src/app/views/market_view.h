#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

class MarketController;

// The travelling trader's screen: the button at the bottom of the colony's ground that opens it
// (grey while the trader is away, and a tap then says when he comes), the full-screen market with
// its time, three tabs (materials to buy, to sell, the items) and the buy dialog with the item's
// figures. Reads `MarketController` and calls its commands; the tab shown is the view's own.
class MarketView : public engine::Behaviour {
public:
    static constexpr int kTabs = 3;
    static constexpr int kResources = 5;
    static constexpr int kEntries = 4;

    engine::Button* marketBt = nullptr;    // opens the screen
    engine::Text* btTimeText = nullptr;    // the button's time: green while here, red while away
    engine::Panel* screen = nullptr;       // the market, hidden until opened
    engine::Panel* buyDialog = nullptr;    // the open buy dialog, or none
    engine::Panel* backGuard = nullptr;    // the back key closes the screen
    int tab = 0;                           // 0 buy, 1 sell, 2 items

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

    // The screen's commands, as its buttons call them.
    void OnOpenClick();
    void OnCloseClick();
    void OnTabBtClick(int ind);

private:
    void BuildButton();
    void BuildScreen();
    void BuildResPage(engine::Widget& body, bool sell);
    void BuildItemsPage(engine::Widget& body);
    void FillItems(MarketController& m);
    void OpenDialog(MarketController& m, int ind);
    void Refresh(MarketController& m);
    void RefreshButton(MarketController& m);
    void RefreshDialog(MarketController& m);

    struct ResEntry {
        engine::Button* card = nullptr;
        engine::Text* held = nullptr;
        engine::Text* price = nullptr;
    };
    struct ItemEntry {
        engine::Button* card = nullptr;
        engine::Panel* icon = nullptr;
        engine::Text* name = nullptr;
        engine::Text* figures = nullptr;
        engine::Text* price = nullptr;
        engine::Text* bought = nullptr;
    };
    std::array<engine::Button*, kTabs> tabBts_{};
    std::array<engine::Widget*, kTabs> pages_{};
    std::array<ResEntry, kResources> buy_{}, sell_{};
    std::array<ItemEntry, kEntries> items_{};
    engine::Text* title_ = nullptr;
    engine::Text* coins_ = nullptr;
    engine::Text* timeCaption_ = nullptr;
    engine::Text* minutesText_ = nullptr;   // the screen's time: minutes
    engine::Text* secondsText_ = nullptr;   // and ":ss"
    engine::Text* goneText_ = nullptr;      // the trader has left while the screen was open
    engine::Text* dialogPrice_ = nullptr;
    engine::Text* dialogRefusal_ = nullptr;
    engine::Button* dialogBuyBt_ = nullptr;
    int dialogEntry_ = -1;
    std::string itemsKey_;  // what the item cards show (codes, flags, language)
    engine::Connection changed_;
    bool dirty_ = true;
    bool wasHere_ = false;
};
