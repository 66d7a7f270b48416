/*
 * Runs the save and load pipeline end to end on a live engine. A test lays files in the data
 * folder, opens the title or the colony screen, lets frames run, then checks which source was
 * loaded, what reached CoinBox, and which files, notices and reports were left behind. Files and
 * table rows go in before the scene is loaded, because the load reads them. CoinBox::coins is
 * static and outlives an engine, so Install has to follow SetUp whenever a test starts a second
 * engine. For saving, Save starts the write and FinishWrites waits for it before a file is read
 * back.
 */
#include <gmock/gmock.h>

#include "persistence/error_report.h"
#include "persistence/saver.h"
#include "pipeline_fixture.h"
#include "platform/safe_json.h"
#include "platform/services/game_services.h"
#include "ui/settings_manager.h"

using ::testing::HasSubstr;

namespace {

// With an empty data folder the load still has to finish: hasLoaded turns true with a new game as
// the source, and the missing file is reported, not treated as fatal.
TEST_F(PipelineTest, NoLogAndNoSaveStartsANewGameAndReportsTheMissingFile) {
    StartAndTap();
    // A fatal assertion inside TapTitle ends only that helper, so the test checks for itself that
    // the colony screen was reached before it uses Logic().
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    ASSERT_NE(Logic(), nullptr);
    EXPECT_TRUE(Logic()->hasLoaded);
    EXPECT_EQ(Logic()->loadedFrom, "new game");
    // No database address is set in tests: the report is kept in the data folder.
    std::string reports = ReadText(File("errorReports.txt"));
    // Only the first six digits of the time are compared. With a ten-digit time that drops the
    // last four, so 1767268800 is matched as 176726 and the few seconds between the report and
    // this check rarely matter.
    EXPECT_THAT(reports, HasSubstr("Load_errors/" + std::to_string(engine->Clock().Now().UnixSeconds() - 0).substr(0, 6)));
    EXPECT_THAT(reports, HasSubstr(R"({"_errorMessage":"File not found","vers":")" COLONY_VERSION "\"}"));
    // Starting a new game must not write a reserve by itself.
    EXPECT_FALSE(Has("reserveSave.txt"));
}

TEST_F(PipelineTest, StartupCases) {
    // The five flags choose the files laid down before the start, and the last two fields are what
    // the load must end with. onlyReserveInLog counts only when log is set.
    struct Case {
        const char* name;
        bool log, onlyReserveInLog, save, corruptSave, reserve;
        const char* loadedFrom;
        int coins;
    };
    // The save holds 10 coins and the reserve 20, so the coins confirm the source that loadedFrom
    // names. In the last case there is no log and save.txt is damaged: the reserve must be found
    // on disk without an entry naming it, which gives 20.
    const Case cases[] = {
        {"good save", true, false, true, false, true, "save.txt", 10},
        {"log before the log existed", false, false, true, false, false, "save.txt", 10},
        {"log names only the reserve", true, true, false, false, true, "reserveSave.txt", 20},
        {"corrupt save with a reserve", true, false, true, true, true, "reserveSave.txt", 20},
        {"corrupt save without a reserve entry", false, false, true, true, true, "reserveSave.txt", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine. Install then adds the row to the new engine's table and
        // zeroes the coins, so a 10 left by the case before cannot pass for a loaded value.
        TearDown();
        SetUp();
        CoinBox::Install();
        if (c.log) {
            // The log has two entries here, both for the reserve, so its length alone does not
            // show that a normal save exists.
            if (c.onlyReserveInLog) WriteLog({"reserveSave.txt", "reserveSave.txt"});
            else WriteLog({"save.txt", "reserveSave.txt"});
        }
        if (c.save) WriteText(File("save.txt"), c.corruptSave ? "<GameState><health>oops" : ToXml(WithCoins(10)));
        if (c.reserve) WriteSave("reserveSave.txt", WithCoins(20));
        StartAndTap();
        ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
        ASSERT_TRUE(Logic()->hasLoaded);
        EXPECT_EQ(Logic()->loadedFrom, c.loadedFrom);
        EXPECT_EQ(CoinBox::coins, c.coins);
        if (c.corruptSave) {
            EXPECT_TRUE(!Aside("save.txt", ".bad").empty()) << "the damaged save is kept aside";
            EXPECT_EQ(ReadText(File(Aside("save.txt", ".bad"))), "<GameState><health>oops");
            EXPECT_FALSE(NoticeKey().empty()) << "the player is told";
        }
    }
}

// Each text must be refused without a crash or a hang, whether it is empty, not XML, nested 100000
// levels deep without a closing tag, badly encoded or just very large. The player then gets the
// reserve's 21 coins and a notice saying so.
TEST_F(PipelineTest, HostileSavesFallBackToTheReserveAndAreKept) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not xml", "PK\x03\x04 zip?"},
        {"deep", "<GameState>" + deep},
        {"invalid utf-8", "<GameState><timeOfSave>\xff\xfe</timeOfSave></GameState>"},
        {"20 MB", std::string(20u << 20, 'x')},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        CoinBox::Install();
        WriteLog({"save.txt", "reserveSave.txt"});
        WriteText(File("save.txt"), text);
        WriteSave("reserveSave.txt", WithCoins(21));
        StartAndTap();
        ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
        EXPECT_EQ(Logic()->loadedFrom, "reserveSave.txt");
        EXPECT_EQ(CoinBox::coins, 21);
        EXPECT_EQ(NoticeKey(), "save_unreadable_reserve");
        // The kept file must have the full length of the original, 20971520 bytes for the largest
        // case and 0 for the empty one.
        EXPECT_EQ(std::filesystem::file_size(File(Aside("save.txt", ".bad"))), text.size());
    }
}

