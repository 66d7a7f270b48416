#pragma once
#include <array>
#include <string>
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

    // A new offer from the rules' stream: N weapons then N armours of tier marketLvl, at
    // upgrade level 0 (N = marketBaseItemCount + marketItemLvl), each 10 x tier + 10 coins.
    void GenerateItems();
    // The code of the weapon drawn as r (0..8) and of the armour drawn as r (0..2) at a tier.
    static int WeaponCode(int r, int tier);
    static int ArmorCode(int r, int tier);
    // The buy dialog's question and answer for entry i: refused (a localization key) when the
    // entry is taken or the coins fall short.
    ColonyResult OnItemClick(int i);
    ColonyResult OnItemBuyAccept(int i);
    void CloseBuyDialog();
    // Why entry i cannot be bought now, or "".
    std::string ItemRefusal(int i) const;
    // Why a price cannot be paid now ("cave_market_maxed" for -1, no further upgrade), or "".
    static std::string PriceRefusal(int price);
    ColonyResult OnUpgradeMarketLvlClick();
    ColonyResult OnUpgradeItemCountClick();
    ColonyResult OnRefreshClick();
    // Price of the next tier or offer size; -1 when there is no further upgrade.
    int MarketLvlPrice() const;
    int ItemCountPrice() const;
};
