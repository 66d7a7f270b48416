// Error reports never hold the game: a bounded sender, and what it cannot send stays on the phone.
#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <regex>

#include "loopback_server.h"
#include "persistence/error_report.h"
#include "pipeline_fixture.h"
#include "platform/services/cloud_database.h"

namespace {

using MT = ErrorReportWriter::MessageType;
using ReportSenderTest = PipelineTest;

int ThreadsOfThisProcess() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

// 300 reports queued to a database that cannot be reached: the game quits within the bound
// (a quit is a bound, not a speed: measured with a generous margin), the sender never holds
// more than a few transfers, and every report is kept in the local file.
TEST_F(ReportSenderTest, QuitIsBoundedAndKeepsEveryReportNotSent) {
    SilentServer silent;
    ASSERT_GT(silent.port, 0);
    const int transfers = engine::HttpCloudDatabase::Limits{}.transfers;
    struct Case {
        const char* name;
        std::string url;
        bool inFlight;  // wait until the transfers hang before quitting
    };
    const Case cases[] = {
        {"a name that does not resolve", "http://reports.colony.invalid/root", false},
        {"a server that accepts and never answers", "http://127.0.0.1:" + std::to_string(silent.port) + "/root", true},
    };
    for (const auto& [name, url, inFlight] : cases) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        EnvVar address("COLONY_DATABASE_URL", url);
        int threadsBefore = ThreadsOfThisProcess();
        for (int i = 0; i < 300; ++i) ReportMessage(MT::LOAD_ERROR, "report " + std::to_string(i) + " of 300");
        if (inFlight) {
            ASSERT_TRUE(silent.WaitForHeld(static_cast<size_t>(transfers)));
        }
        EXPECT_LE(ThreadsOfThisProcess() - threadsBefore, 1 + transfers)
            << "one worker and its transfers' resolvers at most";

        auto start = std::chrono::steady_clock::now();
        engine.reset();  // the game's end: the database goes with the engine
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 1.5);

        std::string kept = ReadText(File("errorReports.txt"));
        int found = 0;
        for (int i = 0; i < 300; ++i)
            found += kept.find("report " + std::to_string(i) + " of 300") != std::string::npos;
        EXPECT_EQ(found, 300) << "reports not sent are kept, never lost";
        EXPECT_THAT(kept, ::testing::HasSubstr("Load_errors/"));
    }
}

// 300 reports of 30 KB that are not sent: errorReports.txt keeps its cap (512 KB), so it
// holds the newest few, oldest first, and the log says how many were kept and dropped.
TEST_F(ReportSenderTest, ReportsNotSentKeepTheNewestWithinTheCapAndTellWhatWasDropped) {
    SilentServer silent;
    ASSERT_GT(silent.port, 0);
    struct Case {
        const char* name;
        std::string url;  // empty: no database address, the file is the database
    };
    const Case cases[] = {
        {"no database address", ""},
        {"a name that does not resolve", "http://reports.colony.invalid/root"},
        {"a server that accepts and never answers", "http://127.0.0.1:" + std::to_string(silent.port) + "/root"},
    };
    const std::string padding(30000, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Two reports of an earlier run: the oldest of all.
        WriteText(File("errorReports.txt"), "Load_errors/1 {\"earlier\":1}\nLoad_errors/2 {\"earlier\":2}\n");
        std::vector<std::string> lines;
        auto old = engine::Log::SetSink([&](bool, const std::string& line) {
            if (line.rfind("Cloud database: ", 0) == 0) lines.push_back(line);
        });
        std::optional<EnvVar> address;
        if (!c.url.empty()) address.emplace("COLONY_DATABASE_URL", c.url);
        for (int i = 0; i < 300; ++i) ReportMessage(MT::SAVE_ERROR, "report " + std::to_string(i) + " " + padding);
        engine.reset();
        engine::Log::SetSink(old);

        std::string kept = ReadText(File("errorReports.txt"));
        EXPECT_LE(kept.size(), engine::LocalFileCloudDatabase::kMaxBytes);
        EXPECT_EQ(kept.find("earlier"), std::string::npos) << "the earlier run's reports went first";
        std::vector<int> found;
        for (size_t at = kept.find("report "); at != std::string::npos; at = kept.find("report ", at + 1))
            found.push_back(std::stoi(kept.substr(at + 7)));
        ASSERT_EQ(found.size(), 17u) << "as many as 512 KB holds";
        for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], 283 + static_cast<int>(i)) << "the newest, in order";
        if (c.url.empty()) {
            // Each report that pushed older ones out says how many.
            int dropped = 0;
            const std::regex told(R"(keeps its newest 512 KB: (\d+) reports? dropped)");
            for (const std::string& l : lines)
                if (std::smatch m; std::regex_search(l, m, told)) dropped += std::stoi(m[1]);
            EXPECT_EQ(dropped, 2 + 283);
        } else {
            ASSERT_FALSE(lines.empty());
            EXPECT_THAT(lines.back(), ::testing::HasSubstr("300 reports not sent: the newest 17 are kept in " +
                                                           File("errorReports.txt").string() +
                                                           ", 283 older ones were dropped to keep it within 512 KB; "
                                                           "2 reports of earlier runs were dropped from it"));
        }
    }
}

// A database that answers: the reports go there, a few at a time, and none stays behind.
TEST_F(ReportSenderTest, ADatabaseThatAnswersGetsEveryReportOfABurst) {
    FakeDatabase db;
    ASSERT_GT(db.port, 0);
    EnvVar address("COLONY_DATABASE_URL", "http://127.0.0.1:" + std::to_string(db.port));
    for (int i = 0; i < 40; ++i) ReportMessage(MT::SAVE_ERROR, "burst " + std::to_string(i));
    ASSERT_TRUE(db.WaitFor(40));
    engine.reset();
    EXPECT_FALSE(Has("errorReports.txt"));
}

}  // namespace
