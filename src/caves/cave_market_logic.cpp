/*
 * Draws the cave market's offer and sells it for cave coins. GenerateItems builds three lists that
 * share one index: the items, their prices and whether each is bought. Buying moves an item into
 * the stash and marks its entry, while both upgrades and the refresh take their price and then
 * draw a whole new offer. The market level sets the tier and price of the goods, the item level
 * how many are drawn.
 */
#include "caves/cave_market_logic.h"

#include "caves/cave_battle_manager.h"
#include "caves/cave_stash_logic.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/sound_factory.h"

CaveMarketLogic* CaveMarketLogic::Instance() { return engine::Instance<CaveMarketLogic>(); }

namespace {
// With no battle manager the purse reads as 0, so a positive price is refused as too dear before
// PayCoins can report the missing wallet.
int Coins() {
    auto* battle = CaveBattleManager::Instance();
    return battle ? battle->coinCount : 0;
}

// Takes the price from the expedition's coins, or says why not.
ColonyResult PayCoins(int price) {
    auto* battle = CaveBattleManager::Instance();
    if (!battle) return ColonyResult::No("cave_market_no_wallet");
    if (price < 0 || battle->coinCount < price) return ColonyResult::No("cave_market_short");
    return battle->Pay(price);
}
}  // namespace

nlohmann::ordered_json CaveMarketLogic::Dump() const {
    nlohmann::ordered_json codes = nlohmann::ordered_json::array();
    for (const HeldItem& item : itemList) codes.push_back(item.Code());
    return {{"marketLvl", marketLvl},         {"marketItemLvl", marketItemLvl}, {"itemList", codes},
            {"itemsPriceList", itemsPriceList}, {"hasBought", hasBought},       {"selectedItem", selectedItem}};
}

// Codes run in tens by kind, with the tier inside the ten: r 4 at tier 2 gives 43, and r 2 and r 3
// at tier 0 both give 31. The shift at the end matters only once tier + 1 is a multiple of ten: r
// 1 at tier 9 gives 20 and becomes 30.
int CaveMarketLogic::WeaponCode(int r, int tier) {
    int k = r == 2 ? 3 : r;  // no axes: the dagger is drawn twice as often
    int code = 10 * k + tier + 1;
    if (code % 20 == 0) code += 10;
    return code;
}

// Each r has its own block of ten: r 1 at tier 2 gives 2013.
int CaveMarketLogic::ArmorCode(int r, int tier) { return 2001 + tier + 10 * r; }

void CaveMarketLogic::GenerateItems() {
    // This is the count per kind: n weapons and n armours, so up to 2n entries, weapons first.
    const int n = marketItemLvl + marketBaseItemCount;
    const int tier = marketLvl;
    auto* weapons = WeaponItemsManager::Instance();
    auto* armors = ArmorItemManager::Instance();
    itemList.clear();
    // Every draw is made even when a catalogue lacks the entry, so one missing record does not
    // shift the rest of the offer.
    std::vector<int> weaponCodes, armorCodes;
    for (int i = 0; i < n; ++i) weaponCodes.push_back(WeaponCode(engine::E().Rand().Range(0, 9), tier));
    for (int i = 0; i < n; ++i) armorCodes.push_back(ArmorCode(engine::E().Rand().Range(0, 3), tier));
    for (int code : weaponCodes) {
        WeaponPtr w = weapons ? weapons->FindWeaponById(code) : nullptr;
        if (w) itemList.emplace_back(w);
        else engine::Log::Error("Cave market: no weapon " + std::to_string(code) + " to offer");
    }
    for (int code : armorCodes) {
        ArmorPtr a = armors ? armors->FindToolById(code) : nullptr;
        if (a) itemList.emplace_back(a);
        else engine::Log::Error("Cave market: no armour " + std::to_string(code) + " to offer");
    }
    // Both lists are sized from what was really added, not from n, so they stay in step with
    // itemList when an entry was skipped. The price is flat for the offer: 10 at tier 0, 30 at
    // tier 2.
    itemsPriceList.assign(itemList.size(), 10 * tier + 10);
    hasBought.assign(itemList.size(), false);
    // The old index would point into the new offer.
    selectedItem = -1;
    ++revision;
    changed.Emit();
}

