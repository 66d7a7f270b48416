// How much time an absence earns: the save's time, the latest moment the colony has
// seen, and a device clock that is set back and forth.
#include <gmock/gmock.h>

#include "core/game_manager.h"
#include "pipeline_fixture.h"

namespace {

class TimeAwayTest : public PipelineTest {
protected:
    engine::VirtualWallClock& WallClock() { return dynamic_cast<engine::VirtualWallClock&>(engine->Clock()); }
    GameManager* Gm() { return GameManager::Instance(); }
    // A new run of the program on the same data folder; its clock starts where every run's does.
    void Restart() { TearDownKeepingData(); }
};

TEST_F(TimeAwayTest, SaveTimesTheGameCannotReadCostNoColony) {
    const engine::DateTime now = engine->Clock().Now();
    struct Case {
        const char* name;
        std::string timeOfSave;
        int passed;
    };
    const Case cases[] = {
        {"90 s ago", now.AddSeconds(-90).ToGeneralText(), 90},
        {"empty", "", 0},
        {"ISO form", "2025-12-31T12:00:00", 0},
        {"month first, with AM/PM", "12/31/2025 12:00:00 PM", 0},
        {"month first", "12/31/2025 12:00:00", 0},
        {"no such day", "31.02.2025 12:00:00", 0},
        {"trailing text", now.AddSeconds(-90).ToGeneralText() + " UTC", 0},
        {"words", "yesterday", 0},
        {"in the future", now.AddSeconds(3600).ToGeneralText(), 0},
        // Gaps no int holds: the capped day, not an undefined conversion.
        {"1900", "01.01.1900 00:00:00", 86400},
        {"year 1", "01.01.0001 00:00:00", 86400},
        // Within an int: the whole gap is credited, the clock still catches up one day.
        {"1990", "01.01.1990 00:00:00", 1136116800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameState s;
        s.timeOfSave = c.timeOfSave;
        s.coinCount = 12;
        s.gameTime = GameTime(0, 0, 12, 3);
        WriteSave("save.txt", s);
        engine->LoadScene("MainScene");
        Advance(0.2);
        ASSERT_TRUE(Logic()->hasLoaded);
        EXPECT_EQ(Logic()->loadedFrom, "save.txt") << "the colony is kept";
        EXPECT_EQ(Aside("save.txt"), "");
        EXPECT_EQ(Gm()->coinCount, 12);
        // The clock's catch-up takes the seconds as a float: 128 s apart at a billion.
        EXPECT_NEAR(Gm()->timePassedTrue, c.passed, 128);
        EXPECT_EQ(Gm()->timePassed, std::min(c.passed, 86400));
    }
}

TEST_F(TimeAwayTest, SettingTheClockBackAndRightAgainCreditsOnlyTheRealTime) {
    StartAndTap();  // a new colony at 2026-01-01 12:00
    ASSERT_TRUE(SaveNow());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // The player sets the device a day back, plays a little and the colony saves.
        Restart();
        WallClock().Advance(-86400.0 * round);
        StartAndTap();
        EXPECT_EQ(Gm()->timePassedTrue, 0) << "a save from the future earns nothing";
        Advance(5);
        ASSERT_TRUE(SaveNow());
        EXPECT_EQ(ReadSave("save.txt").timeOfSave, engine->Clock().Now().ToGeneralText());
    }
    // Back to the right time, five minutes after the first save.
    Restart();
    WallClock().Advance(300);
    StartAndTap();
    ASSERT_EQ(Logic()->loadedFrom, "save.txt");
    EXPECT_NEAR(Gm()->timePassedTrue, 300, 2) << "not a day, and not two";
}

TEST_F(TimeAwayTest, TheSameInTheBackgroundWithoutARestart) {
    StartAndTap();
    Advance(10);
    engine->SetPaused(true);
    WallClock().Advance(-86400);  // set back while away
    engine->SetPaused(false);
    EXPECT_EQ(Gm()->timePassedTrue, 0);
    Advance(5);
    engine->SetPaused(true);
    WallClock().Advance(86400 + 100);  // and right again while away once more
    engine->SetPaused(false);
    EXPECT_NEAR(Gm()->timePassedTrue, 105, 1) << "the day is not paid a second time";
}

TEST_F(TimeAwayTest, TheLatestMomentSeenSurvivesTheFileAndLeavesOlderFilesAlone) {
    StartAndTap();
    Advance(1);
    ASSERT_TRUE(SaveNow());
    GameState saved = ReadSave("save.txt");
    ASSERT_TRUE(saved.latestSeenTime.has_value());
    EXPECT_NEAR(saved.latestSeenTime->ToUniversalMs(), engine->Clock().Now().ToUniversalMs(), 100);
    // Round trip of the element.
    GameState again;
    std::string error;
    ASSERT_TRUE(GameStateFile::Read(ToXml(saved), again, error)) << error;
    EXPECT_EQ(again.latestSeenTime, saved.latestSeenTime);
    // A fresh record has none and writes none, as an older file.
    EXPECT_EQ(ToXml(GameState{}).find("latestSeenTime"), std::string::npos);
    // A text that is no date is refused by name.
    std::string xml = ToXml(saved);
    size_t at = xml.find("<latestSeenTime>");
    ASSERT_NE(at, std::string::npos);
    xml.replace(at, xml.find("</latestSeenTime>") - at, "<latestSeenTime>soon");
    EXPECT_FALSE(GameStateFile::Read(xml, again, error));
    EXPECT_NE(error.find("latestSeenTime"), std::string::npos) << error;
}

TEST(SecondsAway, TheLaterOfTheSaveAndTheLatestSeenCounts) {
    const engine::DateTime now = engine::DateTime::FromUnixMs(1767268800000LL, engine::DateTime::Kind::Local, 180);
    const std::string saved = now.AddSeconds(-600).ToGeneralText();
    engine::DateTime seen;
    EXPECT_EQ(GameManager::SecondsAway(saved, std::nullopt, now, seen), 600);
    EXPECT_EQ(seen.ToUniversalMs(), now.ToUniversalMs());
    // Seen later than the save (the clock was set back since): only the time beyond it.
    EXPECT_EQ(GameManager::SecondsAway(saved, now.AddSeconds(-100), now, seen), 100);
    // Seen after now: nothing, and the latest moment stays where it was.
    EXPECT_EQ(GameManager::SecondsAway(saved, now.AddSeconds(500), now, seen), 0);
    EXPECT_EQ(seen.ToUniversalMs(), now.AddSeconds(500).ToUniversalMs());
    // A save time in another form, with the moment seen kept in the file: it still counts.
    EXPECT_EQ(GameManager::SecondsAway("2026-01-01 12:00", now.AddSeconds(-40), now, seen), 40);
}

}  // namespace
