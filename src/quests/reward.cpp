/*
 * Pays out each kind of reward: experience and resources go to the colony model, items to the
 * warehouse, chests to the chest manager. Each GetReward pays first and then hands itself to the
 * reward panel, which reads the amounts from the reward object.
 */
#include "quests/reward.h"

#include "core/counter.h"
#include "core/game_manager.h"
#include "economy/boost_manager.h"
#include "economy/resourses_manager.h"
#include "items/main_inventory_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "quests/chest_manager.h"
#include "quests/reward_manager.h"

namespace {
// Without a reward manager the payment still stands; it is just not shown.
void Show(const IReward& reward, const std::string& title) {
    if (auto* rm = RewardManager::Instance()) rm->ConstructReward(reward, title);
}
}  // namespace

int ExpReward::BoostedCount() const {
    auto* boosts = BoostManager::Instance();
    float boost = boosts ? static_cast<float>(boosts->expBoost) : 0.f;
    // With a boost of 25 a count of 150 makes 187.5, paid as 187. Without a boost manager the
    // count is paid as it is. The panel calls this again for its figure, so it matches the payment
    // while the boost is unchanged.
    return static_cast<int>(Counter::Whole((boost + 100.f) / 100.f * static_cast<float>(expCount)));
}

void ExpReward::GetReward(const std::string& rewardTitle) {
    if (GameManager::Instance()) ColonyModel::Instance().GrantExp(BoostedCount());
    Show(*this, rewardTitle);
}

void ItemReward::GetReward(const std::string& rewardTitle) {
    // A full warehouse holds the item until there is room; only an unknown code is lost.
    if (auto* inv = MainInventoryManager::Instance()) {
        if (!inv->GiveOrHoldById(itemId)) engine::Log::Error("Reward: item " + std::to_string(itemId) + " was not stored");
    }
    Show(*this, rewardTitle);
}

void ResourseReward::GetReward(const std::string& rewardTitle) {
    // Absent or empty counts pay nothing, yet the panel below still opens under the title.
    if (resCounts && !resCounts->empty()) {
        const auto& counts = *resCounts;
        ColonyModel& model = ColonyModel::Instance();
        if (ResoursesManager::Instance())
            for (size_t i = 0; i + 1 < counts.size() && i < ColonyModel::kCounters; ++i)
                model.Grant(static_cast<int>(i), counts[i]);
        // The last entry is the coins, which is why the loop stops one short: 20, 0, 0, 5 gives 20
        // to counter 0 and 5 coins.
        if (GameManager::Instance()) model.GrantCoins(counts.back());
    }
    Show(*this, rewardTitle);
}

// The index found can be the last one, which stands for coins and not for a counter.
int ResourseReward::GetResInd() const {
    if (resCounts)
        for (size_t i = 0; i < resCounts->size(); ++i)
            if ((*resCounts)[i] != 0) return static_cast<int>(i);
    return -1;
}

int ResourseReward::GetResCount() const {
    int i = GetResInd();
    return i < 0 ? 0 : (*resCounts)[static_cast<size_t>(i)];
}

void ChestReward::GetReward(const std::string& rewardTitle) {
    // A chest of a kind the colony does not know is not paid, so it is not shown either.
    auto* chests = ChestManager::Instance();
    if (chests && chests->AddChest(chestInd, chestCount)) Show(*this, rewardTitle);
}
