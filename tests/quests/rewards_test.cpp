// Rewards pay themselves and show on the reward panel, whose pictures go after two seconds.
#include "core/colony_hooks.h"
#include "events/events_fixture.h"
#include "quests/reward.h"

namespace {

using RewardsTest = EventsTest;

std::vector<int> Counts(size_t n, std::initializer_list<std::pair<size_t, int>> set) {
    std::vector<int> v(n, 0);
    for (auto [i, c] : set) v[i] = c;
    return v;
}

TEST_F(RewardsTest, ResourcesAndCoinsGoWhereTheArrayPutsThem) {
    struct Case {
        const char* name;
        std::vector<int> counts;
        std::array<int, 11> added;  // counters 0..10
        int coins;
        size_t pictures;
    } cases[] = {
        {"20 simple of 11", Counts(11, {{0, 20}}), {20}, 0, 1},
        {"coins only", Counts(11, {{10, 7}}), {}, 7, 1},
        {"10 entries: the last is coins", Counts(10, {{8, 4}, {9, 5}}), {0, 0, 0, 0, 0, 0, 0, 0, 4}, 5, 2},
        {"none", {}, {}, 0, 0},
    };
    Open();
    BoostManager::Instance()->expBoost = 50;  // the experience boost leaves materials alone
    auto* rm = RewardManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = Res()->resoursesCount;
        int coins = Gm()->coinCount;
        ResourseReward reward(c.counts, "");
        reward.GetReward("Camp destroyed");
        for (size_t i = 0; i < 11; ++i) EXPECT_EQ(Res()->resoursesCount[i] - before[i], c.added[i]) << i;
        EXPECT_EQ(Gm()->coinCount - coins, c.coins);
        EXPECT_TRUE(rm->panelShown);
        EXPECT_EQ(rm->title, "Camp destroyed");
        EXPECT_EQ(rm->rewardObjs.size(), c.pictures);
        Advance(2.1);
        EXPECT_TRUE(rm->rewardObjs.empty());
    }
    ResourseReward first(Counts(11, {{3, 9}, {5, 2}}), "");
    EXPECT_EQ(first.GetResInd(), 3);
    EXPECT_EQ(first.GetResCount(), 9);
    EXPECT_EQ(ResourseReward(Counts(11, {}), "").GetResInd(), -1);
}

TEST_F(RewardsTest, ExperiencePaysTheBoostButShowsTheCount) {
    Open();
    BoostManager::Instance()->expBoost = 50;
    int before = Gm()->colonyExp;
    ExpReward reward(100, "");
    reward.GetReward("Quest");
    EXPECT_EQ(Gm()->colonyExp - before, 150);
    auto* rm = RewardManager::Instance();
    ASSERT_EQ(rm->rewardObjs.size(), 1u);
    EXPECT_EQ(rm->rewardObjs[0].text, "+100");
    EXPECT_EQ(rm->rewardObjs[0].sprite, rm->charSprites[RewardManager::kColonyExpPicture]);
}

TEST_F(RewardsTest, ChestsGoToTheChestCountsAndTheOkButtonClosesThePanel) {
    Open();
    std::vector<int> chests;
    ColonyHooks::addChest = [&](int kind) { chests.push_back(kind); };
    ChestReward(1, 2, "").GetReward("Chest");
    EXPECT_EQ(chests, (std::vector<int>{1, 1}));
    auto* rm = RewardManager::Instance();
    ASSERT_EQ(rm->rewardObjs.size(), 1u);
    EXPECT_EQ(rm->rewardObjs[0].text, "2");
    Em()->OnRewardOkClick();
    Advance(1.6);
    EXPECT_TRUE(Em()->rewardAnimating);
    EXPECT_TRUE(rm->panelShown);
    Advance(3.0);
    EXPECT_FALSE(rm->panelShown);
}

}  // namespace

#include "economy/colony_fixture.h"
#include "items/main_inventory_manager.h"

namespace {

using ItemRewardTest = ColonyTest;

TEST_F(ItemRewardTest, AnItemGoesToTheWarehouseAndShowsItsPicture) {
    Open("MainScene");
    auto* wh = MainInventoryManager::Instance();
    ASSERT_TRUE(wh);
    size_t before = wh->mainItemList.size();
    ItemReward(1000, "").GetReward("Quest");
    ASSERT_EQ(wh->mainItemList.size(), before + 1);
    EXPECT_EQ(wh->mainItemList.back()->itemCode, 1000);
    auto* rm = RewardManager::Instance();
    ASSERT_EQ(rm->rewardObjs.size(), 1u);
    EXPECT_EQ(rm->rewardObjs[0].sprite, MainInventoryManager::GetItemById(1000)->sprite);
    EXPECT_FALSE(rm->rewardObjs[0].sprite.empty());
}

}  // namespace