// A tap that comes before loading is done is remembered in tapWaiting. The colony screen must then
// open by itself, as the test does not tap again.
TEST_F(PipelineTest, ATapWhileLoadingWaitsForTheCarrier) {
    WriteLog({"save.txt"});
    WriteSave("save.txt", WithCoins(5));
    CoinBox::Install();
    engine->LoadScene("StartScene");
    Frame();
    TapTitle();  // the texts and the save are not there yet
    auto* startup = engine->FindObjectOfType<StartupManager>();
    ASSERT_NE(startup, nullptr);
    EXPECT_FALSE(startup->loadFinished);
    EXPECT_TRUE(startup->tapWaiting);
    Advance(0.5);
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_EQ(Logic()->loadedFrom, "save.txt");
    EXPECT_EQ(CoinBox::coins, 5);
}

// Follows 60 saves one by one. Save only starts the write, so inSave is true until FinishWrites
// returns, and lastSaveOk is meaningful only after that.
TEST_F(PipelineTest, SavesWriteTheFileTheLogAndSometimesTheReserve) {
    CoinBox::Install();
    StartAndTap();
    ASSERT_TRUE(Logic()->hasLoaded);
    const int saves = 60;
    for (int i = 1; i <= saves; ++i) {
        CoinBox::coins = i;
        EXPECT_TRUE(Logic()->Save());
        EXPECT_TRUE(Logic()->inSave) << "the write goes on off the main thread";
        Logic()->FinishWrites();
        EXPECT_FALSE(Logic()->inSave);
        EXPECT_TRUE(Logic()->lastSaveOk);
    }
    EXPECT_EQ(ReadSave("save.txt").coinCount, saves);
    SaveLogJson log = SaveLogger::GetLog();
    int normal = 0, reserve = 0;
    for (const SaveLog& e : log.log) (e.path == "save.txt" ? normal : reserve)++;
    // Every save adds its own entry and none is dropped, so 60 saves give 60 entries for save.txt.
    // Any other path is counted as a reserve.
    EXPECT_EQ(normal, saves);
    // About two saves in five refresh the reserve.
    EXPECT_GT(reserve, saves / 5);
    // Two in five of 60 is 24. The bounds, more than 12 and fewer than 36, leave room for chance.
    EXPECT_LT(reserve, saves * 3 / 5);
    EXPECT_EQ(log.log.back().saveDate, engine->Clock().Now().ToGeneralText());
    // Compact JSON, entries in order, saveDate before path.
    std::string text = ReadText(File("savesLog.txt"));
    // rfind with position 0 looks only at the start of the text, so this means "begins with".
    EXPECT_EQ(text.rfind(R"({"log":[{"saveDate":")", 0), 0u);
    // The closing brackets tie this to the last entry, which must be the one for save.txt and not
    // a reserve's.
    EXPECT_THAT(text, HasSubstr(R"(","path":"save.txt"}]})"));
    EXPECT_EQ(text.find_first_of(" \n"), text.find(' ', text.find("saveDate")));  // only the date has a blank
}

