// The files beside the save: kept-aside copies, the save log, the writer that makes them
// durable, and files that are not what their name says.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <thread>

#include "persistence/saver.h"
#include "pipeline_fixture.h"
#include "platform/safe_json.h"
#include "platform/storage_writer.h"

using ::testing::HasSubstr;

namespace {

using SaveFilesTest = PipelineTest;

engine::VirtualWallClock& Clock(engine::Engine& e) { return dynamic_cast<engine::VirtualWallClock&>(e.Clock()); }

TEST_F(SaveFilesTest, FilesKeptAsideCarryTheirTimeAndTheNewestTenOfEachKindStay) {
    WriteText(File("save.txt.bad"), "from an older version");  // the plain name counts as the oldest
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        WriteSave("save.txt", WithCoins(i));
        names.push_back(SaveLoadLogic::KeepAside("save.txt", ".bad"));
        EXPECT_FALSE(Has("save.txt"));
        if (i % 3 == 2) Clock(*engine).Advance(61);  // the others land in the same second
    }
    WriteSave("save.txt", WithCoins(100));
    std::string backup = SaveLoadLogic::KeepAside("save.txt", ".backup");

    const std::regex form(R"(save\.txt\.\d{8}-\d{6}(-\d+)?\.bad)");
    for (const std::string& n : names) EXPECT_TRUE(std::regex_match(n, form)) << n;
    EXPECT_EQ(names[0], "save.txt.20260101-120000.bad");
    EXPECT_EQ(names[1], "save.txt.20260101-120000-2.bad");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "none replaced another";

    // The ten newest damaged files, oldest first; the older version's file and the two oldest went.
    std::vector<std::string> kept = SaveLoadLogic::KeptAside("save.txt", ".bad");
    ASSERT_EQ(kept.size(), SaveLoadLogic::kKeptAside);
    EXPECT_FALSE(Has("save.txt.bad"));
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(ReadSave(kept[i]).coinCount, static_cast<int>(i) + 2) << kept[i];
    // The backups are another kind: the damaged ones never push them out.
    EXPECT_EQ(SaveLoadLogic::KeptAside("save.txt", ".backup"), std::vector<std::string>{backup});
    EXPECT_EQ(ReadSave(backup).coinCount, 100);
    EXPECT_EQ(SaveLoadLogic::KeepAside("save.txt", ".bad"), "") << "nothing to move";
}

// Ten files kept on the ten days after the clock's date, as when the clock is set back:
// the colony just replaced (or the save just found damaged) is kept as the newest, and the
// oldest kept go, in the order they were kept.
TEST_F(SaveFilesTest, WithTheClockSetBackTheFileJustKeptIsTheNewestAndTheOldestGo) {
    for (const char* suffix : {".backup", ".bad"}) {
        SCOPED_TRACE(suffix);
        TearDown();
        SetUp();
        CoinBox::Install();
        for (int day = 2; day <= 11; ++day)
            WriteSave("save.txt.202601" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "-120000" + suffix,
                      WithCoins(day));
        const int replaced[] = {100, 101};
        for (int coins : replaced) {
            if (std::string(suffix) == ".backup") {
                // "New game" in the colony.
                WriteSave("save.txt", WithCoins(coins));
                engine->LoadScene("MainScene");
                Advance(0.2);
                ASSERT_EQ(CoinBox::coins, coins);
                Logic()->StartNewGame();
            } else {
                // A save that reads but is out of range, found at the colony's opening.
                GameState bad = WithCoins(coins);
                bad.colonyLvl = -1;
                WriteSave("save.txt", bad);
                engine->LoadScene("MainScene");
            }
            Advance(0.2);
            ASSERT_EQ(Logic()->loadedFrom, "new game");
        }
        std::vector<std::string> kept = SaveLoadLogic::KeptAside("save.txt", suffix);
        ASSERT_EQ(kept.size(), SaveLoadLogic::kKeptAside);
        EXPECT_EQ(ReadSave(kept[0]).coinCount, 4) << "the two kept first went: " << kept[0];
        EXPECT_EQ(ReadSave(kept[8]).coinCount, 100) << kept[8];
        EXPECT_EQ(ReadSave(kept[9]).coinCount, 101) << kept[9];
        EXPECT_EQ(kept[9], "save.txt.20260111-120000-3" + std::string(suffix))
            << "named after the newest one kept, never before it";
    }
}

