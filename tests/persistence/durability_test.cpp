// The saves survive a killed process, a full disk and a missing network.
#include <gmock/gmock.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "persistence/error_report.h"
#include "persistence/saver.h"
#include "loopback_server.h"
#include "pipeline_fixture.h"
#include "platform/log.h"
#include "platform/safe_json.h"
#include "platform/services/cloud_database.h"
#include "platform/storage_writer.h"

using ::testing::HasSubstr;

namespace {

using DurabilityTest = PipelineTest;

// Turns the timer's SIGALRM into SIGKILL. SIGKILL cannot be caught, so no destructor or flush gets
// to run and the files stay exactly as they were at that instant. It also gives the parent a death
// that cannot be mistaken for one of the child's own _exit codes.
void KillSelf(int) { ::kill(::getpid(), SIGKILL); }

// A forked child saves a rising coin count and reports each finished one through a pipe until it
// is killed; the parent then reads the file and compares. If the last number reported is 42, the
// file must hold 42, or 43 when the kill fell between the save and its report. Each run builds on
// the file the run before left.
TEST_F(DurabilityTest, AGameKilledDuringSavesAlwaysFindsAWholeSave) {
    GameState state = FullState();
    state.coinCount = 0;
    WriteSave("save.txt", state);
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> killAfterUs(100, 8000);
    for (int run = 0; run < 200; ++run) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // The kernel's timer ends the process with SIGKILL at a random moment of the burst.
            ::signal(SIGALRM, KillSelf);
            itimerval timer{};
            timer.it_value.tv_usec = killAfterUs(rng);
            ::setitimer(ITIMER_REAL, &timer, nullptr);
            // Counting starts one past what the file holds, so a number names one save only. The
            // loop has no end of its own: the timer or an _exit below stops it.
            for (int i = state.coinCount + 1;; ++i) {
                state.coinCount = i;
                LocalSaver saver;
                bool done = false;
                saver.OnSaveCompleted.AddListener([&](ISaver*, const SaveDataEventArgs& a) { done = a.IsSuccess(); });
                saver.Save("save.txt", state);
                // A save counts once the writer has answered: the file is on the disk then.
                engine::StorageWriter::OfRun().Finish();
                if (!done) ::_exit(4);
                // Four bytes go into a pipe in one piece, so the parent never reads half a number.
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
            }
        }
        ::close(fds[1]);
        // Starting from the count before the fork covers a child killed before its first save
        // finished: the file must then still hold the old count or that plus one. The read loop
        // ends when the child's death closes the last write end, which is why the parent has
        // closed its own copy first.
        int last = state.coinCount, got = 0;
        while (::read(fds[0], &got, sizeof got) == sizeof got) last = got;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Exit codes 3 and 4 fail here, so a save that went wrong is not taken for a killed one.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run;

        GameState loaded;
        std::string error;
        ASSERT_TRUE(GameStateFile::Read(ReadText(File("save.txt")), loaded, error)) << "run " << run << ": " << error;
        // The save that last finished, or the one being written when the process died.
        EXPECT_TRUE(loaded.coinCount == last || loaded.coinCount == last + 1)
            << "run " << run << ": loaded " << loaded.coinCount << " after " << last;
        // Goes on from the file, not from the last report, as the file may be one ahead: after a
        // report of 42 and a loaded 43 the next child starts with 44.
        state.coinCount = loaded.coinCount;
        bool logReadable = true;
        std::string logError;
        SaveLogger::GetLog(&logReadable, &logError);
        ASSERT_TRUE(logReadable) << "run " << run << ": " << logError;
    }
    // The start-up clears the temporary files that the killed saves left behind.
    engine->LoadScene("StartScene");
    // Leftovers are looked for only after the start scene has run a little; before that, a killed
    // save may well have left one.
    Advance(0.3);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// The save and the reserve get different coin counts, so a mix-up of the two files would show as
