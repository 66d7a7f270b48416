/*
 * Keeps the colony's stored items and answers questions about stored and worn ones. Codes
 * delivered from the save become catalogue items once, in the start-up step; after that, items
 * arrive through AddItem or through the waiting queue, which Update empties whenever there is
 * room. The loaded flag divides the two phases: until it is set, rewards can only wait. Each
 * change to the list emits listChanged, so a new path that edits mainItemList has to do the same.
 * The counts cover the list and the three character inventories, not the waiting codes.
 */
#include "items/main_inventory_manager.h"

#include <algorithm>
#include <charconv>

#include "core/colony_startup.h"
#include "core/top_message_manager.h"
#include "core/colony_state.h"
#include "items/armor_item_manager.h"
#include "items/character_inventory.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_manager.h"

MainInventoryManager* MainInventoryManager::Instance() { return engine::Instance<MainInventoryManager>(); }

void MainInventoryManager::Start() {
    FindInventories();
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Warehouse, [this] { LoadSteps(); });
}

// Files each inventory under its charCode, 0 to 2. The first one found for a code keeps the slot
// and other codes are ignored. A slot with no inventory stays null, which is why the worn-item
// counts below skip null entries.
void MainInventoryManager::FindInventories() {
    for (CharacterInventory* inv : engine::E().FindObjectsOfType<CharacterInventory>())
        if (inv->charCode >= 0 && inv->charCode < 3 && !charInventories[static_cast<size_t>(inv->charCode)])
            charInventories[static_cast<size_t>(inv->charCode)] = inv;
}

void MainInventoryManager::LoadSteps() {
    LoadFromCodes();
}

// Appends to the list without clearing it, so a second run would store every saved item again. An
// unknown code is counted and passed over, so one bad code does not cost the items after it.
void MainInventoryManager::LoadFromCodes() {
    for (int code : itemsCode) {
        if (code == 0) continue;  // an empty slot
        ItemPtr item = GetItemById(code);
        if (!item) {
            ++skippedCodes;
            engine::Log::Error("Warehouse: the saved item code " + std::to_string(code) + " names no item; skipped");
            continue;
        }
        AddItem(item);
    }
    // Set before the last signal, so that a listener to it already sees the warehouse as loaded.
    // From here on StoreWaiting does its work.
    loaded = true;
    listChanged.Emit();
}

// Asks weapons, then tools, then armours, and the first match wins. An absent catalogue is passed
// over, so null means that no catalogue present knows the code.
ItemPtr MainInventoryManager::GetItemById(int id) {
    if (auto* weapons = WeaponItemsManager::Instance())
        if (auto w = weapons->FindWeaponById(id)) return w;
    if (auto* tools = ToolItemsManager::Instance())
        if (auto t = tools->FindToolById(id)) return t;
    if (auto* armors = ArmorItemManager::Instance())
        if (auto a = armors->FindToolById(id)) return a;
    return nullptr;
}

int MainInventoryManager::CraftTime(const Item& item) {
    switch (TypeOfCode(item.itemCode)) {
        case WEAPON:
            if (auto* weapons = WeaponItemsManager::Instance()) return weapons->CraftTime(item);
            break;
        case TOOL:
            if (auto* tools = ToolItemsManager::Instance()) return tools->CraftTime(item);
            break;
        case ARMOR:
            if (auto* armors = ArmorItemManager::Instance()) return armors->CraftTime(item);
            break;
    }
    return item.craftTime;
}

// The raw key is kept in lastMessage and logged, while the strip gets the localized text. Update
// compares lastMessage with key prefixes, so it must stay a key.
void MainInventoryManager::Tell(const std::string& key) {
    lastMessage = key;
    engine::Log::Info("Warehouse: " + key);
    if (auto* notices = TopMessageManager::Instance()) notices->StartMessage({Loc(key)});
}

bool MainInventoryManager::AddItem(HeldItem item) {
    if (!item) return false;
    if (IsFull()) {
        Tell("warehouse_full");
        return false;
    }
    mainItemList.push_back(std::move(item));
    listChanged.Emit();
    return true;
}