TEST_F(SaveFilesTest, TwoNewGamesKeepBothOldColonies) {
    CoinBox::Install();
    WriteSave("save.txt", WithCoins(50));
    engine->LoadScene("MainScene");
    Advance(0.2);
    ASSERT_EQ(CoinBox::coins, 50);
    Logic()->StartNewGame();
    Advance(0.2);
    ASSERT_TRUE(Logic()->hasLoaded);
    EXPECT_EQ(Logic()->loadedFrom, "new game");
    CoinBox::coins = 60;
    ASSERT_TRUE(SaveNow());
    Logic()->StartNewGame();  // within the same second as the first
    Advance(0.2);
    std::vector<std::string> backups = SaveLoadLogic::KeptAside("save.txt", ".backup");
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(ReadSave(backups[0]).coinCount, 50);
    EXPECT_EQ(ReadSave(backups[1]).coinCount, 60);
}

TEST_F(SaveFilesTest, TheSaveLogIsReadOnceAndThenWrittenFromMemory) {
    SaveLogJson full;
    for (int i = 0; i < static_cast<int>(SaveLogger::kMaxEntries); ++i)
        full.log.push_back({std::to_string(i), "save.txt"});
    WriteText(File("savesLog.txt"), SaveLogger::ToJson(full));
    SaveLogger::RecordToLog({"first", "reserveSave.txt"});
    engine::StorageWriter::OfRun().Finish();
    SaveLogJson read;
    std::string error;
    ASSERT_TRUE(SaveLogger::FromJson(ReadText(File("savesLog.txt")), read, error)) << error;
    ASSERT_EQ(read.log.size(), SaveLogger::kMaxEntries);
    EXPECT_EQ(read.log.front().saveDate, "1") << "the oldest entry made room";
    EXPECT_EQ(read.log.back().saveDate, "first");

    // Once read, the file is only written: what is in memory is the log.
    WriteText(File("savesLog.txt"), R"({"log":[]})");
    SaveLogger::RecordToLog({"second", "save.txt"});
    EXPECT_EQ(SaveLogger::GetLog().log.back().saveDate, "second") << "the log of this run, before the disk has it";
    engine::StorageWriter::OfRun().Finish();
    ASSERT_TRUE(SaveLogger::FromJson(ReadText(File("savesLog.txt")), read, error)) << error;
    ASSERT_EQ(read.log.size(), SaveLogger::kMaxEntries);
    EXPECT_EQ(read.log[read.log.size() - 2].saveDate, "first");
    EXPECT_EQ(read.log.back().saveDate, "second");

    // The text is the JSON library's compact form, for any text in an entry.
    SaveLogJson odd;
    odd.log = {{"a \"quoted\" \\ date\n\t\x01", "caf\xc3\xa9.txt"}, {"", "/"}};
    nlohmann::ordered_json j = {{"log", nlohmann::ordered_json::array()}};
    for (const SaveLog& e : odd.log) j["log"].push_back({{"saveDate", e.saveDate}, {"path", e.path}});
    EXPECT_EQ(SaveLogger::ToJson(odd), engine::DumpJson(j));
    ASSERT_TRUE(SaveLogger::FromJson(SaveLogger::ToJson(odd), read, error)) << error;
    EXPECT_EQ(read.log[0].saveDate, odd.log[0].saveDate);
}

TEST_F(SaveFilesTest, TheWriterKeepsTheOrderAnswersOnTheMainThreadAndFinishesBeforeTheEngineGoes) {
    engine::StorageWriter& writer = engine::StorageWriter::OfRun();
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> answers;
    for (int i = 0; i < 40; ++i)
        writer.Replace(File("order.txt").string(), std::to_string(i), [&, i](const engine::StorageWriter::Result& r) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            EXPECT_EQ(r.outcome, engine::ReplaceOutcome::Replaced) << r.error;
            answers.push_back(i);
        });
    EXPECT_TRUE(answers.empty()) << "answers wait for the main loop";
    writer.Finish();
    ASSERT_EQ(answers.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(answers[static_cast<size_t>(i)], i);
    EXPECT_EQ(ReadText(File("order.txt")), "39");
    EXPECT_TRUE(writer.Idle());

    // A write into a folder that is gone answers with the reason.
    engine::StorageWriter::Result failed;
    writer.Replace(File("gone/x.txt").string(), "x", [&](const engine::StorageWriter::Result& r) { failed = r; });
    writer.Finish();
    EXPECT_EQ(failed.outcome, engine::ReplaceOutcome::NotReplaced);
    EXPECT_THAT(failed.error, HasSubstr("No such file"));

    // A forked child (the kill tests fork) starts a writer of its own, or none, and ends cleanly.
    for (bool writes : {true, false}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            if (writes) {
                engine::StorageWriter::OfRun().Replace(File("child.txt").string(), "from the child");
                engine::StorageWriter::OfRun().Finish();
                ok = ReadText(File("child.txt")) == "from the child";
            }
            engine.reset();
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writes " << writes << ": " << status;
    }

    // Writes still queued when the game ends are on the disk afterwards.
    for (int i = 0; i < 20; ++i) writer.Replace(File("order.txt").string(), "last " + std::to_string(i));
    engine.reset();
    EXPECT_EQ(ReadText(File("order.txt")), "last 19");
}