TEST_F(PipelineTest, NothingIsSavedBeforeTheColonyIsLoaded) {
    WriteLog({"save.txt"});
    WriteSave("save.txt", WithCoins(42));
    AddRow({"Slow", {}, nullptr, [](GameState&) {}});
    engine->LoadScene("MainScene");
    Frame();  // the screen is there; its first frame has not run, nothing is delivered
    ASSERT_NE(Logic(), nullptr);
    EXPECT_FALSE(Logic()->hasLoaded);
    // Before delivery the running colony does not hold the player's state yet. An accepted save
    // would put that over the 42 coins on disk, so Save has to refuse.
    EXPECT_FALSE(Logic()->Save());
    EXPECT_EQ(ReadSave("save.txt").coinCount, 42);
}

// Opening the colony screen directly skips the title, so no carrier brings a state. The load must
// fall back to the disk, here without a log to name the file.
TEST_F(PipelineTest, OpeningTheColonyWithoutACarrierReadsTheSaveOnDisk) {
    CoinBox::Install();
    WriteSave("save.txt", WithCoins(9));
    engine->LoadScene("MainScene");
    Advance(0.1);
    EXPECT_EQ(Logic()->loadedFrom, "save.txt");
    EXPECT_EQ(CoinBox::coins, 9);
}

TEST_F(PipelineTest, GoingToTheBackgroundSaves) {
    CoinBox::Install();
    StartAndTap();
    CoinBox::coins = 31;
    engine->SetPaused(true);
    // There is no FinishWrites before this read: the save must be on disk when SetPaused returns,
    // since a system may end an app in the background without further warning.
    EXPECT_EQ(ReadSave("save.txt").coinCount, 31);
    engine->SetPaused(false);
}

TEST_F(PipelineTest, LeavingAndComingBackCarriesTheState) {
    CoinBox::Install();
    StartAndTap();
    CoinBox::coins = 77;
    Logic()->LeaveMainScene("OtherScene", true);
    Advance(0.1);
    ASSERT_EQ(engine->ActiveSceneName(), "OtherScene");
    EXPECT_EQ(ReadSave("save.txt").coinCount, 77);
    auto carriers = engine->FindObjectsOfType<LoadDataComponent>();
    ASSERT_EQ(carriers.size(), 1u);
    // The carried state comes from the running colony and not from a file, hence the empty source
    // name.
    EXPECT_EQ(carriers[0]->SourceFile(), "");
    CoinBox::coins = 0;
    engine->LoadScene("MainScene");
    Advance(0.1);
    // save.txt holds 77 coins as well, so only loadedFrom tells the carrier from a read of the
    // disk. The coins were zeroed above to show that they were delivered again.
    EXPECT_EQ(Logic()->loadedFrom, "carrier");
    EXPECT_EQ(CoinBox::coins, 77);
    EXPECT_TRUE(engine->FindObjectsOfType<LoadDataComponent>().empty()) << "the carrier goes once taken";
}

