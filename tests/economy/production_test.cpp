/*
 * Checks how the colony earns and spends materials: works that yield over game time, taps with
 * their streak, the advert boost with its wait, and payments. Taps pay into Bonus()->resTimer,
 * while whole units stand in Res()->resoursesCount, so the tests read one or the other. Tests that
 * need the managers open the Rules scene first; the doubling rule and the rate texts are static
 * calls that do without it.
 */
#include <gtest/gtest.h>

#include "core/misc_func.h"
#include "economy/colony_fixture.h"

namespace {

using ProductionTest = ColonyTest;

// Position and material number coincide, so works[i] yields material i and other tests can use 0
// for both.
TEST_F(ProductionTest, WorksAreOrderedAndOnlyTheFirstIsOpenAtStart) {
    Open("Rules");
    Works* works = Works::Instance();
    ASSERT_EQ(works->works.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(static_cast<int>(works->works[i].resType), i);
        EXPECT_EQ(works->works[i].isAvailable, i == 0);
    }
    // A cleared cave and a MINE of the needed level open work 1 for good.
    works->mineCaveCompleted[0] = true;
    // Cave 0 belongs to work 1, so caves are numbered one behind the works. Both conditions are in
    // place before the frame.
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::MINE, works->works[1].mineLvlReq);
    Frame();
    EXPECT_TRUE(works->works[1].isAvailable);
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::MINE, 0);
    Frame();
    EXPECT_TRUE(works->works[1].isAvailable);
}

// Speeds 1, 2, 3 with codes 3, 1, 1 have to come out as 2, 3, 1. The look-ups take the first match
// in that order: bronze gives 2, not 2 + 3, and tap power 0 although the later work has 9.
TEST_F(ProductionTest, OrderingKeepsTheEarlierOfEqualCodesAndFirstWorkCounts) {
    Open("Rules");
    Works* works = Works::Instance();
    Work a, b, c;
    a.workCode = 3, a.baseSpeed = 1;
    b.workCode = 1, b.baseSpeed = 2, b.resType = Constants::BRONZE;
    c.workCode = 1, c.baseSpeed = 3, c.resType = Constants::BRONZE, c.tapPower = 9;
    works->works = {a, b, c};
    works->OrderWorks();
    EXPECT_EQ(works->works[0].baseSpeed, 2);
    EXPECT_EQ(works->works[1].baseSpeed, 3);
    EXPECT_EQ(works->GetWorkPower(Constants::BRONZE), 2);  // only the first of one material counts
    EXPECT_EQ(works->GetWorkTapPower(Constants::BRONZE), 0);
    EXPECT_EQ(works->GetWorkPower(Constants::HYPER), 0);
}

// A -1 stands for no doubled material. Level 1 doubles the first, level 2 adds nothing, level 3
// adds the second; at level 10 the sixth is still not doubled.
TEST_F(ProductionTest, MineLevelDoublesMaterialsUpToItsBonus) {
    struct Case {
        int mine;
        int highestDoubled;
    } cases[] = {{0, -1}, {1, 0}, {2, 0}, {3, 1}, {5, 2}, {10, 4}};
    for (const Case& c : cases)
        for (int r = 0; r < 6; ++r) EXPECT_EQ(Works::MineDoubles(c.mine, r), r <= c.highestDoubled) << c.mine << " " << r;
}

TEST_F(ProductionTest, WorksProduceOverGameTime) {
    Open("Rules");
    int rate = Works::Instance()->works[0].baseSpeed;  // units an hour
    ASSERT_GT(rate, 0);
    int before = Res()->resoursesCount[0];
    // Empties the timer, so that no fraction left from before adds a unit to the hour's yield.
    ColonyModel::Instance().SetResTimer(0, 0);
    Advance(3600);
    EXPECT_NEAR(Res()->resoursesCount[0] - before, rate, 1);
}

// A payment is all or nothing: counter 2 holds 40 of the 80 asked, so the unit of counter 10,
// which could be paid, has to stay as well.
TEST_F(ProductionTest, ASpendingBeyondTheStockIsRefusedNotClippedLater) {
    Open("Rules");
    ColonyModel& model = ColonyModel::Instance();
    model.SetResourse(2, 40);
    model.SetResourse(10, 1);
    ColonyModel::Amounts cost{};
    cost[2] = 80;
    cost[10] = 1;
    ColonyResult paid = model.Pay(cost);
    EXPECT_FALSE(paid);
    EXPECT_NE(paid.reason.find("counter 2"), std::string::npos) << paid.reason;
    EXPECT_EQ(Res()->resoursesCount[2], 40) << "a refused payment takes nothing";
    EXPECT_EQ(Res()->resoursesCount[10], 1);
    // Counters a save brought below zero stay as they came: no frame rewrites them.
    model.SetResourse(7, -3);
    Frame();
    EXPECT_EQ(Res()->resoursesCount[7], -3);
}