TEST_F(SaveFilesTest, QuittingAndGoingToTheBackgroundLeaveTheSaveOnTheDisk) {
    CoinBox::Install();
    StartAndTap();
    CoinBox::coins = 31;
    engine->SetPaused(true);
    EXPECT_FALSE(Logic()->inSave) << "the save is done before the app is in the background";
    EXPECT_EQ(ReadSave("save.txt").coinCount, 31);
    engine->SetPaused(false);
    CoinBox::coins = 32;
    engine->Quit();
    EXPECT_EQ(ReadSave("save.txt").coinCount, 32);
}

// A state the file form cannot hold fails at once, before anything goes to the writer.
TEST_F(SaveFilesTest, AStateThatCannotBeWrittenFailsAtOnceAndKeepsTheSave) {
    CoinBox::Install();
    WriteSave("save.txt", WithCoins(7));
    engine->LoadScene("MainScene");
    Advance(0.2);
    ASSERT_TRUE(Logic()->hasLoaded);
    std::string before = ReadText(File("save.txt"));
    AddRow({"Chest", {"levels"},
            [](GameState& s) {
                auto level = std::make_shared<Attack>();
                level->reward = std::make_shared<ChestReward>(1, 2, "chest");
                s.levels = std::vector<std::shared_ptr<Attack>>{level};
            },
            nullptr});
    EXPECT_FALSE(Logic()->Save());
    EXPECT_FALSE(Logic()->inSave);
    EXPECT_FALSE(Logic()->lastSaveOk);
    EXPECT_THAT(Logic()->lastSaveMessage, HasSubstr("Serialization error"));
    EXPECT_EQ(NoticeKey(), "save_failed");
    Logic()->FinishWrites();
    EXPECT_EQ(ReadText(File("save.txt")), before);
}

// A pipe or a folder named like a save is refused at once (a pipe would block a plain open
// until someone writes to it), and the reserve is loaded.
TEST_F(SaveFilesTest, ASaveThatIsNoRegularFileIsRefusedWithoutWaiting) {
    for (const char* kind : {"fifo", "folder"}) {
        SCOPED_TRACE(kind);
        TearDown();
        SetUp();
        CoinBox::Install();
        std::string path = File("save.txt").string();
        ASSERT_EQ(std::string(kind) == "fifo" ? ::mkfifo(path.c_str(), 0644) : ::mkdir(path.c_str(), 0755), 0);
        std::string error;
        EXPECT_FALSE(engine::Storage::ReadFile(path, 1 << 20, &error));
        EXPECT_EQ(error, "not a regular file");
        WriteLog({"save.txt", "reserveSave.txt"});
        WriteSave("reserveSave.txt", WithCoins(21));
        StartAndTap();
        ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
        EXPECT_EQ(Logic()->loadedFrom, "reserveSave.txt");
        EXPECT_EQ(CoinBox::coins, 21);
    }
}

TEST_F(SaveFilesTest, AssetsLargerThanTheBoundOrNotRegularAreRefusedWithAReason) {
    std::filesystem::path dir = dataDir / "assets";
    std::filesystem::create_directories(dir);
    engine::Storage storage(dataDir.string(), dir.string());
    WriteText(dir / "small.json", "{}");
    EXPECT_EQ(storage.ReadAsset("small.json").value_or(""), "{}");
    // A sparse file: as large as a hostile asset without writing one.
    WriteText(dir / "big.json", "{}");
    ASSERT_EQ(::truncate((dir / "big.json").c_str(), 50 << 20), 0);
    std::string error;
    EXPECT_FALSE(storage.ReadAsset("big.json", &error));
    EXPECT_THAT(error, HasSubstr("larger than 32 MB"));
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0644), 0);
    EXPECT_FALSE(storage.ReadAsset("pipe.json", &error));
    EXPECT_THAT(error, HasSubstr("not a regular file"));
}

}  // namespace