// A file can be read without error and still be refused by a row during delivery. It is then
// treated like a damaged one: kept aside, reported, and the next source is tried.
TEST_F(PipelineTest, AFailedDeliveryFallsBackToTheReserveThenANewGame) {
    CoinBox::Install();
    // A manager that cannot take a colony with 666 coins.
    AddRow({"Picky", {}, nullptr, [](GameState& s) {
                if (s.coinCount == 666) throw std::runtime_error("the coins are cursed");
            }});
    WriteLog({"save.txt", "reserveSave.txt"});
    WriteSave("save.txt", WithCoins(666));
    WriteSave("reserveSave.txt", WithCoins(12));
    StartAndTap();
    Advance(0.2);
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    ASSERT_TRUE(Logic()->hasLoaded);
    EXPECT_EQ(Logic()->loadedFrom, "reserveSave.txt");
    // CoinBox must end with the reserve's 12, even if it had already taken the 666 before Picky
    // threw.
    EXPECT_EQ(CoinBox::coins, 12);
    EXPECT_TRUE(!Aside("save.txt", ".bad").empty());
    EXPECT_EQ(NoticeKey(), "save_unreadable_reserve");
    // The exception's text follows the fixed part with no separator, so the joined words are
    // expected.
    EXPECT_THAT(ReadText(File("errorReports.txt")), HasSubstr("Data deliver: data delivery errorthe coins are cursed"));

    // The reserve fails as well: a new game, both files kept.
    TearDown();
    SetUp();
    CoinBox::Install();
    // This row refuses whatever it is given, yet the load must still end, with hasLoaded true and
    // a new game.
    AddRow({"Picky", {}, nullptr, [](GameState&) { throw std::runtime_error("nothing pleases"); }});
    WriteLog({"save.txt", "reserveSave.txt"});
    WriteSave("save.txt", WithCoins(1));
    WriteSave("reserveSave.txt", WithCoins(2));
    StartAndTap();
    Advance(0.3);
    ASSERT_TRUE(Logic()->hasLoaded);
    EXPECT_EQ(Logic()->loadedFrom, "new game");
    EXPECT_TRUE(!Aside("save.txt", ".bad").empty());
    EXPECT_TRUE(!Aside("reserveSave.txt", ".bad").empty());
}

// Settings and colony fail apart from each other: the damaged settings file is kept aside and
// announced under its own key, while the 3 coins still load.
TEST_F(PipelineTest, AnUnreadableSettingsFileDoesNotStopTheLoad) {
    CoinBox::Install();
    WriteSave("save.txt", WithCoins(3));
    WriteText(File("settings.txt"), "<SettingsState><sfxVolume>loud");
    engine->LoadScene("MainScene");
    Advance(0.1);
    EXPECT_TRUE(Logic()->hasLoaded);
    EXPECT_EQ(CoinBox::coins, 3);
    EXPECT_TRUE(!Aside("settings.txt", ".bad").empty());
    EXPECT_EQ(NoticeKey(), "settings_unreadable");
}

// Answers the question with No first, which must leave save.txt in place, then with Yes, which
// moves it aside. The suffix is .backup and not .bad, as the file is readable and was given up by
// choice.
TEST_F(PipelineTest, NewGameFromTheTitleKeepsTheOldColonyAside) {
    CoinBox::Install();
    WriteLog({"save.txt"});
    WriteSave("save.txt", WithCoins(50));
    engine->LoadScene("StartScene");
    Advance(0.3);
    auto* bt = dynamic_cast<engine::Button*>(engine->FindWidget("StartScene/title/newGameBt"));
    ASSERT_NE(bt, nullptr);
    ASSERT_TRUE(bt->visible);
    bt->Click();
    Frame();  // the title's view opens the question
    auto* no = dynamic_cast<engine::Button*>(engine->FindWidget("Overlay/modals/newGameDialog/window/buttons/noBt"));
    ASSERT_NE(no, nullptr);
    no->Click();
    Frame();
    EXPECT_TRUE(Has("save.txt"));
    bt->Click();
    Frame();
    dynamic_cast<engine::Button*>(engine->FindWidget("Overlay/modals/newGameDialog/window/buttons/yesBt"))->Click();
    Advance(0.5);
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_EQ(Logic()->loadedFrom, "new game");
    EXPECT_EQ(CoinBox::coins, 0);
    EXPECT_FALSE(Has("save.txt"));
    EXPECT_EQ(ReadSave(Aside("save.txt", ".backup")).coinCount, 50);
    // The new colony's first save does not touch the backup.
    CoinBox::coins = 1;
    ASSERT_TRUE(SaveNow());
    EXPECT_EQ(ReadSave("save.txt").coinCount, 1);
    EXPECT_EQ(ReadSave(Aside("save.txt", ".backup")).coinCount, 50);
}

