/*
 * Checks the game manager's rules for the clock, time away, colony level, maximum health and
 * one-time rewards on the colony scene. Time away enters either by StartFromLoadedData, as after a
 * load, or by Away, as after a stay in the background. In both cases the clock moves on, while
 * timePassedTrue keeps the real length of the absence. Level and health live in ColonyModel, so
 * the tests change them there and read the result from the manager.
 */
#include <gtest/gtest.h>

#include "core/colony_threats.h"
#include "core/threat.h"
#include "economy/colony_fixture.h"

namespace {

using GameManagerTest = ColonyTest;

TEST_F(GameManagerTest, ANewGameStartsOnDayOneAtNoonWithFiveHealth) {
    Open("Rules");
    EXPECT_TRUE(Gm()->ready);
    EXPECT_EQ(Gm()->health, 5);
    EXPECT_EQ(Gm()->maxHealth, 5);
    EXPECT_EQ(Gm()->mainGameTime.Day(), 1);
    EXPECT_EQ(Gm()->mainGameTime.Hour(), 12);
}

TEST_F(GameManagerTest, ClockCatchesUpWithTheTimeAwayUpToADay) {
    Open("Rules");
    // Three days away move the clock by one day, 86400 s, and a shorter absence counts in full.
    // timePassedTrue is not capped and must still show all three days.
    struct Case {
        int away;
        int advanced;
    } cases[] = {{10 * 3600, 36000}, {3 * 86400, 86400}, {86400, 86400}, {59, 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        int before = Gm()->mainGameTime.GetSeconds();
        Gm()->StartFromLoadedData(static_cast<float>(c.away));
        EXPECT_EQ(Gm()->mainGameTime.GetSeconds() - before, c.advanced);
        EXPECT_EQ(Gm()->timePassedTrue, c.away);
    }
}

TEST_F(GameManagerTest, BackgroundAdvancesTheClockByTheWholeSecondsAway) {
    Open("Rules");
    int before = Gm()->mainGameTime.GetSeconds();
    Away(10 * 3600);
    // The two frames around the absence may add one ordinary clock step.
    EXPECT_NEAR(Gm()->mainGameTime.GetSeconds() - before, 36000, 1);
    EXPECT_EQ(Gm()->timePassedTrue, 36000);
}

TEST_F(GameManagerTest, ClockStepsOncePerSecondOfGameTime) {
    Open("Rules");
    int before = Gm()->mainGameTime.GetSeconds();
    Advance(10);
    EXPECT_NEAR(Gm()->mainGameTime.GetSeconds() - before, 10, 1);
    // At time scale 2 the same ten seconds move the clock by about twenty. The margin of 1 allows
    // for a step that falls on either side of the reading; after StopTime no margin is needed.
    engine->SetTimeScale(2);
    before = Gm()->mainGameTime.GetSeconds();
    Advance(10);
    EXPECT_NEAR(Gm()->mainGameTime.GetSeconds() - before, 20, 1);
    Gm()->StopTime();
    before = Gm()->mainGameTime.GetSeconds();
    Advance(10);
    EXPECT_EQ(Gm()->mainGameTime.GetSeconds(), before);
}

// One pending event, as the event manager answers the game manager.
struct OneEvent : engine::Behaviour, IColonyEvents {
    // The event is held here and handed out by pointer, so the delayed mark that the game manager
    // sets is seen on this same object.
    Event event;
    Event* GetClosestEvent() override { return &event; }
};

// The event lies 1000 s ahead and 2000 s are to be caught up. The first call stops at 880, which
// is 120 s before the event, and marks it delayed. The second call goes on to the event's own
// time, 1000 s in all, and not past it.
TEST_F(GameManagerTest, CatchUpStopsBeforeAPendingEvent) {
    Open("Rules");
    auto* events = engine->ActiveScene()->Add<OneEvent>();
    events->event.time = Gm()->mainGameTime;
    events->event.time.AddSeconds(1000);
    int start = Gm()->mainGameTime.GetSeconds();
    Gm()->StartFromLoadedData(2000);
    EXPECT_EQ(Gm()->mainGameTime.GetSeconds() - start, 880);
    EXPECT_TRUE(events->event.delayed);
    Gm()->StartFromLoadedData(2000);
    EXPECT_EQ(Gm()->mainGameTime.GetSeconds() - start, 1000);
}

TEST_F(GameManagerTest, ColonyLevelRisesOnTheGrantOneStepAFrameAndStopsAtTwentyFive) {
    Open("Rules");
    // The first level costs 100 and the second 250: 360 - 100 = 260, then 260 - 250 = 10. The 10
    // left do not pay for a third, so a further second of play changes nothing.
    ColonyModel::Instance().SetExp(100 + 250 + 10);
    EXPECT_EQ(Gm()->colonyLvl, 1) << "the grant itself takes the first step";
    EXPECT_EQ(Gm()->colonyExp, 260);
    Frame();
    EXPECT_EQ(Gm()->colonyLvl, 2) << "the surplus takes the next on the next frame";
    EXPECT_EQ(Gm()->colonyExp, 10);
    Advance(1);
    EXPECT_EQ(Gm()->colonyLvl, 2);
    ColonyModel::Instance().SetLvl(24);
    // The step from 24 to 25 costs 72000, which leaves 5. At 25 even 999999 experience brings no
    // further level.
    ColonyModel::Instance().SetExp(72005);
    Frame();
    EXPECT_EQ(Gm()->colonyLvl, 25);
    EXPECT_EQ(Gm()->colonyExp, 5);
    ColonyModel::Instance().SetExp(999999);
    Frame();
    EXPECT_EQ(Gm()->colonyLvl, 25);
    // The new caps reach the buildings.
    Advance(1.5);
    EXPECT_EQ(B(BuildingsManager::TRAINING_GROUND).maxLvl, 6);
    EXPECT_EQ(B(BuildingsManager::WAREHOUSE).maxLvl, 0);
}

// The maxima tested here fit 5 plus 10 for each started pair of hideout levels: levels 1 and 2
// both give 15, level 8 gives 45 and level 10 gives 55.
TEST_F(GameManagerTest, MaximumHealthFollowsTheHideoutAndHealthKeepsItsShare) {
    EXPECT_EQ(BuildingsManager::MaxHealthForHideout(0), 5);
    EXPECT_EQ(BuildingsManager::MaxHealthForHideout(1), 15);
    EXPECT_EQ(BuildingsManager::MaxHealthForHideout(2), 15);
    EXPECT_EQ(BuildingsManager::MaxHealthForHideout(12), 65);
    // Without the buildings the game manager takes the maximum of no hideout.
    EXPECT_EQ(GameManager::kNoHideoutMaxHealth, BuildingsManager::MaxHealthForHideout(0));
    Open("Rules");
    ASSERT_TRUE(ColonyModel::Instance().SetBuildLvl(BuildingsManager::HIDEOUT, 8));
    EXPECT_EQ(Gm()->maxHealth, 45) << "on the level's change, with no frame between";
    EXPECT_EQ(Gm()->health, 45) << "5 of 5 is 45 of 45";
    ColonyModel::Instance().SetHealth(30);
    ASSERT_TRUE(ColonyModel::Instance().SetBuildLvl(BuildingsManager::HIDEOUT, 10));
    EXPECT_EQ(Gm()->maxHealth, 55);
    EXPECT_EQ(Gm()->health, 36);  // 30 of 45 is 36 of 55, truncated
    EXPECT_FALSE(ColonyModel::Instance().SetBuildLvl(BuildingsManager::HIDEOUT, 11)) << "above the top level";
    EXPECT_EQ(Gm()->maxHealth, 55);
}

TEST_F(GameManagerTest, EachColonyKeepsItsOwnHealthScale) {
    // A colony left behind (a screen, an engine) must not set the share of the next one.
    GameManager earlier, next;
    // Stands for a colony that was played before. If this scale were shared between managers, next
    // would start with 65 and not with 0.
    earlier.maxHealthTemp = 65;
    ColonyModel::Instance().SetHealth(10);
    EXPECT_EQ(next.maxHealthTemp, 0);
    // The model holds 10 health but next has no scale yet, so the share must come out as 0 and not
    // as a division by zero.
    EXPECT_FLOAT_EQ(next.GetFloathHealth(), 0.f);
}

TEST_F(GameManagerTest, StarterPackSetsTheResourcesAndEndsTheNewGame) {
    Open("Rules");
    Gm()->GetBetaReward();
    const int pack[10] = {1000, 1000, 650, 200, 800, 400, 400, 200, 200, 250};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Res()->resoursesCount[i], pack[i]);
    EXPECT_FALSE(Gm()->isNewGame);
    // The pack changes the counters and the new-game mark but leaves health as it was.
    EXPECT_EQ(Gm()->health, 5);
}

TEST_F(GameManagerTest, SocialRewardPaysOnce) {
    Open("Rules");
    Gm()->OnVkBtClick();
    Gm()->OnVkBtClick();
    // Two clicks pay 50 and not 100, because vkReward records that the reward has been given.
    EXPECT_EQ(Gm()->coinCount, 50);
    EXPECT_TRUE(Gm()->vkReward);
}

}  // namespace
