/*
 * Exercises the colony model as the one place where counters, coins, health, production and levels
 * change. A command that breaks a rule returns a false result, while gains above the cap succeed
 * and are cut to it. Instance() gives the model of the engine that is current, so the tests work
 * on the fixture's engine unless a Scope makes another one current. Listeners hear of accepted
 * changes through the changed signal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/colony_model.h"
#include "core/counter.h"
#include "platform/engine_fixture.h"

namespace {

using ColonyModelTest = EngineTest;
using Change = ColonyModel::Change;

// Builds a price row that is zero but for one counter. The index is not checked, so it must lie
// within Amounts.
ColonyModel::Amounts Cost(int ind, int amount) {
    ColonyModel::Amounts a{};
    a[static_cast<size_t>(ind)] = amount;
    return a;
}

TEST_F(ColonyModelTest, EachEngineHasItsOwnModel) {
    ColonyModel& first = ColonyModel::Instance();
    EXPECT_EQ(&first, &ColonyModel::Instance());
    first.SetCoins(7);
    std::unique_ptr<engine::Engine> other;
    {
        engine::Engine::Scope none(nullptr);  // an engine is made with none current
        other = std::make_unique<engine::Engine>(engine::Engine::Config{});
    }
    {
        // Instance() follows the current engine, so inside this block it gives the other model.
        // The end of the block brings the first engine back, with its 7 coins untouched.
        engine::Engine::Scope scope(other.get());
        EXPECT_NE(&ColonyModel::Instance(), &first);
        EXPECT_EQ(ColonyModel::Instance().Coins(), 0);
    }
    EXPECT_EQ(&ColonyModel::Instance(), &first);
    EXPECT_EQ(first.Coins(), 7);
    // The other engine is made current again before it is destroyed, so that anything its teardown
    // asks of Instance() concerns its own model and not the first one.
    engine::Engine::Scope scope(other.get());
    other.reset();
}

TEST_F(ColonyModelTest, APaymentShortOfAnyPartChangesNothingAndSaysWhich) {
    ColonyModel& m = ColonyModel::Instance();
    for (int i = 0; i < 6; ++i) m.SetResourse(i, 10);
    // Counters 0 to 2 can pay and counter 3 is one short. A payment made counter by counter would
    // already have taken 5 from the first, which the check for 10 below would catch.
    ColonyModel::Amounts cost{5, 5, 5, 11, 0, 0};
    std::vector<Change> heard;
    engine::Connection c = m.changed.Connect([&](Change ch) { heard.push_back(ch); });
    ColonyResult r = m.Pay(cost);
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("counter 3"), std::string::npos) << r.reason;
    EXPECT_EQ(m.Resourses()[0], 10);
    EXPECT_TRUE(heard.empty()) << "a refused command tells nothing";
    // The same rule answers the question and guards the payment.
    EXPECT_FALSE(m.CanPay(cost));
    // Now counter 3 holds exactly the price, the edge case that must still pass and leave 0.
    cost[3] = 10;
    EXPECT_TRUE(m.CanPay(cost));
    EXPECT_TRUE(m.Pay(cost));
    EXPECT_EQ(m.Resourses()[0], 5);
    EXPECT_EQ(m.Resourses()[3], 0);
    // Four counters were charged, yet one notice is sent for the whole payment.
    EXPECT_EQ(heard, std::vector<Change>{Change::Resourses});
    EXPECT_FALSE(m.PayCoins(1));
    EXPECT_EQ(m.Coins(), 0);
}

TEST_F(ColonyModelTest, GainsStopAtTheCapAndNegativeGainsAreRefused) {
    ColonyModel& m = ColonyModel::Instance();
    // Kept as long long so that 2 * kCap and 3 * kCap are worked out in the wider type and reach
    // the model as amounts above the cap.
    const long long kCap = Counter::kCap;
    struct Case {
        const char* name;
        std::function<ColonyResult()> gain;
        std::function<int()> read;
    } cases[] = {
        {"a counter", [&] { return m.Grant(4, 2 * kCap); }, [&] { return m.Resourses()[4]; }},
        {"a price row", [&] { return m.Grant(Cost(1, static_cast<int>(kCap))); }, [&] { return m.Resourses()[1]; }},
        {"coins", [&] { return m.GrantCoins(3 * kCap); }, [&] { return m.Coins(); }},
        {"experience", [&] { return m.GrantExp(3 * kCap); }, [&] { return m.Exp(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.gain());
        // The second gain starts at the cap and still succeeds; it just adds nothing.
        EXPECT_TRUE(c.gain());
        EXPECT_EQ(c.read(), kCap);
    }
    EXPECT_FALSE(m.Grant(0, -1));
    EXPECT_FALSE(m.Grant(Cost(2, -5)));
    EXPECT_FALSE(m.GrantCoins(-1));
    // Setting a value above the cap is refused, whereas a grant above it is cut down.
    EXPECT_FALSE(m.SetResourse(0, static_cast<int>(kCap) + 1));
    EXPECT_FALSE(m.Grant(11, 1)) << "there are eleven counters";
}

TEST_F(ColonyModelTest, HealthKeepsWithinZeroAndTheMaximum) {
    ColonyModel& m = ColonyModel::Instance();
    // The maximum comes first, because health is held within it.
    m.SetMaxHealth(20);
    m.SetHealth(15);
    EXPECT_TRUE(m.Heal(10));
    EXPECT_EQ(m.Health(), 20);
    EXPECT_FALSE(m.Heal(1)) << "full";
    EXPECT_TRUE(m.Hurt(50));
    EXPECT_EQ(m.Health(), 0);
    m.SetHealth(18);
    m.SetMaxHealth(10);
    EXPECT_EQ(m.Health(), 10) << "a lower maximum brings health down";
    // Recovery points pay whole points and keep the rest.
    m.SetHealth(2);
    // 7300 points are two whole health points of 3600 and a rest of 100, so health goes from 2 to
    // 4, well under the maximum of 10.
    m.SetHealthTimer(3600 * 2 + 100);
    m.CollectHealth();
    EXPECT_EQ(m.Health(), 4);
    EXPECT_FLOAT_EQ(m.HealthTimer(), 100);
}

TEST_F(ColonyModelTest, ProductionPaysWholeUnitsOfTheSixMaterialsOnly) {
    ColonyModel& m = ColonyModel::Instance();
    ColonyModel::Rates active{};
    active[0] = 3600;  // a unit a second
    active[7] = 3600;
    m.SetRates(ColonyModel::Income::Active, active);
    // 2.5 s at 3600 an hour-rate gives 9000 points: two units and 1800 over for counter 0. Counter
    // 7 gets the same 9000 and keeps them, as it is not one of the six materials.
    m.AdvanceProduction(2.5f);
    EXPECT_TRUE(m.AddProduction(1, 3700));
    EXPECT_FALSE(m.AddProduction(1, -1)) << "a tap adds, never takes";
    m.CollectProduction();
    EXPECT_EQ(m.Resourses()[0], 2);
    EXPECT_NEAR(m.ResTimer()[0], 1800, 0.01);
    EXPECT_EQ(m.Resourses()[1], 1);
    EXPECT_NEAR(m.ResTimer()[1], 100, 0.01);
    EXPECT_EQ(m.Resourses()[7], 0) << "points of 6..9 never pay out";
    EXPECT_NEAR(m.ResTimer()[7], 9000, 0.01);
}

TEST_F(ColonyModelTest, LevelsRiseOnlyWithTheExperienceTheyNeed) {
    ColonyModel& m = ColonyModel::Instance();
    m.SetExp(90);
    EXPECT_FALSE(m.LevelUp(100));
    EXPECT_EQ(m.Lvl(), 0);
    m.GrantExp(15);
    EXPECT_TRUE(m.LevelUp(100));
    // A level takes its price out of the experience: 90 + 15 = 105, less 100, leaves 5.
    EXPECT_EQ(m.Lvl(), 1);
    EXPECT_EQ(m.Exp(), 5);
    // Buildings: a finished upgrade raises the level and clears its timer; the top is 10.
    m.SetBuildTime(2, 30);
    EXPECT_TRUE(m.RaiseBuildLvl(2));
    EXPECT_EQ(m.BuildLvls()[2], 1);
    EXPECT_EQ(m.BuildTimes()[2], 0);
    m.SetBuildLvl(2, 10);
    EXPECT_FALSE(m.RaiseBuildLvl(2));
    // A list of the wrong length is refused as a whole, so the six timers stay in place.
    EXPECT_FALSE(m.SetBuildTimes({1, 2, 3})) << "six timers";
    EXPECT_EQ(m.BuildTimes().size(), 6u);
}

}  // namespace
