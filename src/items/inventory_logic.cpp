/*
 * Turns clicks on character slots and stored items into moves between a character's inventory and
 * the warehouse. SelectSlot fixes the target slot and what the grid lists, OnWarehouseItemClick
 * puts a stored item in LastSelected, and the equip, dismantle and combine commands then work from
 * that state, so a selection has to come first. Equipping and dismantling stop unless the
 * warehouse gives the item up. Messages left behind by a refused action stay in the public state
 * until Update or a later click clears them.
 */
#include "items/inventory_logic.h"

#include <algorithm>

#include "core/colony_prompts.h"
#include "core/top_message_manager.h"
#include "core/counter.h"
#include "economy/resourses_manager.h"
#include "items/character_inventory.h"
#include "items/main_inventory_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

namespace {
void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}
}  // namespace

InventoryLogic* InventoryLogic::Instance() { return engine::Instance<InventoryLogic>(); }

// Searches the live inventories on every call and keeps no pointer between calls. The result is
// null when no inventory carries that charCode, so callers test it first.
CharacterInventory* InventoryLogic::Inventory(int character) const {
    for (CharacterInventory* inv : engine::E().FindObjectsOfType<CharacterInventory>())
        if (inv->charCode == character) return inv;
    return nullptr;
}

int InventoryLogic::UpgradeBadge(const std::string& name) {
    // The two-star test comes first, because a name ending in "**" also ends in "*".
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, "**") == 0) return 2;
    if (!name.empty() && name.back() == '*') return 1;
    return 0;
}

// Looks one character before the end: "Axe*" has "e" there and may be combined, "Axe**" has a star
// and may not.
bool InventoryLogic::CombineAllowed(const Item& item) {
    return !(item.name.size() >= 2 && item.name[item.name.size() - 2] == '*');
}

// The hundreds of a code hold the upgrade level, so adding 100 gives the same item one level up:
// 105 becomes 205, while 350 gives -1. A code such as 205 still passes and gives 305, which is why
// the combine command also asks CombineAllowed.
int InventoryLogic::CombinedCode(int c) {
    if (c < 300 || (c >= 1000 && c < 1300) || (c > 2000 && c < 2300)) return c + 100;
    return -1;
}

// Goes by the record's dynamic type, so the two tool slots accept the same items. A slot number
// that is neither tool nor weapon is treated as armour; callers check the range themselves.
bool InventoryLogic::FitsSlot(const HeldItem& item, int slot) {
    if (!item) return false;
    if (slot == TOOL_SLOT_0 || slot == TOOL_SLOT_1) return static_cast<bool>(item.As<Tool>());
    if (slot == WEAPON_SLOT) return static_cast<bool>(item.As<Weapon>());
    return static_cast<bool>(item.As<Armor>());
}

void InventoryLogic::Refuse(const std::string& key) {
    lastMessage = key;
    engine::Log::Info("Equipment: " + key);
    if (auto* notices = TopMessageManager::Instance()) notices->StartMessage({Loc(key)});
}

void InventoryLogic::ClearDetail() {
    shownItem = nullptr;
    LastSelected = nullptr;
    actionShown = false;
    destroyShown = false;
    combineShown = false;
}

// "21" selects slot 2 of character 1. Strings that are too short or have digits out of range are
// ignored, and characters after the second are not read.
void InventoryLogic::OnInventClick(const std::string& s) {
    if (s.size() < 2 || s[0] < '0' || s[0] > '3' || s[1] < '0' || s[1] > '2') return;
    SelectSlot(s[1] - '0', s[0] - '0');
}

void InventoryLogic::SelectSlot(int character, int slot) {
    if (character < 0 || character > 2 || slot < 0 || slot > 3) return;
    Click();
    // Clearing first means an empty slot leaves no item or button from the previous selection.
    // equipMode is not reset here, so it has meaning only while actionShown is true.
    ClearDetail();
    charInd = character;
    itemInd = slot;
    if (character == 1)
        if (auto* practice = engine::Instance<IPracticeSteps>()) practice->StartPractice(8);
    newType = currentType = slot <= TOOL_SLOT_1 ? TOOLS : slot == WEAPON_SLOT ? WEAPONS : ARMORS;
    CharacterInventory* inv = Inventory(character);
    HeldItem item;
    if (inv) {
        if (slot <= TOOL_SLOT_1) item = inv->charTools[static_cast<size_t>(slot)];
        else if (slot == WEAPON_SLOT) item = inv->charWeapon;
        else item = inv->charArmor;
    }
    if (CharacterInventory::HasIcon(item)) {
        shownItem = item;
        equipMode = false;
        // Bare hands and the no-armour item can be shown in the detail area but not taken off, so
        // they get no action button.
        actionShown = item->itemCode != ItemCodes::kBareHands && item->itemCode != ItemCodes::kNoArmor;
    }
    warehouseOpen = true;
}

