// The cost of a save and of a load of a late-game colony: capture and write, read and deliver.
// Run: ./build/bench/colony_bench --benchmark_filter=Save
// The saves run in the steady state of a long game: a save log at its 1,000 entries and a
// colony of 120 levels. BM_SaveMainThread is what the frame pays (capture, text, handing the
// bytes over); BM_SaveUntilDurable also waits until the files are synced on disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/screens.h"
#include "persistence/directors.h"
#include "persistence/game_state_creator.h"
#include "persistence/save_load_logic.h"
#include "persistence/save_logger.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "persistence/state_fixture.h"  // tests/persistence: the full record
#if __has_include("platform/storage_writer.h")
#include "platform/storage_writer.h"
#define COLONY_HAS_WRITER 1
#endif

namespace {

// A late-game record: every member filled, 120 levels of three waves each, 20 events.
GameState LateGame() {
    GameState s = FullState();
    s.bildsTime[3] = 5400;  // the fixture's largest float is no build time a load accepts
    std::vector<std::shared_ptr<Attack>> levels;
    for (int i = 0; i < 120; ++i) {
        auto a = std::make_shared<Attack>();
        a->stack = {{11, 12, 13, 14}, {21, 22, 23}, {31, 32, 33, 34, 35}};
        a->power = 6 + i * 2;
        a->reward = std::make_shared<ResourseReward>(std::vector<int>(10, i), "");
        a->essenceCount = 5;
        a->ind = i;
        levels.push_back(a);
    }
    s.levels = levels;
    for (int i = 0; i < 20; ++i)
        s.events.push_back(EventState{{{11, 12}, {13}}, GameTime(0, i, 3, 40), i < 19, false, 40, Threat::ThreatType::EVENT});
    return s;
}

// Waits for the writer (nothing to wait for when the saves write on the main thread).
void FinishWrites() {
#ifdef COLONY_HAS_WRITER
    engine::StorageWriter::OfRun().Finish();
#endif
}

struct Colony {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("colony-bench-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Engine> engine;
    Colony() {
        engine::Log::SetQuiet(true);
        std::filesystem::create_directories(dir);
        engine::Engine::Config c;
        c.dataPath = dir.string();
        engine = std::make_unique<engine::Engine>(c);
        // About 17 hours of play: the log holds its newest 1,000 entries.
        SaveLogJson log;
        for (size_t i = 0; i < SaveLogger::kMaxEntries; ++i)
            log.log.push_back(
                {"23.12.2026 19:" + std::to_string(10 + i % 50) + ":00", i % 3 ? "save.txt" : "reserveSave.txt"});
        SaveLogger::WriteLogFile(log);
        FinishWrites();
        RegisterMainScene(*engine);
        engine->LoadScene("MainScene");
        engine->Advance(1);
    }
    ~Colony() {
        FinishWrites();
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

void PlayLateGame(const GameState& late) {
    // The colony came from a late-game file: what the managers still to come own passes through.
    StateRowTable::Instance()->SetBase(std::make_shared<const GameState>(late));
}

void BM_SaveMainThread(benchmark::State& st) {
    Colony colony;
    GameState late = LateGame();
    PlayLateGame(late);
    SaveLoadLogic::Instance()->Save();  // the first save reads the log
    FinishWrites();
    for (auto _ : st) {
        benchmark::DoNotOptimize(SaveLoadLogic::Instance()->Save());
        st.PauseTiming();
        FinishWrites();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_SaveMainThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveUntilDurable(benchmark::State& st) {
    Colony colony;
    GameState late = LateGame();
    PlayLateGame(late);
    SaveLoadLogic::Instance()->Save();
    FinishWrites();
    for (auto _ : st) {
        benchmark::DoNotOptimize(SaveLoadLogic::Instance()->Save());
        FinishWrites();
    }
}
BENCHMARK(BM_SaveUntilDurable)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoadReadAndDeliver(benchmark::State& st) {
    Colony colony;
    GameState late = LateGame();
    late.timeOfSave = colony.engine->Clock().Now().ToGeneralText();
    std::string xml, error;
    GameStateFile::Write(late, xml, error);
    engine::Storage::AtomicReplace(colony.engine->Files().DataFile("save.txt"), xml);
    for (auto _ : st) {
        LocalLoader loader;
        std::shared_ptr<GameState> loaded;
        loader.OnSaveLoaded.AddListener([&](ILoader*, const LoadDataEventArgs& a) { loaded = a.GetLoadedData(); });
        loader.StartLoad("save.txt");
        if (!loaded) {
            st.SkipWithError("the late-game save was refused");
            break;
        }
        LoadDataDeliver deliver;
        deliver.DeliveLoadedData(loaded);
        benchmark::DoNotOptimize(loaded);
    }
    st.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_LoadReadAndDeliver)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A hostile save just under the size cap: 90,000 running boosts. It must be refused quickly
// (the range check), not delivered into a colony whose every frame walks the list.
void BM_LoadHostileBoosts(benchmark::State& st) {
    Colony colony;
    GameState s;
    s.timeOfSave = colony.engine->Clock().Now().ToGeneralText();
    std::string xml, error;
    GameStateFile::Write(s, xml, error);
    std::string many;
    for (int i = 0; i < 90000; ++i) many += "<BoostState><time>9</time></BoostState>";
    xml.replace(xml.find("<boostStates />"), 15, "<boostStates>" + many + "</boostStates>");
    engine::Storage::AtomicReplace(colony.engine->Files().DataFile("save.txt"), xml);
    for (auto _ : st) {
        LocalLoader loader;
        bool valid = true;
        loader.OnSaveLoaded.AddListener([&](ILoader*, const LoadDataEventArgs& a) { valid = a.IsValid(); });
        loader.StartLoad("save.txt");
        if (valid) {
            st.SkipWithError("90,000 boosts were accepted");
            break;
        }
    }
    st.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_LoadHostileBoosts)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