TEST_F(PipelineTest, ACaptureFailureIsReportedAndKeepsTheOldSave) {
    CoinBox::Install();
    StartAndTap();
    CoinBox::coins = 4;
    ASSERT_TRUE(SaveNow());
    // Added after a good save, so only the next capture meets it. The exception comes before
    // anything is written, which is why the 4 coins on disk survive and inSave must be false.
    AddRow({"Broken", {}, [](GameState&) { throw std::runtime_error("no MainInventoryManager"); }, nullptr});
    EXPECT_FALSE(Logic()->Save());
    EXPECT_FALSE(Logic()->inSave);
    EXPECT_EQ(ReadSave("save.txt").coinCount, 4);
    EXPECT_EQ(NoticeKey(), "save_failed");
    std::string reports = ReadText(File("errorReports.txt"));
    EXPECT_THAT(reports, HasSubstr("Creator_errors/"));
    EXPECT_THAT(reports, HasSubstr("GameStateCreator: Error in getting all datano MainInventoryManager"));
    // The report carries the game state next to the message.
    EXPECT_THAT(reports, HasSubstr(R"("_gameState":{"charactersWeapon":[22,22,22])"));
}

TEST_F(PipelineTest, SaveLogReaderRefusesWhatIsNoLog) {
    // In order: no text, an array at the top, a log that is not a list, 100000 open brackets, and
    // a path that is not valid UTF-8. Each must return false with a reason.
    for (std::string text : {std::string(""), std::string("[1,2]"), std::string("{\"log\":5}"),
                             std::string(100000, '[') , std::string("{\"log\":[{\"path\":\"\xff\"}]}")}) {
        SaveLogJson log;
        std::string error;
        EXPECT_FALSE(SaveLogger::FromJson(text, log, error)) << text.substr(0, 20);
        EXPECT_FALSE(error.empty());
    }
    // A damaged log at start-up: both saves may be there, so both are tried.
    WriteText(File("savesLog.txt"), "{\"log\":[");
    WriteSave("save.txt", WithCoins(8));
    CoinBox::Install();
    StartAndTap();
    EXPECT_EQ(Logic()->loadedFrom, "save.txt");
    EXPECT_EQ(CoinBox::coins, 8);
    EXPECT_TRUE(!Aside("savesLog.txt", ".bad").empty());
}

// The second call sends the same report with a known type and does write the file, which shows
// that the first was dropped because of its type.
TEST_F(PipelineTest, ReportTypesOutsideTheTableSendNothing) {
    ErrorReportWriter::WriteErrorToDatabase(MessageErrorReport("x", "1"), static_cast<ErrorReportWriter::MessageType>(9));
    EXPECT_FALSE(Has("errorReports.txt"));
    ErrorReportWriter::WriteErrorToDatabase(MessageErrorReport("x", "1"), ErrorReportWriter::MessageType::CRAFT_ERROR);
    EXPECT_THAT(ReadText(File("errorReports.txt")), HasSubstr("Craft_errors/"));
}

TEST_F(PipelineTest, CloudSaverAndLoaderUseTheSavedGamesStandIn) {
    engine::GameServices& services = GameServicesOfRun();
    services.Activate();
    GameState state = WithCoins(64);
    // Not signed in: opening fails and nothing is written.
    CloudSaver saver;
    // ok starts as true, so a false can only come from the listener. No frame runs between Save
    // and the checks, so the answer must arrive within the call.
    bool answered = false, ok = true;
    saver.OnSaveCompleted.AddListener([&](ISaver*, const SaveDataEventArgs& a) {
        answered = true;
        ok = a.IsSuccess();
        EXPECT_EQ(a.GetTypeOfSave(), TypeOfSave::CLOUD);
    });
    services.Authenticate(nullptr);
    saver.Save("save.txt", state);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ok);

    services.signInAnswer = true;
    services.Authenticate(nullptr);
    saver.Save("save.txt", state);
    EXPECT_TRUE(ok);
    CloudLoader loader;
    std::shared_ptr<GameState> loaded;
    loader.OnSaveLoaded.AddListener([&](ILoader*, const LoadDataEventArgs& a) { loaded = a.GetLoadedData(); });
    loader.StartLoad("save.txt");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->coinCount, 64);
    // A name that is not a plain file name never reaches the folder.
    saver.Save("../escape.txt", state);
    // ok was still true from the save before, so this false is a new answer.
    EXPECT_FALSE(ok);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "escape.txt"));
}

}  // namespace
