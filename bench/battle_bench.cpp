// Battle timings: one unit's turn on a full grid, a whole sandbox battle of four waves of 8
// and of 24 enemies and the colony's four-wave event battle of 8 a wave, simulated headless,
// reported as a multiple of real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "battle/attack_translator.h"
#include "battle/auto_battle_manager.h"
#include "battle/battle_effects.h"
#include "battle/battle_setup.h"
#include "battle/char_placer.h"
#include "battle/core_battle_manager.h"
#include "battle/sandbox_battle_manager.h"
#include "battle/skill_behaviour.h"
#include "battle/units_manager.h"
#include "core/threat.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "platform/engine_fixture.h"
#include "platform/log.h"
#include "ui/localization_manager.h"
#include "ui/ui_kit.h"

namespace {

engine::Engine::Config BenchConfig(uint64_t seed) {
    auto dir = std::filesystem::temp_directory_path() / "colony-battle-bench";
    std::filesystem::create_directories(dir);
    engine::Engine::Config config;
    config.dataPath = dir.string();
    config.assetsPath = TestAssetsPath();
    config.seed = seed;
    return config;
}

void AddBenchBattle(engine::Scene& s, bool withPlacer) {
    auto* core = AddBattleObjects(s);
    core->usePlacer = withPlacer;
    if (withPlacer) {
        s.Add<CharPlacer>();
    }
}

// Every cell holds a unit; the acting melee unit has no enemy within reach and no free
// cell to step to, so its turn runs every query and a path search that finds nothing.
void BM_UnitTurnOnFullGrid(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine e(BenchConfig(1));
    e.RegisterScene("Battle", [](engine::Scene& s) { AddBenchBattle(s, false); });
    e.LoadScene("Battle");
    e.RunFrame(1.0 / 60);
    e.RunFrame(1.0 / 60);
    auto* core = CoreBattleManager::Instance();
    core->CreateBattleGround();
    auto record = [](bool ally) {
        Unit u;
        u.ally = ally;
        u.health = 100;
        auto weapon = std::make_shared<Weapon>();
        weapon->melee = true;
        weapon->damage.slash = 5;
        u.weapon = weapon;
        u.armor = std::make_shared<const Armor>();
        return u;
    };
    UnitObject* actor = nullptr;
    for (int i = 0; i < 80; ++i) {
        bool ally = i < 40;  // allies fill rows 0..4, enemies rows 5..9
        UnitObject* u = core->CreateUnit(record(ally), i);
        core->unitsList.push_back(u);
        if (i == 0) actor = u;
    }
    for (auto _ : state) {
        actor->moveCd = 0;
        actor->weaponCd = 1;
        actor->inWeaponCd = false;
        core->UpdateCellStates(actor->isAlly);
        actor->OnTick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UnitTurnOnFullGrid)->Unit(benchmark::kMicrosecond);

// A whole sandbox battle: four waves of the given number of enemies, placed at random, on the virtual clock.
void BM_FourWaveBattleHeadless(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    double simulated = 0, real = 0;
    int waves = 0, ticks = 0;
    uint64_t seed = 1;
    const int waveSize = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::Engine e(BenchConfig(seed++));
        SandboxBattleManager* mgr = nullptr;
        CoreBattleManager* core = nullptr;
        e.RegisterScene("Battle", [&](engine::Scene& s) {
            AddBenchBattle(s, true);
            core = CoreBattleManager::Instance();
            mgr = s.Add<SandboxBattleManager>();
            mgr->autoPlace = true;
            mgr->fightEveryWave = true;  // always the whole four waves
            mgr->waveCount = 4;
            mgr->waveSize = waveSize;
            mgr->wallLvl = 10;
        });
        e.LoadScene("Battle");
        auto t0 = std::chrono::steady_clock::now();
        double start = e.Time().unscaledTime;
        for (int i = 0; i < 60 * 60 * 10 && !(mgr && mgr->finished); ++i) {
            e.RunFrame(1.0 / 60);
            if (core && core->tickCount > 0) ticks = std::max(ticks, core->tickCount);
        }
        auto t1 = std::chrono::steady_clock::now();
        simulated += e.Time().unscaledTime - start;
        real += std::chrono::duration<double>(t1 - t0).count();
        waves += mgr ? static_cast<int>(mgr->results.size()) : 0;
    }
    state.counters["x_realtime"] = real > 0 ? simulated / real : 0;
    state.counters["sim_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["waves"] = benchmark::Counter(waves, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FourWaveBattleHeadless)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(3);

// The colony's event battle: four waves of eight enemies behind the wall, the characters
// placed at random each wave and carried over with their health, headless on the virtual
// clock to the end panel, reported as a multiple of real time.
void BM_FourWaveEventBattleHeadless(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    double simulated = 0, real = 0;
    int waves = 0, wins = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        engine::Engine e(BenchConfig(seed++));
        AutoBattleManager* mgr = nullptr;
        e.RegisterScene("MainScene", [](engine::Scene&) {});
        e.RegisterScene("TestBattleScene", [&](engine::Scene& s) {
            auto* carrier = s.Add<AttackTranslator>();
            auto threat = std::make_shared<Event>();
            threat->power = 40;
            // Weakest strengths, so the colony holds and all four waves are fought.
            for (int w = 0; w < 4; ++w) threat->stack.push_back({0, 10, 20, 30, 40, 50, w % 2, 20 + w % 2});
            carrier->PrepareAttackTranslatorToBattle(threat, {}, 10, {}, 0.4f);
            AddBenchBattle(s, true);
            mgr = s.Add<AutoBattleManager>();
            mgr->autoPlace = true;
        });
        e.LoadScene("TestBattleScene");
        auto t0 = std::chrono::steady_clock::now();
        double start = e.Time().unscaledTime;
        // The colony's fighters wear a sword, a bow and a staff with light armour, as the
        // practice battle's kit.
        bool equipped = false;
        for (int i = 0; i < 60 * 60 * 10 && !(mgr && mgr->ended); ++i) {
            e.RunFrame(1.0 / 60);
            auto* units = UnitsManager::Instance();
            auto* weapons = WeaponItemsManager::Instance();
            auto* armors = ArmorItemManager::Instance();
            if (!equipped && units && units->IsBuilt() && weapons && weapons->IsBuilt() && armors) {
                const int weapon[] = {11, 51, 1}, armor[] = {2011, 2001, 2021};
                for (int c = 0; c < 3; ++c)
                    if (UnitPtr rec = units->FindUnitById(100 + c)) {
                        rec->weapon = weapons->FindWeaponById(weapon[c]);
                        rec->armor = armors->FindToolById(armor[c]);
                    }
                equipped = true;
            }
        }
        auto t1 = std::chrono::steady_clock::now();
        simulated += e.Time().unscaledTime - start;
        real += std::chrono::duration<double>(t1 - t0).count();
        waves += mgr ? mgr->CurrentWave() + 1 : 0;
        wins += mgr && mgr->win ? 1 : 0;
    }
    state.counters["x_realtime"] = real > 0 ? simulated / real : 0;
    state.counters["sim_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["waves"] = benchmark::Counter(waves, benchmark::Counter::kAvgIterations);
    state.counters["wins"] = benchmark::Counter(wins, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FourWaveEventBattleHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
