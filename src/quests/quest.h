#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IReward;
class ITask;

// The saved quest record: its tasks, what they pay, and which are done.
class Quest {
public:
    enum class TaskType {
        ATTACK_TASK = 0,
        BUILD_TASK = 1,
        EVENT_TASK = 2,
        ITEM_TASK = 3,
        RESOURSE_TASK = 4,
        EQUIP_TASK = 5,
        LVL_TASK = 6,
        CLASS_TASK = 7
    };
    enum class RewardType { EXP_REWARD = 0, ITEM_REWARD = 1, RESOURSE_REWARD = 2, CHEST_REWARD = 3 };

    Quest() = default;
    Quest(int id_, std::string name_) : name(std::move(name_)), id(id_) {}

    std::optional<std::string> name;
    int id = 0;
    std::optional<std::vector<bool>> tasksState;  // one flag per task once first used
    bool isCompleted = false;
    std::vector<std::shared_ptr<IReward>> rewards;  // an entry may be empty
    std::vector<std::shared_ptr<ITask>> tasks;
};