// well as damage to either.
TEST_F(DurabilityTest, AFullDiskLeavesTheSaveAndTheReserveAlone) {
    GameState before = FullState();
    before.coinCount = 1;
    WriteSave("save.txt", before);
    before.coinCount = 2;
    WriteSave("reserveSave.txt", before);
    std::string save = ReadText(File("save.txt")), reserve = ReadText(File("reserveSave.txt"));

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit is set in a child because it holds for the whole process and a lowered hard limit
    // cannot be raised again. SIGXFSZ would by default end the process; ignored, it lets the write
    // fail with an error that the game can report.
    if (child == 0) {
        // No room for more than 4 KB in any file: every save write fails half way.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        GameState next = FullState();
        next.coinCount = 99;
        int failed = 0;
        // A save counts as failed only if the listener heard false and the message names a write
        // error. Since ok starts as true, a save that never answers is not counted, and the exit
        // code becomes 1.
        for (int i = 0; i < 20; ++i) {
            SaveDirector director;
            bool ok = true;
            director.OnSaveComplete.AddListener([&](SaveDirector*, bool success) { ok = success; });
            director.SaveGame(false, next);
            engine::StorageWriter::OfRun().Finish();
            if (!ok && director.LastMessage().find("Write error") != std::string::npos) ++failed;
        }
        ::_exit(failed == 20 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "every save answers false with the reason";
    EXPECT_EQ(ReadText(File("save.txt")), save);
    EXPECT_EQ(ReadText(File("reserveSave.txt")), reserve);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        // An empty file would be the trace of one that was created or truncated and then could not
        // be filled.
        EXPECT_GT(entry.file_size(), 0u) << entry.path();
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

TEST_F(DurabilityTest, AMissingSaveIsReportedToTheDatabase) {
    FakeDatabase db;
    ASSERT_GT(db.port, 0);
    EnvVar url("COLONY_DATABASE_URL", "http://127.0.0.1:" + std::to_string(db.port) + "/");
    EnvVar auth("COLONY_DATABASE_AUTH", "s3cret-token");
    std::vector<std::string> lines;
    engine::Log::SetSink([&](bool, const std::string& line) { lines.push_back(line); });
    LocalLoader loader;
    bool answered = false;
    loader.OnSaveLoaded.AddListener([&](ILoader*, const LoadDataEventArgs& a) {
        answered = true;
        EXPECT_EQ(a.GetMessage(), "File not found");
        EXPECT_FALSE(a.IsValid());
    });
    loader.StartLoad("save.txt");
    // Checked before waiting for the request, so the answer must have come from inside StartLoad.
    EXPECT_TRUE(answered) << "the loader answers without waiting for the database";
    ASSERT_TRUE(db.WaitFor(1));
    {
        std::lock_guard<std::mutex> lock(db.mutex);
        // The report is named after the engine clock's seconds, which the test can read back
        // exactly. The base address ends in a slash, yet the path has just one before Load_errors.
        EXPECT_EQ(db.requestLines[0], "PUT /Load_errors/" + std::to_string(engine->Clock().Now().UnixSeconds()) +
                                          ".json?auth=s3cret-token HTTP/1.1");
        nlohmann::json body;
        std::string error;
        ASSERT_TRUE(engine::ParseJsonLimited(db.bodies[0], body, error)) << error;
        EXPECT_EQ(body["_errorMessage"], "File not found");
        EXPECT_EQ(body["vers"], COLONY_VERSION);
        EXPECT_THAT(db.headers[0], HasSubstr("Content-Type: application/json"));
    }
    engine::Log::SetSink({});
    // Looks for the front part of the token only, so a shortened token in the log is caught too.
    for (const std::string& line : lines) EXPECT_THAT(line, ::testing::Not(HasSubstr("s3cret")));
    EXPECT_FALSE(Has("errorReports.txt"));
}

TEST_F(DurabilityTest, WithNoDatabaseListeningTheGameGoesOn) {
    // A server opened and closed at once yields a port number that was free a moment ago, so a
    // connection to it should be refused.
    int port = 0;
    {
        FakeDatabase probe;
        port = probe.port;
    }  // closed again: nothing listens there now
    EnvVar url("COLONY_DATABASE_URL", "http://127.0.0.1:" + std::to_string(port));
    StartAndTap();
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_TRUE(Logic()->hasLoaded);
    EXPECT_TRUE(Logic()->Save());
    // Closing the game does not wait for the report either (the engine's end joins the worker).
}

TEST_F(DurabilityTest, ADatabaseAddressMustBeAWebAddress) {
    EnvVar url("COLONY_DATABASE_URL", "file:///etc/passwd");
    EXPECT_TRUE(engine::CloudDatabaseConfig::FromSettings(dataDir.string()).url.empty());
    ::unsetenv("COLONY_DATABASE_URL");
    // With the variable gone, the settings come from the file: the address on the first line, the
    // token on the second. The slash at the end of the address is dropped.
    WriteText(File("cloudDatabase.txt"), "https://db.example.org/root/\nabc\n");
    auto config = engine::CloudDatabaseConfig::FromSettings(dataDir.string());
    EXPECT_EQ(config.url, "https://db.example.org/root");
    EXPECT_EQ(config.auth, "abc");
}

}  // namespace