// Each power is drawn 20 times, as results can differ. Even power 0 has to give at least one unit.
TEST_F(ProductionTest, GenerateResourseByPowerAlwaysYields) {
    Open("Rules");
    EXPECT_LE(Res()->resPower[0], 48);
    for (float power : {0.f, 8.f, 50.f, 400.f, 5000.f}) {
        for (int i = 0; i < 20; ++i) {
            auto [kind, count] = Res()->GenerateResourseByPower(power);
            EXPECT_GE(kind, 0);
            EXPECT_LE(kind, 5);
            EXPECT_GT(count, 0);
        }
    }
    // Low power offers only the first material: p = 24, top = round(0.8) = 1.
    for (int i = 0; i < 20; ++i) EXPECT_LE(Res()->GenerateResourseByPower(1).at(0), 1);
}

// No game time passes between the taps, so the streak cannot run out. Levels count from 0: nine
// rises reach the tenth, index 9, where a tap pays double but the count stands still.
TEST_F(ProductionTest, StreakRisesToItsTenthLevelAndHoldsThere) {
    Open("Rules");
    auto* gui = WorksGui();
    int levelUps = 0;
    for (int i = 0; i < 1500; ++i) levelUps += gui->TapStep(0) ? 1 : 0;
    EXPECT_EQ(levelUps, 9);
    EXPECT_EQ(gui->streakLvl, 9);
    EXPECT_FLOAT_EQ(gui->streaksPowers[gui->streakLvl], 2.0f);
    int count = gui->streakCount;
    float before = Bonus()->resTimer[0];
    gui->TapStep(0);
    EXPECT_EQ(gui->streakCount, count);
    EXPECT_NEAR(Bonus()->resTimer[0] - before, 2.0f * static_cast<float>(gui->GetTapPower(0)), 0.5);
}

// The factor 1.1 holds before level 1 is reached: at a power of 5, ten taps would give 55 rather
// than 50.
TEST_F(ProductionTest, FirstLevelAlreadyMultipliesAndAPauseEndsTheStreak) {
    Open("Rules");
    auto* gui = WorksGui();
    ColonyModel::Instance().SetResTimer(0, 0);
    int power = gui->GetTapPower(0);
    ASSERT_GT(power, 0);
    for (int i = 0; i < 10; ++i) gui->TapStep(0);
    EXPECT_NEAR(Bonus()->resTimer[0], 10 * 1.1f * static_cast<float>(power), 1);
    EXPECT_EQ(gui->streakLvl, 1);
    Advance(5);  // no tap for longer than the streak's exit time
    EXPECT_EQ(gui->streakLvl, 0);
    EXPECT_EQ(gui->streakCount, 0);
}

// Each colony point adds 10 to the base, the boost takes 150% in whole numbers, then comes the
// factor 5, or 15 with the advert. A base of 1 with 2 points gives 21, then 31 (31.5 cut), then
// 155 or 465.
TEST_F(ProductionTest, TapYieldFollowsColonyBonusBoostAndAdvert) {
    Open("Rules");
    auto* gui = WorksGui();
    int tap = Bonus()->resTapIncoming[0];
    EXPECT_EQ(gui->GetTapPower(0), 5 * tap);
    ColonyLvlManager::Instance()->workTapBonus = 2;
    EXPECT_EQ(gui->GetTapPower(0), 5 * (20 + tap));
    Boosts()->UseBoost(0);  // +50 % taps
    Frame();
    EXPECT_EQ(gui->GetTapPower(0), 5 * ((20 + tap) * 150 / 100));
    gui->OnWorkAd();
    EXPECT_EQ(gui->GetTapPower(0), 15 * ((20 + tap) * 150 / 100));
}

