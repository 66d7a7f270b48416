#pragma once
#include <optional>
#include <string>
#include <vector>

#include "quests/quest.h"

// What a quest, a level, an event, the daily reward or a chest pays.
class IReward {
public:
    virtual ~IReward() = default;
    virtual Quest::RewardType GetRewardType() const = 0;
    virtual std::string GetRewardString() const = 0;
};

class ItemReward : public IReward {
public:
    ItemReward() = default;
    ItemReward(int id, std::string text) : itemId(id), rewardString(std::move(text)) {}
    Quest::RewardType GetRewardType() const override { return type; }
    std::string GetRewardString() const override { return rewardString.value_or(""); }

    int itemId = 0;
    Quest::RewardType type = Quest::RewardType::ITEM_REWARD;
    std::optional<std::string> rewardString;
};

class ResourseReward : public IReward {
public:
    ResourseReward() = default;
    ResourseReward(std::vector<int> counts, std::string text)
        : resCounts(std::move(counts)), rewardString(std::move(text)) {}
    Quest::RewardType GetRewardType() const override { return type; }
    std::string GetRewardString() const override { return rewardString.value_or(""); }

    std::optional<std::vector<int>> resCounts;  // counters 0..n-2, then coins; absent in some saves
    Quest::RewardType type = Quest::RewardType::RESOURSE_REWARD;
    std::optional<std::string> rewardString;
};

class ExpReward : public IReward {
public:
    ExpReward() = default;
    ExpReward(int count, std::string text) : expCount(count), rewardString(std::move(text)) {}
    Quest::RewardType GetRewardType() const override { return type; }
    std::string GetRewardString() const override { return rewardString.value_or(""); }

    int expCount = 0;
    Quest::RewardType type = Quest::RewardType::EXP_REWARD;
    int charInd = 0;
    std::optional<std::string> rewardString;
};

// Paid from the daily reward and battles; it never stands in a saved quest, level or event.
class ChestReward : public IReward {
public:
    ChestReward() = default;
    ChestReward(int ind, int count, std::string text) : chestInd(ind), chestCount(count), rewardString(std::move(text)) {}
    Quest::RewardType GetRewardType() const override { return type; }
    std::string GetRewardString() const override { return rewardString.value_or(""); }

    int chestInd = 0;
    int chestCount = 0;
    Quest::RewardType type = Quest::RewardType::CHEST_REWARD;
    std::optional<std::string> rewardString;
};
