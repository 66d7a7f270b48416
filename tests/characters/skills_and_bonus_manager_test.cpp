/*
 * Checks how worn tools, buildings, colony points and time away turn into income, health and speed
 * factors, on the colony scene that Open loads. Tools and works set hourly rates, the rates fill
 * timers, and a timer pays one unit for each 3600 points while keeping the rest. Time away is paid
 * through the same rates but for twelve hours at most. Tests that write fields directly call the
 * recalculation themselves, whereas changes made through the model or by Wear are expected to
 * arrive on their own.
 */
#include <gtest/gtest.h>

#include "economy/colony_fixture.h"

namespace {

using BonusTest = ColonyTest;

TEST_F(BonusTest, TwentyHoursAwayPayTwelveHoursOfIdleIncomeAndHealth) {
    // The save was written 20 hours ago; an idle SIMPLE tool of 10 units an hour is worn.
    Open("Rules", [&] {
        // The absence and the tool are set in Open's callback, because the idle income is read as
        // soon as Open returns.
        Gm()->timePassed = 20 * 3600;
        Wear(0, 0, Constants::SIMPLE, 10, ToolIncome::IDLE);
    });
    const auto& summary = Bonus()->GetIdleIncome();
    EXPECT_EQ(summary[0], 120);   // 12 h x 10 an hour
    // The twelve-hour cap holds for health too: 43200 / 300 = 144, where the full 72000 s would
    // give 240. timePassedTrue below keeps the uncapped time.
    EXPECT_EQ(summary[11], 144);  // one health point per 300 s away, before clamping
    EXPECT_EQ(Gm()->timePassedTrue, 72000);
    // Health itself is clamped to the colony's maximum.
    Advance(0.1);
    EXPECT_EQ(Gm()->health, Gm()->maxHealth);
}

TEST_F(BonusTest, BackgroundCatchUpIsCappedAtTwelveHours) {
    Open("Rules");
    Wear(1, 1, Constants::BRONZE, 4, ToolIncome::IDLE);
    // Gives the worn tool one frame to reach the rates, so that the absence is paid with it.
    Frame();
    int simple = Res()->resoursesCount[0], bronze = Res()->resoursesCount[1];
    ColonyModel::Instance().SetHealthTimer(0);
    Away(20 * 3600);
    // A BRONZE tool yields BRONZE and SIMPLE: 4 an hour for 12 hours each.
    EXPECT_EQ(Res()->resoursesCount[0] - simple, 48);
    // 4 x 12 = 48; without the cap the 20 hours would bring 80.
    EXPECT_EQ(Res()->resoursesCount[1] - bronze, 48);
}

TEST_F(BonusTest, TimersConvertWholeUnitsAndKeepTheRest) {
    Open("Rules");
    auto* bonus = Bonus();
    // The rest is the timer less 3600 for each unit paid. 7199.9 pays one unit and keeps 3599.9,
    // so units are cut off and not rounded; 36000.5 pays ten in a single call.
    struct Case {
        int index;
        float timer;
        int units;
        float rest;
    } cases[] = {{0, 7199.9f, 1, 3599.9f}, {3, 3600.f, 1, 0.f}, {5, 3599.f, 0, 3599.f}, {1, 36000.5f, 10, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        int before = Res()->resoursesCount[c.index];
        ColonyModel::Instance().SetResTimer(c.index, c.timer);
        // Called directly with no frame between, so no production is added to the timer before it
        // is read.
        bonus->UpdateSliders();
        EXPECT_EQ(Res()->resoursesCount[c.index] - before, c.units);
        EXPECT_NEAR(bonus->resTimer[c.index], c.rest, 0.01);
    }
    // The four further counters accrue but never pay out.
    ColonyModel::Instance().SetResTimer(6, 90000);
    int six = Res()->resoursesCount[6];
    Advance(1);
    EXPECT_EQ(Res()->resoursesCount[6], six);
    // 90000 points would be 25 units if this counter paid. The check is a lower bound because the
    // second of play may add points of its own.
    EXPECT_GE(bonus->resTimer[6], 90000);
}

TEST_F(BonusTest, ToolsFeedTheirOwnAndEveryLowerMaterialByKind) {
    Open("Rules");
    struct Case {
        Constants::ResourseType res;
        ToolIncome::IncomeType type;
        ColonyModel::Income rates;
        int highest;
    } cases[] = {
        {Constants::STEEL, ToolIncome::TAP, ColonyModel::Income::Tap, 3},
        {Constants::IRON, ToolIncome::ACTIVE, ColonyModel::Income::Active, 2},
        {Constants::HYPER, ToolIncome::IDLE, ColonyModel::Income::Idle, 5},
        {Constants::HEALTH, ToolIncome::TAP, ColonyModel::Income::Tap, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.res));
        // Both slots are emptied and the rates derived again, so that base does not include the
        // tool of the row before.
        for (int s : {0, 1}) Bonus()->inventories[0]->Empty(s);
        Bonus()->Recalculate();
        // A copy and not a reference, so the second Recalculate cannot change it.
        std::array<int, 10> base = ColonyModel::Instance().Rate(c.rates);
        Wear(0, 0, c.res, 5, c.type);
        Bonus()->Recalculate();
        const std::array<int, 10>& now = ColonyModel::Instance().Rate(c.rates);
        // STEEL with highest 3 adds 5 to materials 0 to 3 and nothing to 4 to 9. The health tool
        // has highest -1, so none of the ten rates may move.
        for (int k = 0; k < 10; ++k) EXPECT_EQ(now[k] - base[k], k <= c.highest ? 5 : 0) << "material " << k;
    }
}

TEST_F(BonusTest, AWornToolYieldsWhetherOrNotItHasAPicture) {
    Open("Rules");
    for (const char* sprite : {"emoji:🪓", ""}) {
        SCOPED_TRACE(sprite);
        // The tool of the pass before is taken off first; otherwise before would already hold its
        // 7.
        for (int s : {0, 1}) Bonus()->inventories[1]->Empty(s);
        Bonus()->Recalculate();
        int before = Bonus()->resActiveIncoming[Constants::BRONZE];
        Wear(1, 1, Constants::BRONZE, 7, ToolIncome::ACTIVE, sprite);
        Bonus()->Recalculate();
        EXPECT_EQ(Bonus()->resActiveIncoming[Constants::BRONZE] - before, 7);
    }
}

TEST_F(BonusTest, TapToolOfSteelRaisesTheTapYieldOfLowerMaterials) {
    Open("Rules");
    int before = WorksGui()->GetTapPower(Constants::IRON);
    Wear(2, 1, Constants::STEEL, 6, ToolIncome::TAP);
    Advance(0.1);
    // The tool's 6 counts five times in the tap power, so IRON, which lies below STEEL, gains 30.
    EXPECT_EQ(WorksGui()->GetTapPower(Constants::IRON) - before, 5 * 6);
    EXPECT_EQ(WorksGui()->GetTapPower(Constants::TITAN), 0);
}

TEST_F(BonusTest, FactorsFollowTheWorkshopAndColonyPoints) {
    Open("Rules");
    auto* colony = ColonyLvlManager::Instance();
    // Each point moves its factor by 0.05: three tool points give 1.15, and two craft points take
    // the 0.7 of workshop 5 down to 0.6. The workshop is not linear, as five levels take off 0.3
    // and ten take off 0.5.
    struct Case {
        int workshop, craftPoints, toolPoints, buildPoints;
        float craft, tools, build;
    } cases[] = {
        {0, 0, 0, 0, 1.0f, 1.0f, 1.0f},
        {5, 0, 0, 0, 0.7f, 1.0f, 1.0f},
        {5, 2, 3, 2, 0.6f, 1.15f, 0.9f},
        {10, 0, 0, 4, 0.5f, 1.0f, 0.8f},
    };
    for (const Case& c : cases) {
        ColonyModel::Instance().SetBuildLvl(BuildingsManager::WORKSHOP, c.workshop);
        colony->craftSpeedBonus = c.craftPoints;
        colony->toolIncomeBonus = c.toolPoints;
        colony->buildSpeedBonus = c.buildPoints;
        Bonus()->CalculateCraftAndBuildSpeed();
        EXPECT_NEAR(Bonus()->bonusCraftSpeed, c.craft, 1e-5);
        EXPECT_NEAR(Bonus()->bonusToolsIncome, c.tools, 1e-5);
        EXPECT_NEAR(Bonus()->bonusBuildSpeed, c.build, 1e-5);
    }
    // A picaxe of base 5 with 3 tool-income points: 5.75 - 5 rounds to 1.
    EXPECT_EQ(SkillsAndBonusManager::ToolBonus(1.15f, 5), 1);
    EXPECT_EQ(SkillsAndBonusManager::ToolBonus(1.1f, 5), 0);  // 0.5 rounds to even
}

TEST_F(BonusTest, HealthRecoversOnePointPerMinuteOfPlay) {
    Open("Rules");
    ColonyModel::Instance().SetHealth(1);
    ColonyModel::Instance().SetHealthTimer(0);
    // 59 s and then 61 s lie on either side of the full minute, so small frame errors cannot tip
    // the result. The timer was set to 0 above to start that minute here.
    Advance(59);
    EXPECT_EQ(Gm()->health, 1);
    Advance(2);
    EXPECT_EQ(Gm()->health, 2);
}

}  // namespace

