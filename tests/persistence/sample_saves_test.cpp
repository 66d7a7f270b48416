// The sample saves, read and written again, stay byte for byte what the game wrote for them
// when the samples were taken: the file, the error report's JSON, the range check's verdict,
// and the file a colony writes after the sample was delivered into it and captured back.
// COLONY_UPDATE_SAMPLES=1 rewrites the expected files (only when the form is meant to change).
#include <cstdlib>

#include "core/counter.h"
#include "persistence/game_state_check.h"
#include "pipeline_fixture.h"
#include "state_handover.h"

namespace {

namespace fs = std::filesystem;

const fs::path kHere = fs::path(__FILE__).parent_path();
const fs::path kExpected = kHere / "samples";

struct Sample {
    const char* name;  // the expected files are named after it
    fs::path file;
    const char* problem;  // the range check's verdict, empty when the colony may take it
    bool canonical;       // the writer's own form: written again, it is the sample itself
};

const Sample kSamples[] = {
    {"fresh-save", kHere / "fresh-save.xml", "", true},
    {"corpus-fresh", kHere / "../../fuzz/corpus/save/fresh.xml", "", true},
    {"corpus-full", kHere / "../../fuzz/corpus/save/full.xml", "resoures[10] is 2147483647, outside 0..1000000000",
     false},
    // Several values out of range: the first in the file's order is named.
    {"corpus-limits", kHere / "../../fuzz/corpus/save/limits.xml", "resoures[0] is 2147483640, outside 0..1000000000",
     false},
    {"late-colony", kExpected / "late-colony.xml", "", true},
};

bool Updating() {
    const char* v = std::getenv("COLONY_UPDATE_SAMPLES");
    return v && *v == '1';
}

// Compares `actual` with the expected file byte for byte (or rewrites it when updating).
void ExpectSame(const std::string& actual, const fs::path& expected) {
    if (Updating()) {
        WriteText(expected, actual);
        return;
    }
    ASSERT_TRUE(fs::exists(expected)) << expected;
    std::string want = ReadText(expected);
    if (actual == want) return;
    size_t at = 0;
    while (at < actual.size() && at < want.size() && actual[at] == want[at]) ++at;
    fs::path seen = fs::temp_directory_path() / (expected.filename().string() + ".actual");
    WriteText(seen, actual);
    ADD_FAILURE() << expected << " differs from byte " << at << " on (written: " << seen << ")\n  expected: "
                  << want.substr(at > 80 ? at - 80 : 0, 160) << "\n  actual:   " << actual.substr(at > 80 ? at - 80 : 0, 160);
}

GameState Read(const Sample& s) {
    GameState state;
    std::string error;
    std::string text = ReadText(s.file);
    EXPECT_FALSE(text.empty()) << s.file;
    EXPECT_TRUE(GameStateFile::Read(text, state, error)) << s.name << ": " << error;
    return state;
}

TEST(SampleSaves, ReadAndWrittenAgainStayTheSame) {
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.name);
        GameState state = Read(s);
        if (s.canonical) EXPECT_TRUE(ToXml(state) == ReadText(s.file));
        else ExpectSame(ToXml(state), kExpected / (std::string(s.name) + ".resaved.xml"));
        ExpectSame(GameStateFile::ToJson(state).dump(1) + "\n", kExpected / (std::string(s.name) + ".report.json"));
        EXPECT_EQ(GameStateCheck::FirstProblem(state), s.problem);
    }
}

class SampleColonyTest : public PipelineTest {};

// Each sample the colony may take, delivered into the colony screen and captured back at once:
// what every link gives and takes. (The screen has begun a new colony first, so the warehouse,
// already read in, writes what it holds; the fight left early is captured as none.)
TEST_F(SampleColonyTest, DeliveredAndCapturedStayTheSame) {
    for (const Sample& s : kSamples) {
        if (*s.problem) continue;
        SCOPED_TRACE(s.name);
        engine->LoadScene("MainScene");
        Advance(0.5);
        ASSERT_TRUE(SaveLoadLogic::Instance() && SaveLoadLogic::Instance()->hasLoaded);

        LoadDataDeliver deliver;
        bool delivered = false;
        deliver.OnDatadelivered.AddListener([&](LoadDataDeliver*, bool ok) { delivered = ok; });
        deliver.DeliveLoadedData(std::make_shared<GameState>(Read(s)));
        ASSERT_TRUE(delivered) << deliver.failure;

        std::shared_ptr<GameState> captured = CaptureColony();
        ASSERT_TRUE(captured);
        ExpectSame(ToXml(*captured), kExpected / (std::string(s.name) + ".colony.xml"));
        TearDownKeepingData();
    }
}

}  // namespace