// The range check must come first, as the next two index the parallel lists.
std::string CaveMarketLogic::ItemRefusal(int i) const {
    if (i < 0 || i >= static_cast<int>(itemList.size())) return "cave_market_no_item";
    if (hasBought[static_cast<size_t>(i)]) return "cave_market_taken";
    if (Coins() < itemsPriceList[static_cast<size_t>(i)]) return "cave_market_short";
    return "";
}

ColonyResult CaveMarketLogic::OnItemClick(int i) {
    if (std::string why = ItemRefusal(i); !why.empty()) return ColonyResult::No(why);
    selectedItem = i;
    changed.Emit();
    return ColonyResult::Done();
}

void CaveMarketLogic::CloseBuyDialog() {
    if (selectedItem < 0) return;
    selectedItem = -1;
    changed.Emit();
}

// Checks the item again instead of relying on the earlier click, since coins may have been spent
// in between. The stash is looked up before paying, so a missing one costs nothing.
ColonyResult CaveMarketLogic::OnItemBuyAccept(int i) {
    if (std::string why = ItemRefusal(i); !why.empty()) return ColonyResult::No(why);
    auto* stash = CaveStashLogic::Instance();
    if (!stash) return ColonyResult::No("cave_market_no_stash");
    if (ColonyResult paid = PayCoins(itemsPriceList[static_cast<size_t>(i)]); !paid) return paid;
    stash->Add(itemList[static_cast<size_t>(i)]);
    // The entry is marked, not erased, so the indices of the other items stay valid.
    hasBought[static_cast<size_t>(i)] = true;
    selectedItem = -1;
    if (auto* sound = SoundFactory::Instance()) sound->InvokeCoinSound();
    changed.Emit();
    return ColonyResult::Done();
}

// The cost list is indexed by the current level, so its length is the number of upgrades; past the
// end, -1 tells PriceRefusal that the level is at its maximum.
int CaveMarketLogic::MarketLvlPrice() const {
    return marketLvl >= 0 && marketLvl < static_cast<int>(marketLvlUpgradeCost.size())
               ? marketLvlUpgradeCost[static_cast<size_t>(marketLvl)]
               : -1;
}

int CaveMarketLogic::ItemCountPrice() const {
    return marketItemLvl >= 0 && marketItemLvl < static_cast<int>(marketItemCountUpgradeCost.size())
               ? marketItemCountUpgradeCost[static_cast<size_t>(marketItemLvl)]
               : -1;
}

// A price of 0 is not a refusal; only a negative one means there is nothing left to buy.
std::string CaveMarketLogic::PriceRefusal(int price) {
    if (price < 0) return "cave_market_maxed";
    if (Coins() < price) return "cave_market_short";
    return "";
}

// The price is read before the level rises, and the level rises before the draw, so the new offer
// already has the new tier. GenerateItems emits changed itself.
ColonyResult CaveMarketLogic::OnUpgradeMarketLvlClick() {
    if (std::string why = PriceRefusal(MarketLvlPrice()); !why.empty()) return ColonyResult::No(why);
    if (ColonyResult paid = PayCoins(MarketLvlPrice()); !paid) return paid;
    ++marketLvl;
    GenerateItems();
    return ColonyResult::Done();
}

// One level more adds one weapon and one armour to the draw. The whole offer is redrawn, so unsold
// items are replaced as well.
ColonyResult CaveMarketLogic::OnUpgradeItemCountClick() {
    if (std::string why = PriceRefusal(ItemCountPrice()); !why.empty()) return ColonyResult::No(why);
    if (ColonyResult paid = PayCoins(ItemCountPrice()); !paid) return paid;
    ++marketItemLvl;
    GenerateItems();
    return ColonyResult::Done();
}

// Draws again at the same levels, which also clears the bought marks.
ColonyResult CaveMarketLogic::OnRefreshClick() {
    if (std::string why = PriceRefusal(marketRefreshCost); !why.empty()) return ColonyResult::No(why);
    if (ColonyResult paid = PayCoins(marketRefreshCost); !paid) return paid;
    GenerateItems();
    return ColonyResult::Done();
}
