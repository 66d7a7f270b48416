// How much time an absence earns: the save's time, the latest moment the colony has
// seen, and a device clock that is set back and forth.
#include <gmock/gmock.h>

#include "core/game_manager.h"
#include "economy/works_taps.h"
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
    // Back to the right time, five minutes after the first save. The colony lived about 12 s
    // of it meanwhile (two runs of a title tap and five seconds), which are not paid again.
    Restart();
    WallClock().Advance(300);
    StartAndTap();
    ASSERT_EQ(Logic()->loadedFrom, "save.txt");
    EXPECT_NEAR(Gm()->timePassedTrue, 300 - 12, 2) << "not a day, and not two";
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
    EXPECT_NEAR(Gm()->timePassedTrue, 100, 1) << "neither the day nor the 5 s played are paid a second time";
}

TEST_F(TimeAwayTest, AClockMovedOnWhileRunningAndPutRightInTheBackgroundCostsNoTimeAway) {
    StartAndTap();
    WorksGUIController* works = WorksGUIController::Instance();
    ASSERT_NE(works, nullptr);
    Advance(10);
    WallClock().Advance(7200);  // the device's clock jumps two hours ahead while the game runs
    Advance(5);
    works->workBoostCd = 10000;
    engine->SetPaused(true);
    WallClock().Advance(-7200 + 7220);  // put right, and 7,220 real seconds in the background
    engine->SetPaused(false);
    EXPECT_NEAR(Gm()->timePassedTrue, 7220, 1) << "not the 20 s beyond the jump";
    // Every time-based manager counts the same absence.
    EXPECT_NEAR(works->workBoostCd, 10000 - 7220, 1);
}

// Runs of the program on one data folder, each started with the wall clock at `clockAt`
// seconds past the first run's start, playing 5 s and saving; `jump` moves the wall clock
// while it plays. `credit` is the time away the run is paid (none for the first run).
struct Session {
    double clockAt;
    double credit;
    double jump = 0;
};
struct Story {
    const char* name;
    std::vector<Session> runs;
};

constexpr double kYear = 365 * 86400.0, kDay = 86400, kMonth = 30 * 86400.0;
// What a run lasts on the colony's own clock before its save: the title, its tap and 5 s.
constexpr double kRunLasts = 5.7;

TEST_F(TimeAwayTest, TimeAwayIsTheRealTimeAwayWhateverTheClockDid) {
    const Story stories[] = {
        {"a clock once set a year ahead, then set right",
         {{0, 0},
          {kYear, kYear - kRunLasts},  // paid as time away, as any clock moved on while closed
          {100, 0},                    // set right: behind what the colony saw, nothing is paid
          {100 + kRunLasts + kDay, kDay},
          {100 + 2 * kRunLasts + kDay + kMonth, kMonth},
          // Set a year ahead again: the year was paid once; only what lies beyond the colony's
          // reckoning (the year, the day, the month and the four runs it lived since) counts.
          {kYear + kDay + kMonth + 4 * kRunLasts + 300, 300}}},
        {"a jump of two hours while the game runs, and the clock put right",
         {{0, 0, 7200}, {kRunLasts + 7220, 7220}}},
        // Paid at the next start, as a clock moved on while the game is closed would be.
        {"a jump of two hours while the game runs, and the clock left so",
         {{0, 0, 7200}, {kRunLasts + 7200 + 7220, 7200 + 7220}}},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        TearDown();
        SetUp();
        for (size_t i = 0; i < story.runs.size(); ++i) {
            const Session& run = story.runs[i];
            SCOPED_TRACE("run " + std::to_string(i));
            if (i > 0) Restart();
            WallClock().Advance(run.clockAt);
            StartAndTap();
            ASSERT_EQ(Logic()->loadedFrom, i == 0 ? "new game" : "save.txt");
            // The save's time has whole seconds, and the catch-up takes a float (2 s apart at a year).
            if (i > 0) {
                EXPECT_NEAR(Gm()->timePassedTrue, run.credit, 3);
            }
            Advance(2);
            WallClock().Advance(run.jump);
            Advance(3);
            ASSERT_TRUE(SaveNow());
        }
    }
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

TEST(SecondsAway, FromTheReckoningOnceTheClockReachesItElseOnTheClocksOwnReading) {
    const engine::DateTime now = engine::DateTime::FromUnixMs(1767268800000LL, engine::DateTime::Kind::Local, 180);
    const std::string saved = now.AddSeconds(-600).ToGeneralText();  // the save's wall clock
    struct Case {
        const char* name;
        std::string timeOfSave;
        std::optional<double> seen;  // the save's reckoning, in seconds from now
        int away;
        double seenAfter;  // the reckoning after the load, in seconds from now
    };
    const Case cases[] = {
        {"an older file: the save's time alone", saved, std::nullopt, 600, 0},
        {"the clock ran ahead of the reckoning while the colony ran", saved, -100, 100, 0},
        // The clock was set back while the colony ran and still is: 600 s on its own reading,
        // and the reckoning keeps its lead of 1,100 s.
        {"the clock behind the reckoning", saved, 500, 600, 1100},
        {"the clock behind both", now.AddSeconds(60).ToGeneralText(), 500, 0, 500},
        {"a save time in another form, with the reckoning kept", "2026-01-01 12:00", -40, 40, 0},
        {"a save time in another form and no reckoning", "2026-01-01 12:00", std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::DateTime seen;
        std::optional<engine::DateTime> kept;
        if (c.seen) kept = now.AddSeconds(*c.seen);
        EXPECT_EQ(GameManager::SecondsAway(c.timeOfSave, kept, now, seen), c.away);
        EXPECT_NEAR((seen.ToUniversalMs() - now.ToUniversalMs()) / 1000.0, c.seenAfter, 1e-3);
    }
}

}  // namespace
