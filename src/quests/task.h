#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/threat.h"
#include "quests/quest.h"

// What a quest asks for: saved records that test the colony as it is now. A manager a rule
// reads that is absent leaves a mandatory task unmet. The parameterless constructors are the
// loader's; the others are the quest chain's (mandatory).
class ITask {
public:
    virtual ~ITask() = default;
    std::string GetTaskString() const { return taskString.value_or(""); }
    virtual Quest::TaskType GetTaskType() const = 0;
    virtual bool CheckComlete() const = 0;

    bool mandatory = false;
    std::optional<std::string> taskString;
};

class AttackTask : public ITask {
public:
    AttackTask() = default;
    AttackTask(int attackInd_, std::string text);
    Quest::TaskType GetTaskType() const override { return type; }
    // Not mandatory, or battle level `attackInd` has been won.
    bool CheckComlete() const override;
    int attackInd = 0;
    Quest::TaskType type = Quest::TaskType::ATTACK_TASK;
};

class BuildTask : public ITask {
public:
    BuildTask() = default;
    BuildTask(int buildingType_, int reqLvl_, std::string text);
    Quest::TaskType GetTaskType() const override { return type; }
    // The building stands at `reqLvl` or higher (mandatory or not).
    bool CheckComlete() const override;
    int buildingType = 0;  // BuildingsManager.BuildingsTypes: HIDEOUT 0 .. TRAINING_GROUND 5
    int reqLvl = 0;
    Quest::TaskType type = Quest::TaskType::BUILD_TASK;
};

class EquipTask : public ITask {
public:
    EquipTask() = default;
    EquipTask(int itemId_, std::string text, int count_, bool mandatory_);
    Quest::TaskType GetTaskType() const override { return type; }
    // Once the state is there: not mandatory, or `count` characters wear the item `itemId`.
    bool CheckComlete() const override;
    int count = 0;
    Quest::TaskType type = Quest::TaskType::EQUIP_TASK;
    int itemId = 0;  // property ItemId
};

class EventTask : public ITask {
public:
    EventTask() = default;
    // The event becomes the quest's threat; the event manager's quest event, when it has one,
    // stands in for it, else this one joins the manager's list.
    EventTask(std::shared_ptr<Event> event_, std::string text);
    Quest::TaskType GetTaskType() const override { return type; }
    // No quest event is left on the colony's clock, whichever event that was.
    bool CheckComlete() const override;
    std::shared_ptr<Event> event;
    Quest::TaskType type = Quest::TaskType::EVENT_TASK;
};

class ItemTask : public ITask {
public:
    enum class ItemType { WEAPON = 0, ARMOR = 1, TOOL = 2 };
    ItemTask() = default;
    ItemTask(ItemType itemType_, std::string text, int count_, bool mandatory_);
    ItemTask(ItemType itemType_, bool mustBeEquipped_, std::string text, bool mandatory_, int count_);
    ItemTask(ItemType itemType_, std::string text, int count_, bool mandatory_, bool upgrade_);
    Quest::TaskType GetTaskType() const override { return type; }
    // Once the state is there: not mandatory, or `count` characters wear an item of the kind
    // (mustBeEquipped), or `count` upgraded items of the kind are stored or worn (upgrade), or
    // `count` items of the kind are stored or worn.
    bool CheckComlete() const override;
    ItemType itemType = ItemType::WEAPON;
    int count = 0;
    bool upgrade = false;
    bool mustBeEquipped = false;
    Quest::TaskType type = Quest::TaskType::ITEM_TASK;
    int itemId = 0;  // property ItemId
};

class ResourseTask : public ITask {
public:
    ResourseTask() = default;
    ResourseTask(std::vector<int> resCounts_, std::string text);
    Quest::TaskType GetTaskType() const override { return type; }
    // Every counter i holds at least resCounts[i]; none asked (or none saved) is met at once.
    bool CheckComlete() const override;
    std::optional<std::vector<int>> resCounts;  // absent in some saves
    Quest::TaskType type = Quest::TaskType::RESOURSE_TASK;
};
