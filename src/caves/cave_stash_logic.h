#pragma once
#include <vector>

#include "core/colony_model.h"
#include "items/item.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

// The cave stash: what was bought or taken off during the expedition, shown 8 slots a page
// (page buttons once it holds more than 8, so nothing bought is out of reach). An item in it
// can be sold or upgraded, or worn through the inventory.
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
    // Slot i of the current page: chooses its item (and the inventory's selectors show over
    // the characters); an empty slot is refused.
    ColonyResult OnStashItemClick(int slot);
    // The item a slot of the current page shows, or none.
    HeldItem InSlot(int slot) const;
    HeldItem Selected() const;
    // Drops the choice (the sell and upgrade panels and the selectors go).
    void OnCloseClick();
    int PageCount() const;
    // Shows page p (clamped to the pages there are); a choice on the old page is dropped.
    void ShowPage(int p);
    // Prices for the selected item: coinPrice div 2; div 4 from level 0, div 3 from level 1,
    // -1 at level 2 (no upgrade).
    int SellPrice() const;
    int UpgradePrice() const;
    ColonyResult OnSellBtClick();
    ColonyResult OnUpBtClick();
    // Why the chosen item cannot be upgraded now (refused), or done.
    ColonyResult UpgradeRefusal() const;
    // The catalogue's record one upgrade level above `item`, or none.
    static HeldItem UpgradeOf(const HeldItem& item);

private:
    void Deselect();
};
