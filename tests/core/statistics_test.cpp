// The play time and the colony's age: counted a real second at a time while the colony screen runs
// in the foreground (not in the background, not on the level map, not faster at double speed),
// carried in the save as `statistic` (an older save without it starts at zero), shown by the panel
// the main menu opens.
#include <gtest/gtest.h>

#include "app/player_tap.h"
#include "battle/units_manager.h"
#include "core/misc_func.h"
#include "core/statistics_logic.h"
#include "core/threat.h"
#include "economy/colony_fixture.h"
#include "persistence/pipeline_fixture.h"

namespace {

class StatisticsTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        RegisterLevelScene(*engine);
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        ASSERT_NE(Stats(), nullptr);
    }
    StatisticsLogic* Stats() { return StatisticsLogic::Instance(); }
    int Played() { return Stats()->statistic.gameTime; }
    ::testing::AssertionResult Tap(const std::string& path) { return player::Tap(*engine, path); }
};

TEST_F(StatisticsTest, PlayTimeCountsRealSecondsInTheForegroundOnly) {
    struct Case {
        const char* name;
        float timeScale;
    } cases[] = {{"normal speed", 1}, {"the speed-up", 2}, {"the clock stopped by an event", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->SetTimeScale(c.timeScale);
        const int before = Played();
        Advance(10);
        EXPECT_EQ(Played() - before, 10);
    }
    engine->SetTimeScale(1);
    const int before = Played();
    Away(3600);
    EXPECT_EQ(Played(), before) << "an hour in the background";
    Advance(3);
    EXPECT_EQ(Played(), before + 3) << "and the count goes on on coming back";
}

TEST_F(StatisticsTest, TimeOnTheLevelMapDoesNotCount) {
    UnitsManager* units = UnitsManager::Instance();
    units->levels.assign(200, nullptr);
    for (int i = 0; i < 20; ++i) {
        auto a = std::make_shared<Attack>();
        a->power = 14 + i;
        a->stack = {{0, 1}, {10}};
        units->levels[static_cast<size_t>(i)] = a;
    }
    Stats()->statistic = {500, 77};
    ASSERT_TRUE(Tap("MainScene/nav/attackBt"));
    Advance(0.5);
    ASSERT_EQ(engine->ActiveSceneName(), "LevelScene");
    Advance(600);
    ASSERT_TRUE(Tap("LevelScene/page/footer/buttons/backBt"));
    Advance(2);
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    ASSERT_NE(Stats(), nullptr);
    // What the colony's own frames counted on the way out and back, and nothing of the map's ten minutes.
    EXPECT_GE(Played(), 500);
    EXPECT_LE(Played(), 503);
    EXPECT_EQ(Stats()->statistic.overallTime, 77);
}

// The main menu's button opens the panel: the time played and the age from the founding, as
// clock texts kept current while it is open; close puts it away.
TEST_F(StatisticsTest, ThePanelShowsPlayTimeAndTheColonysAge) {
    Gm()->startTime = engine->Clock().Now().AddSeconds(-(2 * 86400 + 3 * 3600 + 4 * 60 + 5)).ToGeneralText();
    Stats()->statistic.gameTime = 3725;
    ASSERT_TRUE(Tap("MainScene/nav/menuBt"));
    ASSERT_TRUE(Tap("Overlay/modals/mainMenu/window/statsBt"));
    Frame();
    const std::string panel = "Overlay/modals/statsPanel/window/";
    auto text = [&](const std::string& path) { return dynamic_cast<engine::Text*>(engine->FindWidget(panel + path)); };
    ASSERT_NE(text("gameTime/value"), nullptr);
    EXPECT_EQ(engine->FindWidget("Overlay/modals/mainMenu"), nullptr) << "the menu made way";
    EXPECT_EQ(text("gameTime/value")->text, MiscFunc::TimeToString(Played()));
    EXPECT_EQ(text("overallTime/value")->text, MiscFunc::TimeToString(2 * 86400 + 3 * 3600 + 4 * 60 + 5));
    Advance(60);
    EXPECT_EQ(text("gameTime/value")->text, MiscFunc::TimeToString(3725 + 60));
    EXPECT_EQ(text("overallTime/value")->text, MiscFunc::TimeToString(2 * 86400 + 3 * 3600 + 5 * 60 + 5));
    ASSERT_TRUE(Tap(panel + "close"));
    Frame();
    EXPECT_FALSE(Stats()->panelShown);
    EXPECT_EQ(engine->Modals().Count(), 0u);
    // A colony with no start time it can read shows no age.
    Gm()->startTime = "";
    EXPECT_FALSE(Stats()->ColonyAge().has_value());
}

class StatisticsSaveTest : public PipelineTest {};

// The statistic goes into every save and comes back with it; a save made before the play time was
// counted starts it at zero, and writes it from then on.
TEST_F(StatisticsSaveTest, TheStatisticTravelsInTheSaveAndAnOlderSaveStartsAtZero) {
    struct Case {
        const char* name;
        bool saved;
        int gameTime, overallTime;
    } cases[] = {{"a save with its play time", true, 3600, 7200}, {"a save from before it was counted", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameState s = WithCoins(5);
        if (c.saved) {
            s.statistic = std::make_shared<Statistic>();
            s.statistic->gameTime = c.gameTime;
            s.statistic->overallTime = c.overallTime;
        }
        WriteSave("save.txt", s);
        WriteLog({"save.txt"});
        StartAndTap();
        ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
        StatisticsLogic* stats = StatisticsLogic::Instance();
        ASSERT_NE(stats, nullptr);
        EXPECT_LE(stats->statistic.gameTime - c.gameTime, 1);
        EXPECT_EQ(stats->statistic.overallTime, c.overallTime);
        Advance(10);
        const int played = stats->statistic.gameTime;
        EXPECT_GE(played, c.gameTime + 10);
        ASSERT_TRUE(SaveNow());
        GameState back = ReadSave("save.txt");
        ASSERT_NE(back.statistic, nullptr);
        EXPECT_EQ(back.statistic->gameTime, played);
        EXPECT_EQ(back.statistic->overallTime, c.overallTime);
    }
}

}  // namespace
