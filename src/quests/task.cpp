/*
 * Tests quest goals against the colony as it stands when asked: battle levels, building levels,
 * items, quest events and resource counters. Constructors record the goal and its text, and
 * CheckComlete reads the managers afresh each time, so a met goal can become unmet when items or
 * resources go. EventTask does more at construction, as it may also add its event to the event
 * manager's list.
 */
#include "quests/task.h"

#include "core/colony_model.h"
#include "core/colony_state.h"
#include "core/colony_threats.h"
#include "items/character_inventory.h"
#include "items/main_inventory_manager.h"
#include "platform/engine.h"

namespace {

// Whether a character's kit holds an item of kind `type` (WEAPON 0, ARMOR 1, TOOL 2).
bool Wears(const CharacterInventory& inv, int type) {
    // Armour needs its own test, because an item coded kNoArmor must count as wearing none even
    // when it has an icon.
    if (type == MainInventoryManager::ARMOR)
        return CharacterInventory::HasIcon(inv.charArmor) && inv.charArmor.Code() != ItemCodes::kNoArmor;
    return inv.IsItemTypeEquiped(type);
}

// The worn items of kind `type` across the three kits (upgraded ones only, when asked).
int WornOfType(const MainInventoryManager& wh, int type, bool upgradedOnly) {
    int n = 0;
    for (const CharacterInventory* inv : wh.charInventories) {
        if (!inv) continue;
        // A kit has a list of tools, so one character can add several here, while a weapon or
        // armour adds at most one. In each branch the presence test comes first and guards the
        // dereference in IsUpgraded.
        if (type == MainInventoryManager::TOOL) {
            for (const HeldTool& t : inv->charTools)
                n += CharacterInventory::HasIcon(t) && (!upgradedOnly || MainInventoryManager::IsUpgraded(*t));
        } else if (type == MainInventoryManager::WEAPON) {
            n += Wears(*inv, type) && (!upgradedOnly || MainInventoryManager::IsUpgraded(*inv->charWeapon));
        } else if (type == MainInventoryManager::ARMOR) {
            n += Wears(*inv, type) && (!upgradedOnly || MainInventoryManager::IsUpgraded(*inv->charArmor));
        }
    }
    return n;
}

int StoredOfType(const MainInventoryManager& wh, int type, bool upgradedOnly) {
    int n = 0;
    for (const HeldItem& i : wh.mainItemList)
        n += i && MainInventoryManager::TypeOfCode(i.Code()) == type && (!upgradedOnly || MainInventoryManager::IsUpgraded(*i));
    return n;
}

}  // namespace

AttackTask::AttackTask(int attackInd_, std::string text) : attackInd(attackInd_) {
    mandatory = true;
    taskString = std::move(text);
}

bool AttackTask::CheckComlete() const {
    if (!mandatory) return true;
    auto* levels = engine::Instance<IColonyLevels>();
    return levels && levels->LastCompletedLvl() >= attackInd;
}

BuildTask::BuildTask(int buildingType_, int reqLvl_, std::string text) : buildingType(buildingType_), reqLvl(reqLvl_) {
    mandatory = true;
    taskString = std::move(text);
}

bool BuildTask::CheckComlete() const {
    // Checked before the cast, which would turn a negative index into a huge one.
    if (buildingType < 0 || buildingType >= ColonyModel::kBuildings) return false;
    return ColonyModel::Instance().BuildLvls()[static_cast<size_t>(buildingType)] >= reqLvl;
}

EquipTask::EquipTask(int itemId_, std::string text, int count_, bool mandatory_) : count(count_), itemId(itemId_) {
    mandatory = mandatory_;
    taskString = std::move(text);
}

bool EquipTask::CheckComlete() const {
    // Comes before the mandatory test, so even an optional task stays unmet until the state is
    // ready.
    if (!GameStateReady()) return false;
    if (!mandatory) return true;
    auto* wh = MainInventoryManager::Instance();
    if (!wh) return false;
    int wearing = 0;
    // Adds one per kit that has the item, not one per copy, so a count of 2 needs two characters.
    for (const CharacterInventory* inv : wh->charInventories) wearing += inv && inv->IsItemEquiped(itemId);
    return wearing >= count;
}

EventTask::EventTask(std::shared_ptr<Event> event_, std::string text) : event(std::move(event_)) {
    mandatory = true;
    taskString = std::move(text);
    if (event) event->type = Threat::ThreatType::QUEST;
    auto* events = engine::Instance<IQuestEvents>();
    if (!events) return;
    // When the manager already has a quest event, this task points to that one and the event
    // passed in is not added.
    if (auto existing = events->GetQuestEvent())
        event = existing;
    else if (event)
        events->AddEvent(event);
}

bool EventTask::CheckComlete() const {
    // Without the events on the clock there is nothing to tell it by.
    auto* events = engine::Instance<IQuestEvents>();
    return events && !events->GetQuestEvent();
}

ItemTask::ItemTask(ItemType itemType_, std::string text, int count_, bool mandatory_) : itemType(itemType_), count(count_) {
    mandatory = mandatory_;
    taskString = std::move(text);
}

ItemTask::ItemTask(ItemType itemType_, bool mustBeEquipped_, std::string text, bool mandatory_, int count_)
    : itemType(itemType_), count(count_), mustBeEquipped(mustBeEquipped_) {
    mandatory = mandatory_;
    taskString = std::move(text);
}

ItemTask::ItemTask(ItemType itemType_, std::string text, int count_, bool mandatory_, bool upgrade_)
    : itemType(itemType_), count(count_), upgrade(upgrade_) {
    mandatory = mandatory_;
    taskString = std::move(text);
}

bool ItemTask::CheckComlete() const {
    if (!GameStateReady()) return false;
    if (!mandatory) return true;
    auto* wh = MainInventoryManager::Instance();
    if (!wh) return false;
    int type = static_cast<int>(itemType);
    // This branch wins when both flags are set, and upgrade is then not looked at. It counts
    // characters, so someone with two tools adds 1 here but 2 in the sum below.
    if (mustBeEquipped) {
        int wearing = 0;
        for (const CharacterInventory* inv : wh->charInventories) wearing += inv && Wears(*inv, type);
        return wearing >= count;
    }
    return StoredOfType(*wh, type, upgrade) + WornOfType(*wh, type, upgrade) >= count;
}

ResourseTask::ResourseTask(std::vector<int> resCounts_, std::string text) : resCounts(std::move(resCounts_)) {
    mandatory = true;
    taskString = std::move(text);
}

bool ResourseTask::CheckComlete() const {
    if (!resCounts) return true;
    const ColonyModel& model = ColonyModel::Instance();
    // The position in the list is the counter's index: {50, 0, 20} asks 50 of counter 0 and 20 of
    // counter 2. The test spends nothing.
    for (size_t i = 0; i < resCounts->size(); ++i)
        if (model.Resourse(static_cast<int>(i)) < (*resCounts)[i]) return false;
    return true;
}
