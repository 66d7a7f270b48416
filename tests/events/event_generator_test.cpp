// Events on the clock and the wave composer.
#include <cmath>

#include "core/misc_func.h"
#include "events/wave_composer.h"
#include "events_fixture.h"
#include "platform/random.h"

namespace {

using EventGeneratorTest = EventsTest;

int WaveCost(const std::vector<int>& wave) {
    int sum = 0;
    for (int id : wave) sum += UnitsManager::Instance()->FindUnitById(id)->powerCost;
    return sum;
}

// The clock set to day 1 at 12:mm:ss and held there.
void HoldClockAt(GameManager& gm, int min, int sec) {
    gm.timeMove = 0;
    gm.mainGameTime = GameTime(sec, min, 12, 1);
}

TEST_F(EventGeneratorTest, EventsBeginAfterTheFirstHalfHourAndComeOneAfterAnother) {
    Open();
    ASSERT_FALSE(Eg()->isEnable);
    HoldClockAt(*Gm(), 30, 20);
    Advance(3);
    EXPECT_FALSE(Eg()->isEnable);
    EXPECT_TRUE(Em()->listOfEvents.empty());

    HoldClockAt(*Gm(), 30, 21);
    Advance(1.1);
    ASSERT_TRUE(Eg()->isEnable);
    EXPECT_TRUE(Eg()->eventAlertShown);
    EXPECT_TRUE(Eg()->eventsBtEnabled);
    ASSERT_EQ(Em()->listOfEvents.size(), 1u);
    EXPECT_EQ(Em()->listOfEvents[0]->time, GameTime(21, 40, 12, 1));
    EXPECT_EQ(Eg()->attackEventTime, GameTime(21, 40, 12, 1));

    // A new one only once the clock is more than a minute past the last.
    Em()->listOfEvents.clear();  // no defence dialog in the way
    HoldClockAt(*Gm(), 41, 20);  // 59 s past
    Advance(0.5);
    EXPECT_TRUE(Em()->listOfEvents.empty());
    HoldClockAt(*Gm(), 41, 22);  // 61 s past
    Frame();
    ASSERT_EQ(Em()->listOfEvents.size(), 1u);
    EXPECT_EQ(Em()->listOfEvents[0]->time, GameTime(22, 51, 12, 1));
}

TEST_F(EventGeneratorTest, EventStrengthFollowsTheLastWonLevel) {
    Open();
    struct Case {
        int last;
        float strength;
        int power;
    } cases[] = {{-1, 4.65f, 4}, {9, 18.15f, 16}, {0, 6.0f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        Units()->lastCompletedLvl = c.last;
        EXPECT_FLOAT_EQ(EventGenerator::EventStrength(), c.strength);
        auto ev = Eg()->GenerateEvent();
        EXPECT_EQ(ev->power, c.power);
        EXPECT_EQ(ev->essenceCount, 2);
        EXPECT_EQ(ev->type, Threat::ThreatType::EVENT);
        ASSERT_EQ(ev->stack.size(), 4u);
        if (c.last == -1) {
            for (const auto& wave : ev->stack) EXPECT_EQ(wave, std::vector<int>{0});
        }
    }
}

// With S = 18.15 the waves spend 18.15, 24.2, 30.25 and 36.3 within 5, from tiers 0 and 1 only.
TEST_F(EventGeneratorTest, WavesSpendTheirBudgetsWithinTheWindow) {
    Open();
    const float s = 18.15f;
    const float budgets[] = {18.15f, 24.2f, 30.25f, 36.3f};
    for (int round = 0; round < 20; ++round) {
        auto waves = Eg()->GenerateStacksByPower(s, Threat::ThreatType::EVENT);
        ASSERT_EQ(waves.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            int cost = WaveCost(waves[i]);
            EXPECT_LE(static_cast<float>(cost), budgets[i] + 1e-4f);
            EXPECT_GE(static_cast<float>(cost), budgets[i] - 5 - 1e-4f);
            EXPECT_LE(waves[i].size(), 8u);
            for (int id : waves[i]) {
                EXPECT_LE(id % 10, 1) << id;
                EXPECT_LE(static_cast<float>(UnitsManager::Instance()->FindUnitById(id)->powerCost), s);
            }
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(EventGeneratorTest, KindsAndWeakPowersGiveTheirFixedWaves) {
    Open();
    EXPECT_TRUE(Eg()->GenerateStacksByPower(10, Threat::ThreatType::SUDDEN).empty());
    EXPECT_TRUE(Eg()->GenerateStacksByPower(10, Threat::ThreatType::QUEST).empty());
    EXPECT_EQ(Eg()->GenerateStacksByPower(10, Threat::ThreatType::ATTACK).size(), 3u);
    EXPECT_EQ(Eg()->GenerateCustomStacksByPower(3, 1, 2), (std::vector<std::vector<int>>{{0}, {0}}));
    auto cave = Eg()->GenerateCustomStacksByPower(20, 10, 3);
    ASSERT_EQ(cave.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        float budget = 20 + 10.f * static_cast<float>(i);
        EXPECT_LE(WaveCost(cave[i]), budget);
        EXPECT_GE(WaveCost(cave[i]), budget - 5);
    }
}

// A catalogue that cannot bring a wave into its window still gives waves, at once, and says so.
TEST_F(EventGeneratorTest, AnUnreachableCatalogueEndsWithTheClosestWaveOrTheWeakestEnemy) {
    engine::Random rand(7);
    struct Case {
        const char* name;
        WaveComposer::Catalogue catalogue;
        std::vector<int> expectFirstWave;  // empty: any wave of at most eight enemies
    } cases[] = {
        // Every enemy costs 7: 20 is reached as 14 (6 left) or 21 (1 over), never within 5.
        {"steps of seven", [](int id) { return std::pair<int, int>{id, 7}; }, {}},
        // Every enemy costs more than the power: nothing can be drawn.
        {"too dear", [](int id) { return std::pair<int, int>{id, id == 31 ? 40 : 50}; }, {31}},
        // Nothing the draws name exists: the waves fill with empty records.
        {"empty", [](int) { return std::pair<int, int>{0, 0}; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        WaveComposer::Plan plan{4, 20, 20, 20.f / 3};
        auto waves = WaveComposer::Compose(plan, c.catalogue, rand);
        ASSERT_EQ(waves.size(), 4u);
        for (const auto& w : waves) {
            EXPECT_FALSE(w.empty());
            EXPECT_LE(w.size(), 8u);
        }
        if (!c.expectFirstWave.empty()) {
            EXPECT_EQ(waves[0], c.expectFirstWave);
        }
        EXPECT_EQ(errors.size(), 4u);
        EXPECT_TRUE(Logged("after 1000 tries"));
    }
}

TEST_F(EventGeneratorTest, ASuddenAttackHasNoWavesOfItsOwnKindButTheEventsWaves) {
    Open();
    Units()->lastCompletedLvl = 9;
    Gm()->timeMove = 0;
    Eg()->SetSuddenAttack(8, 5);
    ASSERT_EQ(Em()->listOfEvents.size(), 1u);
    const Event& ev = *Em()->listOfEvents[0];
    EXPECT_EQ(ev.type, Threat::ThreatType::SUDDEN);
    EXPECT_EQ(ev.power, 24);
    EXPECT_EQ(ev.stack.size(), 4u);
    EXPECT_FLOAT_EQ(MiscFunc::GameTimeDifference(ev.time, Gm()->mainGameTime), 5);
    EXPECT_FALSE(Eg()->suddenBannerShown);
    Advance(10.1);
    EXPECT_TRUE(Eg()->suddenBannerShown);
}

}  // namespace