bool MainInventoryManager::GiveItemById(int id) {
    ItemPtr item = GetItemById(id);
    return item && AddItem(item);
}

// The code is checked first, so a code that names nothing is refused and not queued. With 99 items
// stored and one waiting, the waiting item takes the last place and the new one is queued behind
// it.
bool MainInventoryManager::GiveOrHoldById(int id) {
    ItemPtr item = GetItemById(id);
    if (!item) {
        engine::Log::Error("Warehouse: a reward names the item code " + std::to_string(id) + ", which names no item");
        return false;
    }
    // Held items go in first: what waits longer is stored sooner. Before the saved codes are
    // read in, the list is not the warehouse yet, so the item waits for them.
    StoreWaiting();
    if (loaded && waitingItems.empty() && !IsFull()) return AddItem(item);
    waitingItems.push_back(id);
    // Told only once loaded: before that the item waits for the saved codes, not for room.
    if (loaded) Tell("warehouse_full_item_waits");
    return true;
}

// Moves held codes into the list in order until the queue is empty or the list is full. The loop
// condition has already checked the room, so the item is pushed directly, with no "full" message.
int MainInventoryManager::StoreWaiting() {
    // Before the saved codes are read in, the list is not the warehouse yet.
    if (!loaded) return 0;
    int stored = 0;
    while (!waitingItems.empty() && !IsFull()) {
        int code = waitingItems.front();
        // The code leaves the queue before the look-up and the signal. An unknown code therefore
        // cannot stall the loop, and a listener that calls back in does not find the same code
        // still waiting.
        waitingItems.erase(waitingItems.begin());
        if (ItemPtr item = GetItemById(code)) {
            mainItemList.emplace_back(std::move(item));
            ++stored;
            listChanged.Emit();
        } else {
            engine::Log::Error("Warehouse: the held item code " + std::to_string(code) + " names no item; dropped");
        }
    }
    return stored;
}

void MainInventoryManager::Update() {
    StoreWaiting();
    // "Full" is told while it is so.
    if (lastMessage.rfind("warehouse_full", 0) == 0 && !IsFull() && waitingItems.empty()) lastMessage.clear();
}

// The whole text must be one integer that fits an int: "12a" stops before the end, " 12" and "+12"
// do not parse, and a number too large reports an error. False can also mean an unknown code or a
// full warehouse.
bool MainInventoryManager::GiveItemById(const std::string& text) {
    int id = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, id);
    if (ec != std::errc() || ptr != end || text.empty()) return false;
    return GiveItemById(id);
}

bool MainInventoryManager::RemoveItem(const HeldItem& item) {
    auto it = std::find(mainItemList.begin(), mainItemList.end(), item);
    if (it == mainItemList.end()) return false;
    mainItemList.erase(it);
    listChanged.Emit();
    return true;
}

// The bounds belong to the upper class: 999 is a weapon, 1000 a tool, 2000 an armour. Everything
// below 1000 is a weapon, 0 and negative codes included.
MainInventoryManager::ItemType MainInventoryManager::TypeOfCode(int code) {
    if (code < 1000) return WEAPON;
    if (code < 2000) return TOOL;
    return ARMOR;
}

int MainInventoryManager::CountOfItemInWarehouse(int itemId) const {
    return static_cast<int>(
        std::count_if(mainItemList.begin(), mainItemList.end(), [&](const HeldItem& i) { return i.Code() == itemId; }));
}

// Each comparison adds 0 or 1. The emptiness tests come first, so Code() is read only from a
// filled slot; a tool counts as worn only when HasIcon accepts it.
int MainInventoryManager::CountOfItemEquiped(int itemId) const {
    int n = 0;
    for (const CharacterInventory* inv : charInventories) {
        if (!inv) continue;
        for (const HeldTool& t : inv->charTools) n += CharacterInventory::HasIcon(t) && t.Code() == itemId;
        n += inv->charWeapon && inv->charWeapon.Code() == itemId;
        n += inv->charArmor && inv->charArmor.Code() == itemId;
    }
    return n;
}

