#pragma once
#include <array>
#include <string>
#include <vector>

#include "items/item.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

class CharacterInventory;

// The warehouse: the colony's stored items in arrival order (copies over catalogue records),
// at most 100 of them, and the lookups over stored and worn items that crafting, rewards,
// the market and quests use. Every path that stores an item goes through AddItem, which
// keeps the bound and tells the player when the warehouse is full. An item a reward pays
// into a full warehouse is held, as a finished craft is, and stored the moment there is room.
class MainInventoryManager : public engine::Behaviour {
public:
    static constexpr int kCapacity = 100;  // the save holds no more
    // The item classes quests name (WEAPON 0, ARMOR 1, TOOL 2).
    enum ItemType : int { WEAPON = 0, ARMOR = 1, TOOL = 2 };

    static MainInventoryManager* Instance();

    std::vector<HeldItem> mainItemList;
    std::vector<int> itemsCode = std::vector<int>(kCapacity);  // as delivered from the save, read once at start
    std::array<CharacterInventory*, 3> charInventories{};
    bool loaded = false;       // the saved codes have been read into the list
    std::string lastMessage;   // key of the last thing the player was told ("warehouse_full")
    int skippedCodes = 0;      // saved codes that named no item
    std::vector<int> waitingItems;  // paid while the warehouse was full, in order; saved
    // The stored list changed (an item in or out, the saved codes read in): the quests listen.
    engine::Signal<> listChanged;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // Reads the delivered codes into the list (what the start routine does once the save is in).
    void LoadFromCodes();

    static ItemPtr GetItemById(int id);
    // The seconds `item` takes to craft with the colony's bonuses now, as its catalogue tells
    // (the base time where its catalogue is absent).
    static int CraftTime(const Item& item);
    // Stores `item` when there is room; false (and the player told) when the warehouse is full.
    bool AddItem(HeldItem item);
    bool GiveItemById(int id);
    bool GiveItemById(const std::string& text);  // from a text field; not an integer does nothing
    // A reward's item: stored, or held until there is room (the player is told). False only
    // when no item has the code.
    bool GiveOrHoldById(int id);
    // Stores what is held while there is room; the number stored.
    int StoreWaiting();
    bool IsFull() const { return static_cast<int>(mainItemList.size()) >= kCapacity; }
    int FreeSlots() const { return kCapacity - static_cast<int>(mainItemList.size()); }
    // Takes the first stored copy of this item out; false when none is stored.
    bool RemoveItem(const HeldItem& item);

    int CountOfItemInWarehouse(int itemId) const;
    int CountOfItemEquiped(int itemId) const;
    int CountOfItemTypeInWarehouse(int type) const;
    int CountOfItemTypeInWarehouseUpgrdae(int type) const;
    int CountOfItemTypeEquiped(int type) const;
    int CountOfItemTypeEquipedUpgrade(int type) const;
    void RemoveByCombine(int id);
    int GetItemPower() const;
    std::vector<bool> IsItemEquipedByTag(int type) const;

    // The class of an item code: WEAPON below 1000, TOOL 1000..1999, ARMOR from 2000.
    static ItemType TypeOfCode(int code);
    static bool IsUpgraded(const Item& item) { return !item.name.empty() && item.name.back() == '*'; }
    // Tells the player something by its text key (the top message strip when the screen has one).
    void Tell(const std::string& key);

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void LoadSteps();
    engine::Connection startupStep_;
    void FindInventories();
};
