// The wave composer: the time to compose one event's four waves from the enemy catalogue, by
// the strength of the last won level (the median of repeated runs is the figure to read).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "battle/units_manager.h"
#include "events/event_generator.h"
#include "platform/engine.h"
#include "platform/engine_fixture.h"
#include "platform/log.h"
#include "ui/localization_manager.h"

namespace {

void BM_ComposeEventWaves(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "colony-events-bench";
    std::filesystem::create_directories(dir);
    engine::Engine::Config config;
    config.dataPath = dir.string();
    config.assetsPath = TestAssetsPath();
    config.seed = 11;
    engine::Engine e(config);
    e.RegisterScene("Catalogue", [](engine::Scene& s) {
        s.Add<LocalizationManager>();
        s.Add<UnitsManager>();
    });
    e.LoadScene("Catalogue");
    e.RunFrame(1.0 / 60);
    e.RunFrame(1.0 / 60);
    auto* units = UnitsManager::Instance();
    units->lastCompletedLvl = static_cast<int>(state.range(0));
    const float strength = EventGenerator::EventStrength();
    size_t enemies = 0;
    for (auto _ : state) {
        auto waves = EventGenerator::StacksByPower(strength, Threat::ThreatType::EVENT, units);
        for (const auto& w : waves) enemies += w.size();
        benchmark::DoNotOptimize(waves);
    }
    state.counters["strength"] = strength;
    state.counters["enemies/event"] = static_cast<double>(enemies) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ComposeEventWaves)
    ->Arg(-1)
    ->Arg(9)
    ->Arg(30)
    ->Arg(60)
    ->Arg(119)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