int MainInventoryManager::CountOfItemTypeInWarehouse(int type) const {
    if (type < WEAPON || type > TOOL) return 0;
    return static_cast<int>(std::count_if(mainItemList.begin(), mainItemList.end(),
                                          [&](const HeldItem& i) { return TypeOfCode(i.Code()) == type; }));
}

// Upgraded means that the name ends in a star, so this count depends on the names keeping their
// stars through localization.
int MainInventoryManager::CountOfItemTypeInWarehouseUpgrdae(int type) const {
    if (type < WEAPON || type > TOOL) return 0;
    return static_cast<int>(std::count_if(mainItemList.begin(), mainItemList.end(), [&](const HeldItem& i) {
        return TypeOfCode(i.Code()) == type && IsUpgraded(*i);
    }));
}

// Counts weapons and tools only; ARMOR gives 0. Bare hands and code 0 stand for no weapon and are
// left out.
int MainInventoryManager::CountOfItemTypeEquiped(int type) const {
    int n = 0;
    for (const CharacterInventory* inv : charInventories) {
        if (!inv) continue;
        if (type == WEAPON)
            n += inv->charWeapon && inv->charWeapon.Code() != 0 && inv->charWeapon.Code() != ItemCodes::kBareHands;
        if (type == TOOL)
            for (const HeldTool& t : inv->charTools) n += CharacterInventory::HasIcon(t);
    }
    return n;
}

int MainInventoryManager::CountOfItemTypeEquipedUpgrade(int type) const {
    int n = 0;
    for (const CharacterInventory* inv : charInventories) {
        if (!inv) continue;
        if (type == WEAPON)
            n += inv->charWeapon && inv->charWeapon.Code() != ItemCodes::kBareHands && IsUpgraded(*inv->charWeapon);
        if (type == TOOL)
            for (const HeldTool& t : inv->charTools) n += CharacterInventory::HasIcon(t) && IsUpgraded(*t);
    }
    return n;
}

// Takes out the first three copies of the code, or fewer when fewer are stored. The counter is
// captured by reference, so it holds even if the algorithm copies the predicate. With codes 5, 5,
// 7, 5, 5 and id 5, what stays is 7, 5.
void MainInventoryManager::RemoveByCombine(int id) {
    int removed = 0;
    std::erase_if(mainItemList, [&](const HeldItem& i) {
        if (removed < 3 && i.Code() == id) {
            ++removed;
            return true;
        }
        return false;
    });
    if (removed) listChanged.Emit();
}

// Sums the power of stored and worn items. Held items join the sum only once they are stored.
int MainInventoryManager::GetItemPower() const {
    int power = 0;
    for (const HeldItem& i : mainItemList) power += i->power;
    for (const CharacterInventory* inv : charInventories) {
        if (!inv) continue;
        if (inv->charWeapon) power += inv->charWeapon->power;
        if (inv->charArmor) power += inv->charArmor->power;
        for (const HeldTool& t : inv->charTools)
            if (t) power += t->power;
    }
    return power;
}

// Gives one true for each worn tool with an icon and never a false, so the information is in the
// length. The type is not used.
std::vector<bool> MainInventoryManager::IsItemEquipedByTag(int /*type*/) const {
    std::vector<bool> out;
    for (const CharacterInventory* inv : charInventories) {
        if (!inv) continue;
        for (const HeldTool& t : inv->charTools)
            if (CharacterInventory::HasIcon(t)) out.push_back(true);
    }
    return out;
}

nlohmann::ordered_json MainInventoryManager::Dump() const {
    auto codes = nlohmann::ordered_json::array();
    for (const HeldItem& i : mainItemList) codes.push_back(i.Code());
    return {{"mainItemList", codes},
            {"count", mainItemList.size()},
            {"capacity", kCapacity},
            {"loaded", loaded},
            {"lastMessage", lastMessage},
            {"waitingItems", waitingItems},
            {"itemPower", GetItemPower()}};
}
