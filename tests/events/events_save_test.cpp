// The events, the level list and the progress survive a save and a restart.
#include "battle/units_manager.h"
#include "core/game_manager.h"
#include "events/event_generator.h"
#include "events/event_manager.h"
#include "events/level_generator.h"
#include "persistence/pipeline_fixture.h"

namespace {

using EventsSaveTest = PipelineTest;

TEST_F(EventsSaveTest, EventsLevelsAndProgressAreKept) {
    engine->LoadScene("MainScene");
    Advance(1.0);
    ASSERT_TRUE(Logic()->hasLoaded);
    auto* gm = GameManager::Instance();
    gm->timeMove = 0;
    UnitsManager::Instance()->lastCompletedLvl = 9;
    auto* eg = EventGenerator::Instance();
    eg->isEnable = true;
    auto ev = std::make_shared<Event>();
    ev->time = gm->mainGameTime;
    ev->time.AddSeconds(5000);
    ev->power = 16;
    ev->delayed = true;
    ev->stack = {{1, 11}, {2}, {3, 3}, {40}};
    EventManager::Instance()->listOfEvents = {ev};
    eg->attackEventTime = ev->time;
    LevelGenerator::Instance()->DailyRebuild();
    ASSERT_TRUE(SaveNow());
    GameState saved = ReadSave("save.txt");
    ASSERT_TRUE(saved.levels);
    EXPECT_EQ(saved.levels->size(), 120u);
    EXPECT_EQ((*saved.levels)[5]->power, 7);
    EXPECT_EQ(saved.lastCompletedLvl, 9);

    TearDownKeepingData();
    StartAndTap();
    Advance(1.0);
    ASSERT_EQ(Logic()->loadedFrom, "save.txt");
    auto& events = EventManager::Instance()->listOfEvents;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->stack, ev->stack);
    EXPECT_EQ(events[0]->power, 16);
    EXPECT_TRUE(events[0]->delayed);
    EXPECT_EQ(events[0]->type, Threat::ThreatType::EVENT);
    EXPECT_EQ(UnitsManager::Instance()->lastCompletedLvl, 9);
    EXPECT_TRUE(EventGenerator::Instance()->isEnable);
    EXPECT_EQ(EventGenerator::Instance()->attackEventTime, ev->time);
    // Saved the same day, so kept as saved: the won levels at half power.
    auto& levels = LevelGenerator::Instance()->levels;
    ASSERT_EQ(levels.size(), 120u);
    EXPECT_EQ(levels[5]->power, 7);
    EXPECT_EQ(levels[5]->essenceCount, 0);
    EXPECT_EQ(levels[10]->essenceCount, 5);
}

// An older save, from before the colony had levels, holds the record's blank 0: no level is won.
TEST_F(EventsSaveTest, ASaveWithoutLevelsHasWonNone) {
    struct Case {
        bool withLevels;
        int expected;
    } cases[] = {{false, -1}, {true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withLevels);
        TearDownKeepingData();
        GameState s;
        s.timeOfSave = engine->Clock().Now().ToGeneralText();
        s.lastCompletedLvl = 0;
        if (c.withLevels) s.levels = std::vector<std::shared_ptr<Attack>>{std::make_shared<Attack>()};
        WriteLog({"save.txt"});
        WriteSave("save.txt", s);
        StartAndTap();
        Advance(1.0);
        ASSERT_EQ(Logic()->loadedFrom, "save.txt");
        EXPECT_EQ(UnitsManager::Instance()->lastCompletedLvl, c.expected);
    }
}

// A fight left early is charged once: the save after it no longer carries the damage.
TEST_F(EventsSaveTest, AFightLeftEarlyIsChargedOnce) {
    GameState s;
    s.timeOfSave = engine->Clock().Now().ToGeneralText();
    s.health = 5;
    s.gameTime = GameTime(0, 0, 13, 1);
    s.takenDamage = 3;
    s.attackInd = -1;
    s.leaveEventTime = GameTime(0, 50, 12, 1);
    EventState left;
    left.time = s.leaveEventTime;
    left.enemies = {{0}};
    left.type = Threat::ThreatType::EVENT;
    s.events.push_back(left);
    WriteLog({"save.txt"});
    WriteSave("save.txt", s);
    StartAndTap();
    Advance(1.0);
    ASSERT_EQ(Logic()->loadedFrom, "save.txt");
    EXPECT_EQ(GameManager::Instance()->health, 2);
    EXPECT_TRUE(EventManager::Instance()->failShown);
    for (const auto& ev : EventManager::Instance()->listOfEvents) EXPECT_NE(ev->time, s.leaveEventTime);
    ASSERT_TRUE(SaveNow());
    GameState after = ReadSave("save.txt");
    EXPECT_EQ(after.takenDamage, 0);
    EXPECT_EQ(after.attackInd, -1);
    EXPECT_EQ(after.health, 2);
}

}  // namespace
