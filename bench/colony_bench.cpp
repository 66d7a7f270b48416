// The colony screen's cost: one frame with every manager of the colony running (no
// drawing), and how much game time one second of headless simulation covers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/screens.h"
#include "core/game_manager.h"
#include "economy/buildings_logic.h"
#include "economy/buildings_manager.h"
#include "economy/resourses_manager.h"
#include "economy/works_taps.h"
#include "platform/engine_ui.h"
#include "platform/log.h"

using namespace engine;

namespace {

Engine::Config ColonyConfig() {
    Engine::Config c;
    c.dataPath = (std::filesystem::temp_directory_path() / "colony-bench").string();
    std::filesystem::remove_all(c.dataPath);
    std::filesystem::create_directories(c.dataPath);
    return c;
}

// Opens a new colony with two upgrades under way, as a player's screen would be.
void OpenBusyColony(Engine& engine) {
    RegisterMainScene(engine);
    engine.LoadScene("MainScene");
    engine.Advance(3.0);
    if (ResoursesManager::Instance())
        for (int i = 0; i < 6; ++i) ColonyModel::Instance().SetResourse(i, 100000);
    if (auto* bm = BuildingsManager::Instance())
        for (Building& b : bm->buildings) b.maxLvl = 10;
    if (auto* logic = BuildingsLogic::Instance()) {
        logic->OnBuildClick(BuildingsManager::WORKSHOP);
        logic->OnBuildClick(BuildingsManager::MINE);
    }
}

void BM_ColonyFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(ColonyConfig());
    OpenBusyColony(engine);
    for (auto _ : state) engine.RunFrame(1.0 / 60.0);
    state.counters["frames"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_ColonyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same with the works tab open: its six rows are on screen and kept up to date.
void BM_ColonyFrameWorksTab(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(ColonyConfig());
    OpenBusyColony(engine);
    if (auto* tab = dynamic_cast<Button*>(engine.FindWidget("MainScene/tabs/worksTab"))) tab->Click();
    engine.RunFrame(1.0 / 60.0);
    for (auto _ : state) engine.RunFrame(1.0 / 60.0);
    state.counters["frames"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_ColonyFrameWorksTab)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Frames of 1/60 s of game time, back to back: the in-game hours one real second covers.
void BM_ColonySimulationSpeed(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(ColonyConfig());
    OpenBusyColony(engine);
    double gameSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 600; ++i) engine.RunFrame(1.0 / 60.0);  // ten game seconds
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += 10.0;
    }
    state.counters["game_hours_per_second"] = wallSeconds > 0 ? gameSeconds / 3600.0 / wallSeconds : 0;
}
BENCHMARK(BM_ColonySimulationSpeed)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
