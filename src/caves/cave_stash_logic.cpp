/*
 * Holds the expedition's items in one list, with a chosen index and a page, and turns slot clicks
 * into choosing, selling or upgrading. A click stores an index into the whole list, which the
 * price, sell and upgrade methods read back through Selected(). A click or a dropped choice is
 * mirrored into the inventory's own selectedItem. Coins are checked and moved through
 * CaveBattleManager, and changed tells listeners about each finished edit.
 */
#include "caves/cave_stash_logic.h"

#include <algorithm>

#include "caves/cave_battle_manager.h"
#include "caves/cave_inventory_logic.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "ui/sound_factory.h"

CaveStashLogic* CaveStashLogic::Instance() { return engine::Instance<CaveStashLogic>(); }

nlohmann::ordered_json CaveStashLogic::Dump() const {
    nlohmann::ordered_json codes = nlohmann::ordered_json::array();
    for (const HeldItem& item : itemList) codes.push_back(item.Code());
    return {{"itemList", codes}, {"selectedItem", selectedItem}, {"page", page}, {"pageCount", PageCount()}};
}

void CaveStashLogic::Add(HeldItem item) {
    if (!item) return;
    itemList.push_back(std::move(item));
    changed.Emit();
}

bool CaveStashLogic::Remove(int i) {
    if (i < 0 || i >= static_cast<int>(itemList.size())) return false;
    itemList.erase(itemList.begin() + i);
    // Erasing moves the later items down by one, so a choice behind i must follow its item: with 5
    // chosen, removing 2 leaves 4 chosen.
    if (selectedItem == i) Deselect();
    else if (selectedItem > i) --selectedItem;
    // The last page can vanish with its only item: 9 items fill 2 pages, and removing one while
    // page is 1 brings page back to 0.
    page = std::min(page, PageCount() - 1);
    changed.Emit();
    return true;
}

HeldItem CaveStashLogic::Selected() const {
    return selectedItem >= 0 && selectedItem < static_cast<int>(itemList.size())
               ? itemList[static_cast<size_t>(selectedItem)]
               : HeldItem();
}

HeldItem CaveStashLogic::InSlot(int slot) const {
    if (slot < 0 || slot >= kSlots) return {};
    // Slot 2 of page 1 is entry 10; slots past the end of the list come back empty.
    size_t i = static_cast<size_t>(page * kSlots + slot);
    return i < itemList.size() ? itemList[i] : HeldItem();
}

// Emits only the inventory's signal; callers emit the stash's own changed once their edit is
// complete.
void CaveStashLogic::Deselect() {
    selectedItem = -1;
    // The inventory's selectors follow the stash's choice.
    if (auto* inv = CaveInventoryLogic::Instance(); inv && inv->selectedItem >= 0) {
        inv->selectedItem = -1;
        inv->changed.Emit();
    }
}

ColonyResult CaveStashLogic::OnStashItemClick(int slot) {
    if (!InSlot(slot)) return ColonyResult::No("cave_stash_empty_slot");
    selectedItem = page * kSlots + slot;
    if (auto* inv = CaveInventoryLogic::Instance()) {
        inv->selectedItem = selectedItem;
        inv->changed.Emit();
    }
    changed.Emit();
    return ColonyResult::Done();
}

void CaveStashLogic::OnCloseClick() {
    if (selectedItem < 0) return;
    Deselect();
    changed.Emit();
}

int CaveStashLogic::PageCount() const {
    // Rounds up, so 8 items give 1 page and 9 give 2. An empty stash still has one page, which
    // keeps the clamps on page valid.
    return std::max(1, static_cast<int>((itemList.size() + kSlots - 1) / kSlots));
}

void CaveStashLogic::ShowPage(int p) {
    p = std::clamp(p, 0, PageCount() - 1);
    if (p == page) return;
    page = p;
    Deselect();
    changed.Emit();
}

// Whole coins, rounded down: a coinPrice of 25 sells for 12. The -1 tells "nothing chosen" from an
// item worth 0.
int CaveStashLogic::SellPrice() const {
    HeldItem item = Selected();
    return item ? item->coinPrice / 2 : -1;
}

int CaveStashLogic::UpgradePrice() const {
    HeldItem item = Selected();
    if (!item) return -1;
    switch (item->level) {
        case 0: return item->coinPrice / 4;
        case 1: return item->coinPrice / 3;
        default: return -1;
    }
}

HeldItem CaveStashLogic::UpgradeOf(const HeldItem& item) {
    if (!item || item->level >= 2) return {};
    // The next upgrade level lies 100 codes higher, so 105 leads to 205. Codes below 1000 are
    // looked up as weapons and codes from 2000 as armour; those between have no upgrade.
    const int code = item->itemCode + 100;
    if (item->itemCode < 1000) {
        auto* weapons = WeaponItemsManager::Instance();
        return weapons ? HeldItem(weapons->FindWeaponById(code)) : HeldItem();
    }
    auto* armors = ArmorItemManager::Instance();
    return armors && item->itemCode >= 2000 ? HeldItem(armors->FindToolById(code)) : HeldItem();
}

ColonyResult CaveStashLogic::OnSellBtClick() {
    // Read before Remove, which drops the choice and with it the price. The wallet is also checked
    // first, so no item leaves without payment.
    const int price = SellPrice();
    if (price < 0) return ColonyResult::No("cave_stash_nothing_chosen");
    auto* battle = CaveBattleManager::Instance();
    if (!battle) return ColonyResult::No("cave_market_no_wallet");
    Remove(selectedItem);
    battle->Earn(price);
    if (auto* sound = SoundFactory::Instance()) sound->InvokeCoinSound();
    return ColonyResult::Done();
}

ColonyResult CaveStashLogic::UpgradeRefusal() const {
    HeldItem item = Selected();
    if (!item) return ColonyResult::No("cave_stash_nothing_chosen");
    const int price = UpgradePrice();
    if (price < 0) return ColonyResult::No("cave_stash_maxed");
    if (!UpgradeOf(item)) return ColonyResult::No("cave_stash_no_upgrade");
    auto* battle = CaveBattleManager::Instance();
    if (!battle) return ColonyResult::No("cave_market_no_wallet");
    if (battle->coinCount < price) return ColonyResult::No("cave_market_short");
    return ColonyResult::Done();
}

ColonyResult CaveStashLogic::OnUpBtClick() {
    if (ColonyResult why = UpgradeRefusal(); !why) return why;
    // A passed UpgradeRefusal means the battle manager exists and the higher record was found.
    // Payment comes before the swap, so a refused payment leaves the item as it was.
    if (ColonyResult paid = CaveBattleManager::Instance()->Pay(UpgradePrice()); !paid) return paid;
    // Must run before Deselect, since both the index and Selected() depend on the choice. The
    // upgraded item keeps its place in the list.
    itemList[static_cast<size_t>(selectedItem)] = UpgradeOf(Selected());
    Deselect();
    if (auto* sound = SoundFactory::Instance()) sound->InvokeCoinSound();
    changed.Emit();
    return ColonyResult::Done();
}
