// The events, the level list and the progress survive a save and a restart.
#include "battle/attack_translator.h"
#include "battle/units_manager.h"
#include "core/game_manager.h"
#include "events/event_generator.h"
#include "events/event_manager.h"
#include "events/level_generator.h"
#include "economy/resourses_manager.h"
#include "persistence/pipeline_fixture.h"
#include "quests/reward.h"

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
    // Rebuilt from the progress at the start: the won levels at half power.
    auto& levels = LevelGenerator::Instance()->levels;
    ASSERT_EQ(levels.size(), 120u);
    EXPECT_EQ(levels[5]->power, 7);
    EXPECT_EQ(levels[5]->essenceCount, 0);
    EXPECT_EQ(levels[10]->essenceCount, 5);
}

// A carrier back from a battle, as the battle screen leaves it; it outlasts the change of screen.
AttackTranslator* Returned(std::shared_ptr<Threat> threat, bool won, int exp, int damage) {
    auto* carrier = engine::E().ActiveScene()->Add<AttackTranslator>();
    carrier->threat = std::move(threat);
    carrier->isBack = true;
    carrier->isWin = won;
    carrier->expGained = exp;
    carrier->takenDamage = damage;
    return carrier;
}

// Home from a camp, the result is on the disk with no save of anyone's asking: a kill right
// after the way home keeps it. (It used to wait for the 60 s timer: -1, 0 essence, 0 experience.)
TEST_F(EventsSaveTest, ACampResultIsOnTheDiskOnceApplied) {
    struct Case {
        bool won;
        int lastLvl, essence, exp, health, stone;
    } cases[] = {{true, 0, 5, 30, 5, 7}, {false, -1, 0, 15, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        TearDownKeepingData();
        std::filesystem::remove(File("save.txt"));
        std::filesystem::remove(File("reserveSave.txt"));
        engine->LoadScene("MainScene");
        Advance(1.0);
        ASSERT_EQ(Logic()->loadedFrom, "new game");
        ASSERT_TRUE(SaveNow());
        int stone = ReadSave("save.txt").resoures[1];
        auto camp = std::make_shared<Attack>(*LevelGenerator::Instance()->levels[0]);
        camp->ind = 0;
        camp->reward = std::make_shared<ResourseReward>(std::vector<int>{0, 7, 0, 0, 0, 0, 0, 0, 0, 0}, "");
        Returned(camp, c.won, 30, 2);
        engine->LoadScene("MainScene");
        Advance(1.0);
        ASSERT_EQ(Logic()->loadedFrom, "save.txt");
        ASSERT_TRUE(EventManager::Instance()->started);
        Logic()->FinishWrites();
        GameState saved = ReadSave("save.txt");
        EXPECT_EQ(saved.lastCompletedLvl, c.lastLvl);
        ASSERT_GT(saved.resoures.size(), 10u);
        EXPECT_EQ(saved.resoures[10], c.essence);
        EXPECT_EQ(saved.colonyExp, c.exp);
        EXPECT_EQ(saved.health, c.health);
        EXPECT_EQ(saved.resoures[1] - stone, c.stone);
    }
}

// An event's essence is not in the save: one of the generator's pays its 2 after a restart
// and after a trip to the level map as before (it used to pay 0); a surprise attack pays none.
TEST_F(EventsSaveTest, AnEventKeepsItsEssenceAcrossARestartAndATrip) {
    for (bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "restart" : "trip");
        TearDownKeepingData();
        std::filesystem::remove(File("save.txt"));
        std::filesystem::remove(File("reserveSave.txt"));
        engine->LoadScene("MainScene");
        Advance(1.0);
        GameManager::Instance()->timeMove = 0;
        auto generated = EventGenerator::Instance()->GenerateEvent();
        ASSERT_EQ(generated->essenceCount, 2);
        auto sudden = std::make_shared<Event>(*generated);
        sudden->type = Threat::ThreatType::SUDDEN;
        sudden->essenceCount = 0;
        sudden->time.AddSeconds(300);
        EventManager::Instance()->listOfEvents.push_back(sudden);
        if (restart) {
            ASSERT_TRUE(SaveNow());
            TearDownKeepingData();
            StartAndTap();
        } else {
            Logic()->LeaveMainScene("OtherScene", false);
            Advance(0.5);
            ASSERT_EQ(engine->ActiveSceneName(), "OtherScene");
            engine->LoadScene("MainScene");
        }
        Advance(1.0);
        GameManager::Instance()->timeMove = 0;
        auto& events = EventManager::Instance()->listOfEvents;
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]->essenceCount, 2);
        EXPECT_EQ(events[1]->essenceCount, 0);
        // Fought now, won or lost, it pays them.
        int essence = ResoursesManager::Instance()->resoursesCount[10];
        auto fought = events[0];
        EventManager::Instance()->OnResultManualBattle(Returned(fought, false, 10, 0)->threat);
        EXPECT_EQ(ResoursesManager::Instance()->resoursesCount[10] - essence, 2);
    }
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
