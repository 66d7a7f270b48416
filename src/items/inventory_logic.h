#pragma once
#include <array>
#include <string>
#include <vector>

#include "items/item.h"
#include "platform/behaviour.h"

class CharacterInventory;
class MainInventoryManager;

// The rules of the equipment screen: which character slot and which stored item are
// selected, and the actions on them (equip, take off, dismantle, combine). The screen
// binds its buttons to these commands and draws from the public state.
class InventoryLogic : public engine::Behaviour {
public:
    enum SlotIndex : int { TOOL_SLOT_0 = 0, TOOL_SLOT_1 = 1, WEAPON_SLOT = 2, ARMOR_SLOT = 3 };
    // Which stored items the grid shows: 0 tools, 2 weapons, any other value armour.
    enum GridType : int { TOOLS = 0, WEAPONS = 2, ARMORS = 3 };

    static InventoryLogic* Instance();

    int newType = TOOLS;
    int currentType = TOOLS;
    int charInd = 0;
    int itemInd = 0;
    HeldItem LastSelected;        // the selected stored item, or none
    HeldItem shownItem;           // what the detail area shows (a slot's item or LastSelected)
    bool warehouseOpen = false;  // the warehouse overlay with the grid
    bool actionShown = false;    // the action button ("equip" or "take_off")
    bool equipMode = false;      // true: "equip" the selected stored item; false: "take_off" the slot's item
    bool destroyShown = false;   // the dismantle button
    bool combineShown = false;   // the combine button (never for upgrade level 2)
    bool destroyDialogOpen = false;
    std::array<int, 6> destroyRefund{};  // what the dismantle dialog offers, per resource 0..5
    std::string combineWarning;          // "need_more" and how many more, empty when none is shown
    std::string lastMessage;             // key of the last refusal the player was told, while it holds

    // A message says what is true now: a full warehouse that has room again, or a combine
    // that now has its three, is no longer told.
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // A character panel's slot button: `s` holds the slot digit, then the character digit.
    void OnInventClick(const std::string& s);
    void SelectSlot(int character, int slot);
    // A grid cell; none clears the detail area.
    void OnWarehouseItemClick(const HeldItem& item);
    // The action button: equips the selected stored item or takes the slot's item off.
    bool OnEquipBtClick();
    void OnDestroyItemClick();
    bool OnDestroyAcceptClick(bool yes);
    void OnDestroyCanvasBgClick();
    bool OnСombineClick();  // the second letter is the Cyrillic ES, as the game names it
    bool OnCombineClick() { return OnСombineClick(); }
    void OnFailCombineClickClick(int count);
    void OnCloseClick();

    // Puts `item` (a stored one) into slot `slot` of character `character`; what the slot held
    // goes back to the warehouse unless it is bare hands or no armour.
    bool Equip(int character, int slot, HeldItem item);  // by value: it may name a warehouse entry
    // Moves the slot's item into the warehouse and leaves the slot empty.
    bool TakeOff(int character, int slot);
    // The stored items the grid shows for `currentType`, in list order.
    std::vector<HeldItem> GridItems() const;

    // The upgrade badge by the name's stars: 2 for "**", 1 for "*", else 0.
    static int UpgradeBadge(const std::string& name);
    // The combine button shows unless the name's second-to-last character is "*".
    static bool CombineAllowed(const Item& item);
    // The code three items of `code` make, or -1 where the ranges allow none.
    static int CombinedCode(int code);
    static bool FitsSlot(const HeldItem& item, int slot);
    CharacterInventory* Inventory(int character) const;

private:
    void ClearDetail();
    void Refuse(const std::string& key);
    int combineCode_ = 0;     // the code the combine warning counts
    int combineMissing_ = 0;  // how many it said were missing
};
