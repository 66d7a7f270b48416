#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/threat.h"
#include "quests/quest.h"

// What a quest asks for. The quest logic tests these records; here they are plain data.
class ITask {
public:
    virtual ~ITask() = default;
    virtual Quest::TaskType GetTaskType() const = 0;
    std::string GetTaskString() const { return taskString.value_or(""); }

    bool mandatory = false;
    std::optional<std::string> taskString;
};

class AttackTask : public ITask {
public:
    Quest::TaskType GetTaskType() const override { return type; }
    int attackInd = 0;
    Quest::TaskType type = Quest::TaskType::ATTACK_TASK;
};

class BuildTask : public ITask {
public:
    Quest::TaskType GetTaskType() const override { return type; }
    int buildingType = 0;  // BuildingsManager.BuildingsTypes: HIDEOUT 0 .. TRAINING_GROUND 5
    int reqLvl = 0;
    Quest::TaskType type = Quest::TaskType::BUILD_TASK;
};

class EquipTask : public ITask {
public:
    Quest::TaskType GetTaskType() const override { return type; }
    int count = 0;
    Quest::TaskType type = Quest::TaskType::EQUIP_TASK;
    int itemId = 0;  // property ItemId
};

class EventTask : public ITask {
public:
    Quest::TaskType GetTaskType() const override { return type; }
    std::shared_ptr<Event> event;
    Quest::TaskType type = Quest::TaskType::EVENT_TASK;
};

class ItemTask : public ITask {
public:
    enum class ItemType { WEAPON = 0, ARMOR = 1, TOOL = 2 };
    Quest::TaskType GetTaskType() const override { return type; }
    ItemType itemType = ItemType::WEAPON;
    int count = 0;
    bool upgrade = false;
    bool mustBeEquipped = false;
    Quest::TaskType type = Quest::TaskType::ITEM_TASK;
    int itemId = 0;  // property ItemId
};

class ResourseTask : public ITask {
public:
    Quest::TaskType GetTaskType() const override { return type; }
    std::optional<std::vector<int>> resCounts;  // absent in some saves
    Quest::TaskType type = Quest::TaskType::RESOURSE_TASK;
};
