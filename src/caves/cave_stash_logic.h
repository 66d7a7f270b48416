#pragma once
#include <vector>

#include "core/colony_model.h"
#include "items/item.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

// The cave stash: what was bought or taken off during the expedition, shown 8 slots a page.
// An item in it can be sold or upgraded, or worn through the inventory.
class CaveStashLogic : public engine::Behaviour {
public:
    static constexpr int kSlots = 8;
    static CaveStashLogic* Instance();

    std::vector<HeldItem> itemList;
    int selectedItem = -1;  // index into itemList, -1 for none
    int page = 0;           // which 8 items the slots show
    engine::Signal<> changed;

    nlohmann::ordered_json Dump() const override;

    void Add(HeldItem item);
    // Removes the item at index i (equipping takes it out); false when there is none.
    bool Remove(int i);
    // Slot i of the current page.
    ColonyResult OnStashItemClick(int slot);
    int PageCount() const;
    void ShowPage(int p);
    // Prices for the selected item: coinPrice div 2; div 4 from level 0, div 3 from level 1,
    // -1 at level 2 (no upgrade).
    int SellPrice() const;
    int UpgradePrice() const;
    ColonyResult OnSellBtClick();
    ColonyResult OnUpBtClick();
};
