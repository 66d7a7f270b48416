// One save under every failure the disk can give, and under a power cut at any moment of it.
#include <gmock/gmock.h>

#include <random>

#include "memory_files.h"
#include "persistence/saver.h"
#include "pipeline_fixture.h"
#include "platform/storage_writer.h"

namespace {

using Call = MemoryFiles::Call;

class SaveFaultsTest : public PipelineTest {
protected:
    std::string Path(const std::string& name) const { return File(name).string(); }
    // The colony's coins in a file of the in-memory folder; -1 when it is not a readable save.
    int CoinsIn(MemoryFiles& files, const std::string& name) {
        if (!files.Has(Path(name))) return -1;
        GameState s;
        std::string error;
        return GameStateFile::Read(files.Data(Path(name)), s, error) ? s.coinCount : -1;
    }
    // A folder with a colony of `coins` coins in both saves, its log and its settings.
    void Fill(MemoryFiles& files, int coins) {
        for (const char* name : {"save.txt", "reserveSave.txt"}) files.Put(Path(name), ToXml(WithCoins(coins)));
        SaveLogJson log;
        log.log = {{"01.01.2026 12:00:00", "save.txt"}, {"01.01.2026 12:00:00", "reserveSave.txt"}};
        files.Put(Path("savesLog.txt"), SaveLogger::ToJson(log));
        files.Put(Path("settings.txt"), ReadText(File("settings.txt")));
    }
};

// Every open, write, fsync, close, rename, folder open and folder fsync of one save (the
// reserve, the save and the log), failing with EIO or ENOSPC once or from then on: what
// the player is told is what the folder holds, and no file is lost or damaged.
TEST_F(SaveFaultsTest, EveryFailingCallOfASaveIsReportedTruly) {
    CoinBox::Install();
    StartAndTap();
    ASSERT_TRUE(Logic()->hasLoaded);
    CoinBox::coins = 1;
    ASSERT_TRUE(SaveNow());  // the settings file is on the disk and the log is in memory now
    ASSERT_TRUE(Has("settings.txt"));

    // A save that refreshes the reserve too, with no fault: how many calls of each kind.
    uint64_t seed = 0;
    int counts[static_cast<int>(Call::Count)] = {};
    for (;; ++seed) {
        MemoryFiles files(dataDir.string());
        Fill(files, 1);
        UseFileLayer use(&files);
        engine->CosmeticRand().Seed(seed);
        CoinBox::coins = 2;
        ASSERT_TRUE(SaveNow());
        if (CoinsIn(files, "reserveSave.txt") != 2) continue;
        for (int c = 0; c < static_cast<int>(Call::Count); ++c) counts[c] = files.Calls(static_cast<Call>(c));
        break;
    }
    // Three or four replacements (the reserve, the save, the log, and the log's first entry
    // when the writer took it before the second came): each one open, write, fsync, close,
    // rename, folder open, folder fsync and close. The sweep goes over four of each.
    for (Call c : {Call::Open, Call::Write, Call::Fsync, Call::Rename, Call::FolderOpen, Call::FolderFsync}) {
        ASSERT_GE(counts[static_cast<int>(c)], 3) << MemoryFiles::Name(c);
        ASSERT_LE(counts[static_cast<int>(c)], 4) << MemoryFiles::Name(c);
        counts[static_cast<int>(c)] = 4;
    }
    counts[static_cast<int>(Call::Close)] = 8;

    int cases = 0, saved = 0, notSaved = 0, warned = 0;
    for (int c = 0; c < static_cast<int>(Call::Count); ++c) {
        Call call = static_cast<Call>(c);
        for (int nth = 1; nth <= counts[c]; ++nth)
            for (int err : {EIO, ENOSPC})
                for (bool fromThenOn : {false, true}) {
                    SCOPED_TRACE(std::string(MemoryFiles::Name(call)) + " #" + std::to_string(nth) + " " +
                                 std::strerror(err) + (fromThenOn ? " from then on" : " once"));
                    ++cases;
                    MemoryFiles files(dataDir.string());
                    Fill(files, 1);
                    files.FailCall(call, nth, err, fromThenOn);
                    if (SaveNotice* n = SaveNotice::Find()) n->key.clear();
                    engine->CosmeticRand().Seed(seed);
                    CoinBox::coins = 2;
                    {
                        UseFileLayer use(&files);
                        Logic()->Save();
                        Logic()->FinishWrites();
                    }
                    int inSave = CoinsIn(files, "save.txt");
                    ASSERT_TRUE(inSave == 1 || inSave == 2) << "save.txt holds " << inSave;
                    if (inSave == 2) {
                        ++saved;
                        EXPECT_TRUE(Logic()->lastSaveOk) << Logic()->lastSaveMessage;
                        bool durable = files.Durable(Path("save.txt"));
                        bool warning = Logic()->lastSaveMessage.rfind(LocalSaver::kNotDurablePrefix, 0) == 0;
                        EXPECT_EQ(warning, !durable) << Logic()->lastSaveMessage;
                        // A reserve that was not replaced is told on its own (once until one is written).
                        bool reserveOld = CoinsIn(files, "reserveSave.txt") == 1;
                        if (durable)
                            EXPECT_TRUE(NoticeKey() == "" || (reserveOld && NoticeKey() == "reserve_save_failed"))
                                << NoticeKey();
                        else
                            EXPECT_EQ(NoticeKey(), "save_not_durable");
                        warned += warning;
                    } else {
                        ++notSaved;
                        EXPECT_FALSE(Logic()->lastSaveOk);
                        EXPECT_THAT(Logic()->lastSaveMessage, ::testing::HasSubstr("Write error"));
                        EXPECT_EQ(NoticeKey(), "save_failed");
                    }
                    // Nothing lost: the reserve and the log are old or new, whole; no temporary is left.
                    int inReserve = CoinsIn(files, "reserveSave.txt");
                    EXPECT_TRUE(inReserve == 1 || inReserve == 2) << "reserve holds " << inReserve;
                    SaveLogJson log;
                    std::string error;
                    EXPECT_TRUE(SaveLogger::FromJson(files.Data(Path("savesLog.txt")), log, error)) << error;
                    EXPECT_TRUE(files.Has(Path("settings.txt")));
                    for (const std::string& p : files.Paths()) EXPECT_EQ(p.find(".tmp"), std::string::npos) << p;
                }
    }
    // Each way out was met: not saved, saved, and saved but not durable.
    EXPECT_GT(saved, 0);
    EXPECT_GT(notSaved, 0);
    EXPECT_GT(warned, 0);
    EXPECT_EQ(saved + notSaved, cases);
}

// The same start-up steps as the title's (the log, then save.txt, then the reserve the log
// names), run on a fresh engine over the folder as the power cut left it.
std::shared_ptr<GameState> StartOn(std::string* from) {
    bool readable = true;
    SaveLogJson log = SaveLogger::GetLog(&readable);
    bool normal = !SaveLogger::CheckFile() || !readable, reserve = !readable;
    for (const SaveLog& e : log.log) (e.path == SaveDirector::kSaveFile ? normal : reserve) = true;
    for (const char* file : {SaveDirector::kSaveFile, SaveDirector::kReserveFile}) {
        if (file == std::string(SaveDirector::kSaveFile) ? !normal : !reserve) continue;
        LocalLoader loader;
        std::shared_ptr<GameState> state;
        loader.OnSaveLoaded.AddListener([&](ILoader*, const LoadDataEventArgs& a) { state = a.GetLoadedData(); });
        loader.StartLoad(file);
        if (state) {
            *from = file;
            return state;
        }
    }
    *from = "new game";
    return nullptr;
}

// A power cut at a random moment of a save: whatever was not synced is forgotten (all of it,
// or a random part), and the game starts on what is left. It always finds the old or the
// new colony in save.txt, never a new game and never a damaged file.
TEST_F(SaveFaultsTest, APowerCutDuringASaveLeavesTheOldOrTheNewColony) {
    std::mt19937 rng(20261223);
    std::string settings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SettingsState />";
    auto fill = [&](MemoryFiles& files) {
        Fill(files, 1);
        files.Put(Path("settings.txt"), settings);
    };
    WriteText(File("settings.txt"), settings);
    // How many calls one save makes, with the reserve.
    int callsPerSave = 0;
    for (uint64_t seed = 0; callsPerSave == 0; ++seed) {
        MemoryFiles files(dataDir.string());
        fill(files);
        UseFileLayer use(&files);
        engine->CosmeticRand().Seed(seed);
        SaveDirector director;
        director.SaveGame(false, WithCoins(2));
        engine::StorageWriter::OfRun().Finish();
        if (CoinsIn(files, "reserveSave.txt") == 2) callsPerSave = files.AllCalls();
    }
    ASSERT_GT(callsPerSave, 15);

    int oldColony = 0, newColony = 0;
    for (int run = 0; run < 1000; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        MemoryFiles files(dataDir.string());
        fill(files);
        {
            UseFileLayer use(&files);
            TearDownKeepingData();  // a fresh run: nothing of the last one in memory
            engine->CosmeticRand().Seed(rng());
            files.CutPowerAtCall(std::uniform_int_distribution<int>(1, callsPerSave + 1)(rng));
            SaveDirector director;
            director.SaveGame(false, WithCoins(2));
            engine::StorageWriter::OfRun().Finish();
        }
        files.Restart(rng, run % 4 == 0);

        UseFileLayer use(&files);
        TearDownKeepingData();
        std::string from;
        std::shared_ptr<GameState> loaded = StartOn(&from);
        ASSERT_NE(loaded, nullptr) << "a new game";
        ASSERT_EQ(from, "save.txt");
        ASSERT_TRUE(loaded->coinCount == 1 || loaded->coinCount == 2) << loaded->coinCount;
        (loaded->coinCount == 1 ? oldColony : newColony)++;
        // No file of the folder is damaged: both saves and the log read whole.
        for (const char* name : {"save.txt", "reserveSave.txt"}) {
            int coins = CoinsIn(files, name);
            ASSERT_TRUE(coins == 1 || coins == 2) << name << " holds " << coins;
        }
        bool readable = false;
        SaveLogger::GetLog(&readable);
        ASSERT_TRUE(readable);
        if (run % 100 == 0) {
            // Now and then the whole title screen and colony on the same folder, tapped as a player does.
            TearDownKeepingData();
            CoinBox::Install();
            StartAndTap();
            ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
            EXPECT_EQ(Logic()->loadedFrom, "save.txt");
            EXPECT_EQ(CoinBox::coins, loaded->coinCount);
        }
    }
    // Both ends were met many times.
    EXPECT_GT(oldColony, 100);
    EXPECT_GT(newColony, 100);
}

}  // namespace