void InventoryLogic::OnWarehouseItemClick(const HeldItem& item) {
    if (!item) {
        ClearDetail();
        return;
    }
    Click();
    // Another item chosen: what was said about the last one goes.
    if (lastMessage != "warehouse_full") lastMessage.clear();
    combineWarning.clear();
    destroyShown = true;
    combineShown = CombineAllowed(*item);
    LastSelected = item;
    shownItem = item;
    equipMode = true;
    actionShown = true;
}

bool InventoryLogic::OnEquipBtClick() {
    bool done = equipMode ? Equip(charInd, itemInd, LastSelected) : TakeOff(charInd, itemInd);
    // Selecting the slot again redraws it from what the character wears now. It also drops
    // LastSelected, so after a refused equip the stored item must be picked again.
    SelectSlot(charInd, itemInd);
    return done;
}

bool InventoryLogic::Equip(int character, int slot, HeldItem item) {
    auto* wh = MainInventoryManager::Instance();
    CharacterInventory* inv = Inventory(character);
    if (!wh || !inv || !FitsSlot(item, slot)) return false;
    // Only a stored item can be put on; it leaves the warehouse before what the slot held
    // comes back, so a full warehouse can still swap.
    if (!wh->RemoveItem(item)) return false;
    // Read before Wear, which replaces what the slot holds.
    HeldItem old = slot <= TOOL_SLOT_1 ? HeldItem(inv->charTools[static_cast<size_t>(slot)])
                   : slot == WEAPON_SLOT ? HeldItem(inv->charWeapon)
                                         : HeldItem(inv->charArmor);
    inv->Wear(slot, item);
    if (CharacterInventory::HasIcon(old) && old.Code() != ItemCodes::kBareHands && old.Code() != ItemCodes::kNoArmor)
        wh->AddItem(old);
    if (item == LastSelected) LastSelected = nullptr;
    return true;
}

// Unlike Equip this takes no item: it moves whatever the slot holds, and returns false for an
// empty slot, bare hands or no armour.
bool InventoryLogic::TakeOff(int character, int slot) {
    auto* wh = MainInventoryManager::Instance();
    CharacterInventory* inv = Inventory(character);
    if (!wh || !inv || slot < 0 || slot > 3) return false;
    HeldItem worn = slot <= TOOL_SLOT_1 ? HeldItem(inv->charTools[static_cast<size_t>(slot)])
                   : slot == WEAPON_SLOT ? HeldItem(inv->charWeapon)
                                         : HeldItem(inv->charArmor);
    if (!CharacterInventory::HasIcon(worn) || worn.Code() == ItemCodes::kBareHands || worn.Code() == ItemCodes::kNoArmor)
        return false;
    // A full warehouse keeps the item on the character rather than losing it.
    if (!wh->AddItem(worn)) {
        // Sets the key directly instead of calling Refuse, so no log line or top message is issued
        // from here.
        lastMessage = "warehouse_full";
        return false;
    }
    inv->Empty(slot);
    return true;
}

std::vector<HeldItem> InventoryLogic::GridItems() const {
    std::vector<HeldItem> out;
    auto* wh = MainInventoryManager::Instance();
    if (!wh) return out;
    // Either tool slot would do for the tools grid, since FitsSlot treats both alike.
    int slot = currentType == TOOLS ? TOOL_SLOT_0 : currentType == WEAPONS ? WEAPON_SLOT : ARMOR_SLOT;
    for (const HeldItem& item : wh->mainItemList)
        if (FitsSlot(item, slot)) out.push_back(item);
    return out;
}

