#pragma once
#include <array>
#include <vector>

#include "core/colony_model.h"
#include "items/item.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

// The cave market: an offer of weapons then armour of the market's tier, bought with the
// expedition's cave coins into the stash; the tier, the offer's size and a fresh offer are
// bought too. Lives on the cave screen only.
class CaveMarketLogic : public engine::Behaviour {
public:
    static CaveMarketLogic* Instance();

    std::vector<HeldItem> itemList;  // the offer: weapons first, then armour
    std::vector<int> itemsPriceList;
    std::vector<bool> hasBought;
    std::array<int, 5> marketLvlUpgradeCost{30, 50, 70, 100, 120};
    std::array<int, 2> marketItemCountUpgradeCost{40, 80};
    int marketLvl = 0;       // tier of the offered items, 0..5
    int marketItemLvl = 0;   // extra offer size, 0..2
    int marketBaseItemCount = 2;
    int marketRefreshCost = 3;
    int selectedItem = -1;   // the offer entry in the buy dialog
    unsigned revision = 0;   // counts new offers: the view rebuilds its rows
    engine::Signal<> changed;

    nlohmann::ordered_json Dump() const override;

    void GenerateItems();
    // The buy dialog's question and answer for entry i.
    ColonyResult OnItemClick(int i);
    ColonyResult OnItemBuyAccept(int i);
    ColonyResult OnUpgradeMarketLvlClick();
    ColonyResult OnUpgradeItemCountClick();
    ColonyResult OnRefreshClick();
    // Price of the next tier or offer size; -1 when there is no further upgrade.
    int MarketLvlPrice() const;
    int ItemCountPrice() const;
};