// The first tap raises the advice and clears firstTap, which keeps the 200 later taps from raising
// it again.
TEST_F(ProductionTest, TapsWithoutTheScreenKeepAFewEffectsAndTheAdviceComesOnce) {
    Open("Rules");
    auto* gui = WorksGui();
    ASSERT_TRUE(Works::Instance()->firstTap);
    gui->OnRowTap(0);
    EXPECT_TRUE(gui->firstTapAdvice);
    EXPECT_FALSE(Works::Instance()->firstTap);
    gui->OnFirstTapObjCloseClick();
    // A locked work yields nothing and floats no effect.
    float bronze = Bonus()->resTimer[1];
    gui->OnRowTap(1);
    EXPECT_EQ(Bonus()->resTimer[1], bronze);
    for (const auto& e : gui->tapEffects) EXPECT_EQ(e.row, 0);
    // With no view to take them, the effects stay a handful however long the player taps.
    for (int i = 0; i < 200; ++i) gui->OnRowTap(0);
    EXPECT_EQ(gui->tapEffects.size(), WorksGUIController::kMaxTapEffects);
    EXPECT_FALSE(gui->firstTapAdvice) << "the advice comes with the first tap only";
    EXPECT_GT(gui->streakLevelUps, 0);
    EXPECT_TRUE(gui->streakShown);
}

// At 29 s the boost still runs; at 30.5 s it is over and the wait of 60 s has begun. AdFill()
// shows the part left of whichever is running.
TEST_F(ProductionTest, AdvertBoostLastsThirtySecondsThenIsRefusedForSixty) {
    Open("Rules");
    auto* gui = WorksGui();
    gui->OnWorkAd();
    EXPECT_FALSE(gui->AdAvailable());
    Advance(15);
    EXPECT_NEAR(gui->AdFill(), 0.5f, 0.02f);  // the boost's half gone
    Advance(14);
    EXPECT_TRUE(gui->inAdBoost);
    Advance(1.5);
    EXPECT_FALSE(gui->inAdBoost);
    EXPECT_GT(gui->workBoostCd, 58);
    EXPECT_NEAR(gui->AdFill(), gui->workBoostCd / 60.f, 1e-4f);  // then the wait runs down
    // The advert is there, but the works screen does not ask for it yet.
    Advance(2);
    ConstructAd* ad = ConstructAd::Instance();
    ASSERT_TRUE(ad->adIsReady);
    gui->OnWorkAdClick();
    EXPECT_FALSE(ad->inShowAd);
    // 0.5 + 2 + 58 = 60.5 s since the boost ended, just past the wait.
    Advance(58);
    gui->OnWorkAdClick();
    EXPECT_TRUE(ad->inShowAd);
}

// 31 s end the boost and leave about 59 s of wait, which 120 s away more than cover.
TEST_F(ProductionTest, TimeAwayShortensTheAdvertCooldown) {
    Open("Rules");
    auto* gui = WorksGui();
    gui->OnWorkAd();
    Advance(31);
    Away(120);
    EXPECT_LE(gui->workBoostCd, 0);
}

// Rounding can carry into the whole part, as 9.95 gives 10, and a value that rounds to zero loses
// its minus sign.
TEST_F(ProductionTest, RateTextsUseMinutesWithOneDecimal) {
    // "0.#": at most one decimal, halves away from zero (printf would give 0.2, 0.8, 1.2).
    struct Case {
        float value;
        const char* text;
    } cases[] = {{1.0f, "1"},    {0.5f, "0.5"},  {0.25f, "0.3"},  {0.75f, "0.8"},  {1.25f, "1.3"},
                 {2.45f, "2.5"}, {0.04f, "0"},   {0.05f, "0.1"},  {-0.25f, "-0.3"}, {-0.04f, "0"},
                 {12.0f, "12"},  {9.95f, "10"},  {0.35f, "0.4"},  {0.45f, "0.5"},  {0.44f, "0.4"}};
    // (0.35f is 0.3499999940...: its seven digits, 0.3500000, are the tie that rounds up.)
    for (const Case& c : cases) EXPECT_EQ(WorksGUIController::RateNumber(c.value), c.text) << c.value;
    EXPECT_EQ(MiscFunc::OneDecimal(0.25), "0.3");
    // Rates come in by the hour and show by the minute: 15 / 60 = 0.25, rounded to 0.3.
    EXPECT_NE(WorksGUIController::ActiveRateText(15, 0).find("0.3 "), std::string::npos);  // 15 an hour
    EXPECT_EQ(WorksGUIController::ActiveRateText(0, 0), "");  // the old text stays
    EXPECT_NE(WorksGUIController::ActiveRateText(60, 30).find("1+0.5"), std::string::npos);
    // Searching back from position 0 matches at the start of the text alone; 6 / 60 gives the 0.1.
    EXPECT_EQ(WorksGUIController::ActiveRateText(0, 6).rfind("0+0.1", 0), 0u);
}

}  // namespace