void InventoryLogic::OnDestroyItemClick() {
    if (!LastSelected) return;
    // Zeroed first because the cost list may be shorter than the six entries shown, and the rest
    // must not keep figures from an earlier item.
    destroyRefund.fill(0);
    // Whole-number division rounds down: a cost of 10 offers 3 and a cost of 2 offers nothing. The
    // grant in OnDestroyAcceptClick is worked out from the cost again, not from this array, so a
    // change of the share has to be made in both places.
    for (size_t r = 0; r < destroyRefund.size() && r < LastSelected->cost.size(); ++r)
        destroyRefund[r] = LastSelected->cost[r] / 3;
    destroyDialogOpen = true;
}

bool InventoryLogic::OnDestroyAcceptClick(bool yes) {
    destroyDialogOpen = false;
    if (!yes || !LastSelected) return false;
    auto* wh = MainInventoryManager::Instance();
    // Removal must succeed before the grant, or an item no longer stored would still pay out.
    // LastSelected shares ownership of the record, so its cost can be read after the removal.
    if (!wh || !wh->RemoveItem(LastSelected)) return false;
    if (ResoursesManager::Instance()) ColonyModel::Instance().Grant(ColonyModel::Materials(LastSelected->cost, 3));
    if (auto* sound = SoundFactory::Instance()) sound->InvokeDestructSound();
    ClearDetail();
    return true;
}

void InventoryLogic::OnDestroyCanvasBgClick() { destroyDialogOpen = false; }

bool InventoryLogic::OnСombineClick() {
    auto* wh = MainInventoryManager::Instance();
    if (!wh || !LastSelected) return false;
    int c = LastSelected->itemCode;
    int count = wh->CountOfItemInWarehouse(c);
    bool done = false;
    if (count >= 3) {
        // Three go only where one of the next level comes: a code with no next level keeps them.
        int next = CombinedCode(c);
        HeldItem better = next >= 0 && CombineAllowed(*LastSelected) ? MainInventoryManager::GetItemById(next) : nullptr;
        if (better) {
            wh->RemoveByCombine(c);
            wh->AddItem(better);  // three went out, so there is room
            combineWarning.clear();
            done = true;
        } else {
            Refuse("combine_impossible");
        }
    } else {
        // ClearDetail below drops LastSelected, so the code is kept for Update to go on counting
        // copies.
        combineCode_ = c;
        OnFailCombineClickClick(3 - count);
    }
    ClearDetail();
    return done;
}

// Takes the number still missing, not the number held: with one copy stored it is 2. Keeping it
// lets Update rewrite the text only when the number changes.
void InventoryLogic::OnFailCombineClickClick(int count) {
    combineMissing_ = count;
    combineWarning = Loc("need_more") + " " + std::to_string(count);
}

void InventoryLogic::Update() {
    auto* wh = MainInventoryManager::Instance();
    if (!wh) return;
    if (lastMessage == "warehouse_full" && !wh->IsFull()) lastMessage.clear();
    // Recounts while the warning stands. If it said 2 and another copy arrives, the text changes
    // to 1; at three copies it disappears.
    if (!combineWarning.empty()) {
        int missing = 3 - wh->CountOfItemInWarehouse(combineCode_);
        if (missing <= 0) combineWarning.clear();
        else if (missing != combineMissing_) OnFailCombineClickClick(missing);
    }
}

// The selection and the detail area are left as they are; only the overlay closes.
void InventoryLogic::OnCloseClick() {
    Click();
    warehouseOpen = false;
}

// Items are written as their codes, with 0 for none, and the grid is computed afresh for
// currentType.
nlohmann::ordered_json InventoryLogic::Dump() const {
    auto grid = nlohmann::ordered_json::array();
    for (const HeldItem& i : GridItems()) grid.push_back(i.Code());
    return {{"currentType", currentType},
            {"charInd", charInd},
            {"itemInd", itemInd},
            {"LastSelected", LastSelected ? LastSelected.Code() : 0},
            {"shownItem", shownItem ? shownItem.Code() : 0},
            {"warehouseOpen", warehouseOpen},
            {"actionShown", actionShown},
            {"equipMode", equipMode},
            {"destroyShown", destroyShown},
            {"combineShown", combineShown},
            {"destroyDialogOpen", destroyDialogOpen},
            {"destroyRefund", destroyRefund},
            {"combineWarning", combineWarning},
            {"lastMessage", lastMessage},
            {"grid", grid}};
}
