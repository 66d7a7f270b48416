// The colony's counters stop at their cap whatever pays into them: play, an absence,
// rewards, refunds. A sum past the int limit would be undefined (and wrap round in a
// release build: wood at the limit became 1 and was saved).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/counter.h"
#include "economy/colony_fixture.h"
#include "quests/chest_manager.h"
#include "quests/reward.h"

namespace {

constexpr int kCap = Counter::kCap;

TEST(Counter, AddHoldsTheSumWithinTheCapAndWholeTakesWhatACounterCan) {
    struct Case {
        int start;
        long long amount;
        int sum;
    } cases[] = {
        {kCap - 1, 5, kCap},
        {2'147'483'640, 8, kCap},  // beyond the cap already (set by hand): brought back to it
        {10, 0, 10},
        {5, -10, -5},              // a spending that overshoots
        {-kCap, -1, -kCap},
        {0, std::numeric_limits<long long>::max(), kCap},
        {0, std::numeric_limits<long long>::min(), -kCap},
    };
    for (const Case& c : cases) {
        int counter = c.start;
        Counter::Add(counter, c.amount);
        EXPECT_EQ(counter, c.sum) << c.start << " + " << c.amount;
    }
    EXPECT_EQ(Counter::Whole(3.9), 3);
    EXPECT_EQ(Counter::Whole(-3.0), 0);
    EXPECT_EQ(Counter::Whole(std::nan("")), 0);
    EXPECT_EQ(Counter::Whole(1e300), kCap);
}

class CounterCapTest : public ColonyTest {};

TEST_F(CounterCapTest, EveryGainStopsAtTheCap) {
    // Each counter as read through its manager, and set through the model.
    struct Counted {
        std::function<int()> read;
        std::function<void(int)> set;
    };
    const Counted wood{[this] { return Res()->resoursesCount[0]; },
                       [](int v) { ColonyModel::Instance().SetResourse(0, v); }};
    const Counted essence{[this] { return Res()->resoursesCount[10]; },
                          [](int v) { ColonyModel::Instance().SetResourse(10, v); }};
    const Counted coins{[this] { return Gm()->coinCount; }, [](int v) { ColonyModel::Instance().SetCoins(v); }};
    // At the top level, where no level-up takes the experience.
    const Counted exp{[this] { return Gm()->colonyExp; }, [](int v) {
                          ColonyModel::Instance().SetLvl(25);
                          ColonyModel::Instance().SetExp(v);
                      }};
    const Counted chests{[] { return ChestManager::Instance()->chestsCount[0]; },
                         [](int v) { ChestManager::Instance()->chestsCount[0] = v; }};
    struct Case {
        const char* name;
        int start;
        Counted counter;
        std::function<void()> gain;
    };
    const Case cases[] = {
        {"wood 100 below the cap and 130 s of play (a unit a second)", kCap - 100, wood,
         [this] {
             Wear(0, 0, Constants::SIMPLE, 3600, ToolIncome::ACTIVE);
             Advance(130);
         }},
        {"twelve hours away", kCap - 5, wood,
         [this] {
             Wear(0, 0, Constants::SIMPLE, 3600, ToolIncome::IDLE);
             Frame();
             Away(43200);
         }},
        {"a reward's wood", kCap - 1, wood,
         [] { ResourseReward({10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "").GetReward(""); }},
        {"a reward's essence", kCap - 1, essence,
         [] { ResourseReward({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0}, "").GetReward(""); }},
        {"a reward's coins", kCap - 1, coins,
         [] { ResourseReward({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}, "").GetReward(""); }},
        {"experience", kCap - 1, exp,
         [] { ExpReward(100, "").GetReward(""); }},
        {"chests", kCap - 1, chests,
         [] { ChestManager::Instance()->AddChest(0, 5); }},
        {"the debug grant", 0, wood, [this] { Gm()->OnGetResClick(0, 2'000'000'000); }},
        {"coins of the debug grant", kCap - 1, coins,
         [this] { Gm()->OnGetResClick(10, 2'000'000'000); }},
        // The refund of an upgrade called off: paid for at full stocks, then refunded on top.
        {"a cancelled upgrade's materials", kCap - 1, wood,
         [this] {
             int paid = B(BuildingsManager::MINE).cost[0][0];
             ASSERT_GT(paid, 0) << "the mine's first level costs wood";
             SetMaterials({kCap, kCap, kCap, kCap, kCap, kCap});
             Logic()->OnBuildClick(BuildingsManager::MINE);
             ASSERT_TRUE(B(BuildingsManager::MINE).inBuild);
             ColonyModel::Instance().SetResourse(0, kCap - 1);
             Logic()->OnBuildCancelClick(BuildingsManager::MINE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Open("Rules");
        c.counter.set(c.start);
        ASSERT_EQ(c.counter.read(), c.start);
        c.gain();
        EXPECT_EQ(c.counter.read(), kCap);
    }
}

}  // namespace
