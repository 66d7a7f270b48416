#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quests/quest.h"

// What a quest, a level, an event, the daily reward or a chest pays. Paying shows it on the
// reward panel under `rewardTitle`; a manager that is absent is skipped.
class IReward {
public:
    virtual ~IReward() = default;
    virtual std::string GetRewardString() const = 0;
    virtual Quest::RewardType GetRewardType() const = 0;
    virtual void GetReward(const std::string& rewardTitle) = 0;
};

class ItemReward : public IReward {
public:
    ItemReward() = default;
    ItemReward(int id, std::string text) : itemId(id), rewardString(std::move(text)) {}
    Quest::RewardType GetRewardType() const override { return type; }
    std::string GetRewardString() const override { return rewardString.value_or(""); }
    void GetReward(const std::string& rewardTitle) override;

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
    void GetReward(const std::string& rewardTitle) override;
    // The first index with a count, or -1; and that count, or 0.
    int GetResInd() const;
    int GetResCount() const;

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
    void GetReward(const std::string& rewardTitle) override;
    // The experience paid: the count raised by the experience boost, truncated.
    int BoostedCount() const;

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
    void GetReward(const std::string& rewardTitle) override;

    int chestInd = 0;
    int chestCount = 0;
    Quest::RewardType type = Quest::RewardType::CHEST_REWARD;
    std::optional<std::string> rewardString;
};

// One possible content of a chest, with its weight.
struct RewardFromChest {
    std::shared_ptr<IReward> reward;
    int probability = 0;
};
