/*
 * Drives building upgrades from the click to the new level and checks price, time, refunds,
 * adverts and menu texts. A test puts its starting state into ColonyModel, calls the click
 * handlers on Logic(), lets game time run, and reads the outcome through B(), Bm(), Res() and
 * Gm(). An upgrade under way shows as the inBuild flag, the time left in buildTimes and an advert
 * button in adBts. The last test counts recalculations, to hold derived figures to the changes
 * they depend on.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "economy/colony_fixture.h"
#include "economy/colony_links.h"

namespace {

using ConstructionTest = ColonyTest;

constexpr int WORKSHOP = BuildingsManager::WORKSHOP;
constexpr int MINE = BuildingsManager::MINE;

// Fills the stocks and lifts each building's limit to 10, so that neither stops an upgrade by
// accident. A test of a shortage lowers the stock itself.
class ConstructionFixture : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        Open("Rules");
        SetMaterials({5000, 5000, 5000, 5000, 5000, 5000});
        for (Building& b : Bm()->buildings) b.maxLvl = 10;
        Frame();
    }
};

// The array is indexed by building: at colony level 1 entries 2 and 4 rise to 1 and the others
// stay 0.
TEST_F(ConstructionFixture, CapsFollowTheColonyLevel) {
    auto* colony = ColonyLvlManager::Instance();
    EXPECT_EQ(colony->GetMaxLvls(0), (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(colony->GetMaxLvls(1), (std::array<int, 6>{0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(colony->GetMaxLvls(2), (std::array<int, 6>{1, 0, 1, 1, 1, 1}));
    // The training ground stops at 6 and the warehouse never rises.
    EXPECT_EQ(colony->GetMaxLvls(25), (std::array<int, 6>{10, 0, 10, 10, 10, 6}));
}

// A point takes 5% off the table time and boost 2 a quarter: 540 * 0.9 = 486, 540 * 0.8 = 432, 540
// * 0.75 = 405. Points and boost are not combined here.
TEST_F(ConstructionFixture, BuildSpeedPointsAndBoostsShortenTheUpgrade) {
    struct Case {
        int points;
        int boost;  // index of a build boost to run, or -1
        int seconds;
    } cases[] = {{0, -1, 540}, {2, -1, 486}, {4, -1, 432}, {0, 2, 405}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Boosts()->Deliver({});
        if (c.boost >= 0) Boosts()->UseBoost(c.boost);
        ColonyLvlManager::Instance()->buildSpeedBonus = c.points;
        // buildSpeedBonus is written straight to its field, so the speed is recalculated here
        // before the click reads it.
        Bonus()->CalculateCraftAndBuildSpeed();
        ColonyModel::Instance().SetBuildLvl(WORKSHOP, 2);  // table time 540 s
        B(WORKSHOP).inBuild = false;
        Logic()->OnBuildClick(WORKSHOP);  // on the same frame: the build times follow their sources
        EXPECT_FLOAT_EQ(Bm()->buildTimes[WORKSHOP], static_cast<float>(c.seconds));
        Logic()->OnBuildCancelClick(WORKSHOP);
    }
}

TEST_F(ConstructionFixture, AnUpgradeRunsOnGameTimeAndCompletes) {
    ColonyModel::Instance().SetBuildLvl(MINE, 0);
    Frame();
    Logic()->OnBuildClick(MINE);
    EXPECT_TRUE(B(MINE).inBuild);
    EXPECT_EQ(Res()->resoursesCount[0], 5000 - 80);
    // The two steps close in on the end: at 98 s the level still stands, at 100.5 s it has risen.
    Advance(98);
    EXPECT_EQ(B(MINE).lvl, 0);
    Advance(2.5);
    EXPECT_EQ(B(MINE).lvl, 1);
    EXPECT_FALSE(B(MINE).inBuild);
    EXPECT_EQ(Bm()->GetBuildLvl(BuildingsManager::MINE), 1);
    EXPECT_FLOAT_EQ(Bm()->buildTimes[MINE], 0);
}

// Going from level 3 to 4 costs 600 and 200 of the first two materials and 8 coins, which turns 10
// into 2. The price is taken within the click, before a frame runs.
TEST_F(ConstructionFixture, InstantBuildCostsMaterialsAndCoinsAndEndsWithinTwoFrames) {
    ColonyModel::Instance().SetBuildLvl(WORKSHOP, 3);
    ColonyModel::Instance().SetCoins(10);
    Frame();
    Logic()->OnInstantBuildClick(WORKSHOP);
    EXPECT_EQ(Res()->resoursesCount[0], 5000 - 600);
    EXPECT_EQ(Res()->resoursesCount[1], 5000 - 200);
    EXPECT_EQ(Res()->resoursesCount[2], 5000);
    EXPECT_EQ(Gm()->coinCount, 2);
    Frame();
    Frame();
    EXPECT_EQ(B(WORKSHOP).lvl, 4);
    EXPECT_FALSE(B(WORKSHOP).inBuild);
}

TEST_F(ConstructionFixture, ShortMaterialsStartNothing) {
    // One short of the 80 that the mine's first level costs, which tests the edge of the
    // comparison.
    SetMaterials({79, 0, 0, 0, 0, 0});
    Logic()->OnBuildClick(MINE);
    Logic()->OnInstantBuildClick(MINE);
    EXPECT_FALSE(B(MINE).inBuild);
    EXPECT_EQ(Res()->resoursesCount[0], 79);
}

// Covers the first, a middle and the last upgrade below the limit of 10. Half a second runs before
// the cancel, so the refund has to be whole even for an upgrade already under way.
TEST_F(ConstructionFixture, CancellingRefundsExactlyThePrice) {
    for (int lvl : {0, 4, 9}) {
        SCOPED_TRACE(lvl);
        SetMaterials({5000, 5000, 5000, 5000, 5000, 5000});
        ColonyModel::Instance().SetBuildLvl(WORKSHOP, lvl);
        Frame();
        Logic()->OnBuildClick(WORKSHOP);
        ASSERT_TRUE(B(WORKSHOP).inBuild);
        Advance(0.5);
        Logic()->OnBuildCancelClick(WORKSHOP);
        EXPECT_FALSE(B(WORKSHOP).inBuild);
        EXPECT_EQ(B(WORKSHOP).lvl, lvl);
        for (int m = 0; m < 6; ++m) EXPECT_EQ(Res()->resoursesCount[m], 5000) << m;
        EXPECT_TRUE(Logic()->adBts.empty());
    }
    // Cancelling nothing pays nothing.
    Logic()->OnBuildCancelClick(WORKSHOP);
    EXPECT_EQ(Res()->resoursesCount[0], 5000);
}

// The buttons stand in the order of the clicks, b2 for the workshop and b4 for the mine. A table
// time of 540 s gives kind 0 and 1300 s kind 1, and the kind picks the number of dots.
TEST_F(ConstructionFixture, TwoBuildingsUpgradeSideBySide) {
    ColonyModel::Instance().SetBuildLvl(WORKSHOP, 2);  // 540 s
    ColonyModel::Instance().SetBuildLvl(MINE, 4);      // 1300 s
    Frame();
    Logic()->OnBuildClick(WORKSHOP);
    Logic()->OnBuildClick(MINE);
    ASSERT_EQ(Logic()->adBts.size(), 2u);
    EXPECT_EQ(Logic()->adBts[0]->id, "b2");
    EXPECT_EQ(Logic()->adBts[1]->id, "b4");
    EXPECT_EQ(Logic()->adBts[0]->dots.size(), static_cast<size_t>(Logic()->adBtDots[0]));
    EXPECT_EQ(Logic()->adBts[1]->dots.size(), static_cast<size_t>(Logic()->adBtDots[1]));
    // The advert adds a point to the mine's button alone and does not shorten the wait yet: after
    // 545 s about 755 of the 1300 s are left.
    Logic()->OnAdCompleted("b4");
    EXPECT_EQ(Logic()->adBts[0]->points, 0);
    EXPECT_EQ(Logic()->adBts[1]->points, 1);
    Advance(545);
    EXPECT_EQ(B(WORKSHOP).lvl, 3);
    EXPECT_TRUE(B(MINE).inBuild);
    EXPECT_NEAR(Bm()->buildTimes[MINE], 1300 - 545, 2);
    Advance(760);
    EXPECT_EQ(B(MINE).lvl, 5);
}

// One completed advert fills one dot. The number of dots is read from the button, so the test
// still holds when adBtDots changes.
TEST_F(ConstructionFixture, AdvertsFinishAnUpgradeOnceEveryDotIsGreen) {
    ColonyModel::Instance().SetBuildLvl(MINE, 9);  // 10000 s: the long kind
    Frame();
    Logic()->OnBuildClick(MINE);
    ASSERT_EQ(Logic()->adBts.size(), 1u);
    int dots = static_cast<int>(Logic()->adBts[0]->dots.size());
    EXPECT_EQ(dots, Logic()->adBtDots[2]);
    for (int i = 0; i < dots; ++i) Logic()->OnAdCompleted("b4");
    Advance(0.1);  // the last second left runs out on the ticker's next steps
    EXPECT_EQ(B(MINE).lvl, 10);
    EXPECT_TRUE(Logic()->adBts.empty());
}

// The kind is an index into adBtDots. Its limits lie between 540 and 1300 and between 1300 and
// 2000.
TEST_F(ConstructionFixture, AdvertButtonKindFollowsTheTableTime) {
    EXPECT_EQ(BuildingsLogic::AdButtonKind(540), 0);
    EXPECT_EQ(BuildingsLogic::AdButtonKind(1300), 1);
    EXPECT_EQ(BuildingsLogic::AdButtonKind(2000), 2);
    EXPECT_EQ(BuildingsLogic::AdButtonKind(10000), 2);
}

// Ten hours are 36000 s against 7200 s left, so the absence more than covers the rest of the
// upgrade.
TEST_F(ConstructionFixture, TimeAwayFinishesAnUpgradeInTheBackground) {
    ColonyModel::Instance().SetBuildLvl(MINE, 9);  // 10000 s
    Frame();
    Logic()->OnBuildClick(MINE);
    Advance(1);
    ColonyModel::Instance().SetBuildTime(MINE, 7200);  // two hours left
    Away(10 * 3600);
    Frame();
    EXPECT_EQ(B(MINE).lvl, 10);
}

// Uses ColonyTest itself, because ConstructionFixture opens the scene in SetUp, and here the saved
// state has to go in through Open's callback. The test runs no frame of its own: opening has to
// finish the upgrade.
TEST_F(ColonyTest, AnUpgradeWithTwoHoursLeftIsDoneWhenTheScreenOpensTenHoursLater) {
    // As the save's delivery leaves it: an upgrade under way and the time since the save.
    Open("Rules", [&] {
        ColonyModel::Instance().SetBuildLvl(MINE, 3);
        B(MINE).inBuild = true;
        ColonyModel::Instance().SetBuildTime(MINE, 7200);
        Gm()->timePassed = 10 * 3600;
    });
    EXPECT_EQ(B(MINE).lvl, 4);
    EXPECT_FALSE(B(MINE).inBuild);
}

TEST_F(ConstructionFixture, MenuShowsPriceBonusAndRequirement) {
    auto* menu = engine->ActiveScene()->Add<BuildMenu>();
    auto* colonyLvl = Gm();
    // Level 10 meets the fixture's limit, so the menu has to refuse the build although the
    // materials are in stock.
    ColonyModel::Instance().SetBuildLvl(WORKSHOP, 10);
    Frame();
    menu->CreateBuildMenu(B(WORKSHOP));
    EXPECT_TRUE(menu->shown);  // no view: the menu's state stands on its own
    EXPECT_TRUE(menu->maxed);
    EXPECT_EQ(menu->requirement, Loc("max_lvl"));
    EXPECT_FALSE(menu->canBuild);
    struct Case {
        int type, lvl;
        std::string bonusTail;
    } cases[] = {{BuildingsManager::HIDEOUT, 0, " +10"}, {BuildingsManager::HIDEOUT, 1, " +10"},
                 {WORKSHOP, 2, " 120%"},                 {BuildingsManager::WALL, 3, " +12"},
                 {BuildingsManager::TRAINING_GROUND, 6, ""}};
    for (const Case& c : cases) {
        ColonyModel::Instance().SetBuildLvl(static_cast<int>(c.type), c.lvl);
        std::string text = BuildMenu::BonusTextFor(B(c.type));
        EXPECT_EQ(text.substr(text.size() - c.bonusTail.size()), c.bonusTail) << text;
    }
    (void)colonyLvl;
}

}  // namespace

namespace {

// The upgrade from level 3 costs 8 coins, so 7 is one short. The materials would suffice but must
// stay untouched: both parts of the price are taken, or neither.
TEST_F(ConstructionFixture, InstantBuildWithoutCoinsDoesNothing) {
    ColonyModel::Instance().SetBuildLvl(WORKSHOP, 3);
    ColonyModel::Instance().SetCoins(7);
    Frame();
    Logic()->OnInstantBuildClick(WORKSHOP);
    EXPECT_FALSE(B(WORKSHOP).inBuild);
    EXPECT_EQ(Gm()->coinCount, 7);
    EXPECT_EQ(Res()->resoursesCount[0], 5000);
}

// Subtracting an absence of -3600 s would add an hour to the upgrade and the boost. Their times
// may stay or fall but not grow, and the game clock must not move.
TEST_F(ConstructionFixture, AClockSetBackNeitherRewindsNorLengthens) {
    ColonyModel::Instance().SetBuildLvl(MINE, 2);
    Frame();
    Logic()->OnBuildClick(MINE);
    float left = Bm()->buildTimes[MINE];
    Boosts()->UseBoost(0);
    float boostLeft = Boosts()->activeBoost[0].time;
    int clock = Gm()->mainGameTime.GetSeconds();
    Gm()->StartFromLoadedData(-3600);
    Logic()->StartFromLoadedData(-3600);
    Boosts()->ReduceTimeByIdle(-3600);
    EXPECT_EQ(Gm()->mainGameTime.GetSeconds(), clock);
    EXPECT_LE(Bm()->buildTimes[MINE], left);
    EXPECT_LE(Boosts()->activeBoost[0].time, boostLeft);
}

// A workshop whose list cannot be rebuilt.
class BrokenWorkshop : public engine::Behaviour, public IWorkshopCrafting {
public:
    void RebuildCraftList() override { throw std::runtime_error("craft list"); }
    void OnAdCompleted() override {}
    void OnCraftEnded() override {}
};

// The end of a workshop upgrade rebuilds the craft list, which throws here. The next frame reaches
// that end, and the error has to come out of Frame() itself.
TEST_F(ConstructionFixture, AFaultAtTheEndOfAnUpgradeIsNotSwallowed) {
    // A half-finished end (level raised, bonuses not refreshed) must not pass for a good frame.
    engine->ActiveScene()->Add<BrokenWorkshop>();
    ColonyModel::Instance().SetBuildLvl(WORKSHOP, 0);
    Logic()->OnBuildClick(WORKSHOP);
    ColonyModel::Instance().SetBuildTime(WORKSHOP, 0.5f);
    EXPECT_THROW(Frame(), std::runtime_error);
}

}  // namespace

namespace {

// The boost totals, the build-time reductions, the maximum health and the level-up check follow
// their sources instead of running every frame: idle frames run none of them, and each change
// runs what depends on it once, on the frame it happens.
TEST_F(ConstructionFixture, DerivedFiguresFollowTheirChangesInsteadOfEveryFrame) {
    struct Counts {
        int totals, bonusTimes, maxHealth, lvlUp;
    };
    auto counts = [&] {
        return Counts{Boosts()->totalsCalculations, Bm()->bonusTimeCalculations, Gm()->maxHealthFollows,
                      Gm()->lvlUpChecks};
    };
    // Compares differences between two snapshots, so whatever ran during setup does not matter.
    auto expectRuns = [&](const Counts& before, Counts runs, const char* what) {
        SCOPED_TRACE(what);
        Counts now = counts();
        EXPECT_EQ(now.totals - before.totals, runs.totals) << "boost totals";
        EXPECT_EQ(now.bonusTimes - before.bonusTimes, runs.bonusTimes) << "build-time reductions";
        EXPECT_EQ(now.maxHealth - before.maxHealth, runs.maxHealth) << "maximum health";
        EXPECT_EQ(now.lvlUp - before.lvlUp, runs.lvlUp) << "level-up checks";
    };
    Counts before = counts();
    Advance(10);  // 600 idle frames
    expectRuns(before, {0, 0, 0, 0}, "idle frames");

    before = counts();
    // No frame runs between the change and the check, so the recalculation has to happen inside
    // the call.
    ASSERT_TRUE(ColonyModel::Instance().SetBuildLvl(WORKSHOP, 2));  // table time 540 s
    expectRuns(before, {0, 1, 1, 0}, "a building level");
    EXPECT_EQ(B(WORKSHOP).lvl, 2) << "the record reads the model's level";
    EXPECT_EQ(B(WORKSHOP).bonusTime, 0);

    before = counts();
    ASSERT_TRUE(Boosts()->UseBoost(2));  // the build boost, -25%
    expectRuns(before, {1, 1, 0, 0}, "a boost started");
    // A quarter of the table time: 540 * 0.25 = 135 s.
    EXPECT_EQ(B(WORKSHOP).bonusTime, 135);

    before = counts();
    ASSERT_TRUE(ColonyModel::Instance().SetBuildLvl(BuildingsManager::HIDEOUT, 2));
    expectRuns(before, {0, 1, 1, 0}, "the hideout's level");
    EXPECT_EQ(Gm()->maxHealth, 15);

    before = counts();
    // The first 10 fall short of the level but still cost one check; these 90 complete it.
    ColonyModel::Instance().GrantExp(10);
    expectRuns(before, {0, 0, 0, 1}, "experience short of the level");
    ColonyModel::Instance().GrantExp(90);
    EXPECT_EQ(Gm()->colonyLvl, 1) << "the level comes with the grant that completes it";

    before = counts();
    Advance(10);
    expectRuns(before, {0, 0, 0, 0}, "idle frames again");

    before = counts();
    // Many frames pass in these 1801 s, yet the totals and the reductions may run just once, when
    // the boost ends.
    Advance(30 * 60 + 1);  // the boost runs out
    EXPECT_TRUE(Boosts()->activeBoost.empty());
    expectRuns(before, {1, 1, 0, 0}, "a boost ended");
    EXPECT_EQ(B(WORKSHOP).bonusTime, 0);
}

}  // namespace
