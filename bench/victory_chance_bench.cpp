// The chance of victory: a hundred view-less battles of a four-wave camp of eight enemies a
// wave (total time on one core, battles a second), one such battle shown with its views (the
// way it was fought before), the set-up of a battle world alone, and the level map's frame
// times while it estimates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/screens.h"
#include "battle/attack_translator.h"
#include "battle/auto_battle_manager.h"
#include "battle/battle_world.h"
#include "battle/char_placer.h"
#include "battle/units_manager.h"
#include "battle/victory_chance.h"
#include "events/level_scene_logic.h"
#include "platform/engine.h"
#include "platform/engine_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "ui/localization_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

engine::Engine::Config Config(uint64_t seed) {
    auto dir = std::filesystem::temp_directory_path() / "colony-chance-bench";
    std::filesystem::create_directories(dir);
    engine::Engine::Config config;
    config.dataPath = dir.string();
    config.assetsPath = TestAssetsPath();
    config.seed = seed;
    return config;
}

WeaponPtr MakeWeapon(Weapon::WeaponType type, bool melee, Weapon::Damage dmg, float attackSpeed) {
    auto w = std::make_shared<Weapon>();
    w->waponType = type;
    w->melee = melee;
    w->damage = dmg;
    w->attackSpeed = attackSpeed;
    return w;
}

ArmorPtr MakeArmor(int power) {
    auto a = std::make_shared<Armor>();
    a->armorPower = power;
    return a;
}

// Four waves of eight: every kind, the last two a strength up.
std::shared_ptr<Attack> FourWaveCamp() {
    auto a = std::make_shared<Attack>();
    for (int g = 0; g < 4; ++g) {
        std::vector<int> wave;
        for (int j = 0; j < 8; ++j) wave.push_back(10 * (j % 6) + g / 2);
        a->stack.push_back(wave);
    }
    a->power = 80;
    return a;
}

float kDamage = 60;
int kArmor = 40;

// An armed squad with skills that fly, heal and stun: it wins some and loses some.
BattleWorld::Setup Squad(std::shared_ptr<Threat> threat) {
    BattleWorld::Setup s;
    s.threat = std::move(threat);
    s.hpRecovery = 0.3f;
    s.worn[0] = {MakeWeapon(Weapon::SWORD, true, {kDamage, 0, 0, 0}, 1.0f), MakeArmor(kArmor), {}, true};
    s.worn[1] = {MakeWeapon(Weapon::BOW, false, {0, kDamage * 0.8f, 0, 0}, 1.2f), MakeArmor(kArmor / 2), {}, true};
    s.worn[2] = {MakeWeapon(Weapon::SPEAR, true, {0, kDamage * 0.6f, kDamage * 0.3f, 0}, 0.9f), MakeArmor(kArmor), {}, true};
    s.charStats[0].skillInds = {1, 104};
    s.charStats[1].skillInds = {9, 105};
    s.charStats[2].skillInds = {5, 107};
    return s;
}

// A hundred battles without views, one after another on this core.
void BM_HundredViewlessBattles(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine host(Config(1));
    auto setup = Squad(FourWaveCamp());
    int wins = 0, frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        wins = frames = 0;
        for (int i = 0; i < 100; ++i) {
            BattleWorld world(host, setup, VictoryChance::kBaseSeed + static_cast<uint64_t>(i));
            while (!world.Done()) world.Run(BattleWorld::kFrameLimit);
            wins += world.Won();
            frames += world.Frames();
        }
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    double per = seconds / static_cast<double>(state.iterations());
    state.counters["total_s"] = per;
    state.counters["battles_per_s"] = 100 / per;
    state.counters["wins"] = wins;
    state.counters["sim_s_per_battle"] = frames / 100.0 * BattleWorld::kStep;
}
BENCHMARK(BM_HundredViewlessBattles)->Unit(benchmark::kMillisecond)->Iterations(2);

// The world's set-up alone: the engine, the catalogues and the battle screen's objects, up
// to the placement of the first wave.
void BM_WorldSetUp(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine host(Config(1));
    auto setup = Squad(FourWaveCamp());
    uint64_t seed = 1;
    for (auto _ : state) {
        BattleWorld world(host, setup, seed++);
        while (world.Frames() < 20) world.Run(1);
        benchmark::DoNotOptimize(world.Frames());
    }
}
BENCHMARK(BM_WorldSetUp)->Unit(benchmark::kMillisecond);

// The same battle as a player sees it: a fresh engine, the battle screen with its views,
// the random placement tapped, every frame laid out for the headless picture.
void BM_OneShownBattle(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    auto setup = Squad(FourWaveCamp());
    uint64_t seed = VictoryChance::kBaseSeed;
    for (auto _ : state) {
        engine::Engine e(Config(seed++));
        engine::HeadlessBackend backend(720, 1560, TestAssetsPath());
        e.SetBackend(&backend);
        BattleWorld::Prepare(e, setup);
        RegisterBattleScenes(e, {});
        e.LoadScene(BattleWorld::kSceneName);
        int open = 0;
        for (int f = 0; f < BattleWorld::kFrameLimit; ++f) {
            e.RunFrame(BattleWorld::kStep);
            auto* placer = CharPlacer::Instance();
            open = placer && placer->IsOpen() ? open + 1 : 0;
            if (open >= BattleWorld::kPlaceAfterFrames) placer->OnRandomClick();
            auto* m = AutoBattleManager::Instance();
            if (m && m->Finished()) break;
        }
        e.SetBackend(nullptr);
    }
}
BENCHMARK(BM_OneShownBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

// The level map with the estimator: each frame's processor time while the hundred runs go
// on, measured headless at a phone's size.
void BM_LevelMapFramesWhileEstimating(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    double worst = 0, total = 0, toEstimate = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        engine::Engine e(Config(3));
        engine::HeadlessBackend backend(720, 1560, TestAssetsPath());
        e.SetBackend(&backend);
        RegisterScreens(e, {});
        e.RegisterScene("Colony", [](engine::Scene& s) {
            s.Add<LocalizationManager>();
            s.Add<UnitsManager>();
            s.Add<AttackTranslator>();
        });
        e.LoadScene("Colony");
        e.Advance(0.1);
        auto* units = UnitsManager::Instance();
        units->levels.assign(200, nullptr);
        for (int i = 0; i < 30; ++i) units->levels[static_cast<size_t>(i)] = FourWaveCamp();
        units->colonyHealth = 50;
        e.LoadScene("LevelScene");
        auto start = Clock::now();
        bool began = false;
        for (int f = 0; f < 60 * 120; ++f) {
            auto t0 = Clock::now();
            e.RunFrame(1.0 / 60);
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            auto* chance = VictoryChance::Instance();
            if (chance && chance->computing) began = true;
            if (began) {
                worst = std::max(worst, ms);
                total += ms;
                ++frames;
            }
            if (began && chance && !chance->computing) break;
        }
        toEstimate += std::chrono::duration<double>(Clock::now() - start).count();
        e.SetBackend(nullptr);
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["estimate_s"] = benchmark::Counter(toEstimate, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelMapFramesWhileEstimating)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