namespace {

// The rates are derived from what they are made of when that changes, not every frame: frames
// that change nothing derive nothing, and a tool worn, a building raised or a work opened each
// bring the new rates on the frame they happen.
TEST_F(BonusTest, RatesFollowTheirSourcesInsteadOfEveryFrame) {
    Open("Rules");
    Advance(1);
    // Read after a second of play, so that the derivations of the start are already counted.
    int before = Bonus()->recalculations;
    Advance(10);  // 600 frames
    EXPECT_EQ(Bonus()->recalculations, before) << "idle frames derive nothing";

    Wear(2, 0, Constants::SIMPLE, 7, ToolIncome::ACTIVE);
    Frame();
    // Asks for more derivations and not for exactly one, since the number that a single change
    // causes is not part of the rule.
    EXPECT_GT(Bonus()->recalculations, before);
    EXPECT_GE(Bonus()->resActiveIncoming[0], 7) << "the kit's change brings the tool's rate";

    int wood = Bonus()->resWorkIncoming[0];
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::MINE, 1);
    EXPECT_EQ(Bonus()->resWorkIncoming[0], Works::Instance()->GetWorkPower(Constants::SIMPLE))
        << "a building level brings the works' rates at once";
    EXPECT_GT(Bonus()->resWorkIncoming[0], wood) << "the first mine level doubles wood";
}

}  // namespace
