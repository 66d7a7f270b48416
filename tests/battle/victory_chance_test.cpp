// The chance of victory: battles fought in worlds of their own end as the shown battle
// does, the estimate reads a camp's strength, and its slices stay within their frames.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/known_layout_issues.h"
#include "app/player_tap.h"
#include "app/screens.h"
#include "battle/attack_translator.h"
#include "battle/auto_battle_manager.h"
#include "battle/battle_world.h"
#include "battle/char_placer.h"
#include "battle/core_battle_manager.h"
#include "battle/units_manager.h"
#include "battle/victory_chance.h"
#include "events/level_scene_logic.h"
#include "platform/headless/headless_backend.h"
#include "platform/layout_check.h"
#include "platform/sdl/sdl_backend.h"
#include "ui/localization_manager.h"
#include "platform/engine_fixture.h"
#include "ui/settings_manager.h"
#include "ui/settings_state.h"

namespace {

WeaponPtr MakeWeapon(Weapon::WeaponType type, bool melee, Weapon::Damage dmg, float attackSpeed) {
    auto w = std::make_shared<Weapon>();
    w->waponType = type;
    w->melee = melee;
    w->damage = dmg;
    w->attackSpeed = attackSpeed;
    return w;
}

ArmorPtr MakeArmor(int power, Armor::Defence def = {}) {
    auto a = std::make_shared<Armor>();
    a->armorPower = power;
    a->defence = def;
    return a;
}

std::shared_ptr<Threat> Camp(std::vector<std::vector<int>> stack, int power = 40) {
    auto a = std::make_shared<Attack>();
    a->stack = std::move(stack);
    a->power = power;
    return a;
}

std::vector<int> Wave(std::initializer_list<int> ids) { return ids; }
std::vector<int> Same(int id, int n) { return std::vector<int>(static_cast<size_t>(n), id); }

// Three characters as a colony sends them: a swordsman, an archer and a spearman, with
// skills that fly, heal and stun, so the landing of every kind of attack counts.
BattleWorld::Setup Squad(std::shared_ptr<Threat> threat, float dmg = 1) {
    BattleWorld::Setup s;
    s.threat = std::move(threat);
    s.hpRecovery = 0.2f;
    s.worn[0] = {MakeWeapon(Weapon::SWORD, true, {6 * dmg, 0, 0, 0}, 1.0f), MakeArmor(6), {}, true};
    s.worn[1] = {MakeWeapon(Weapon::BOW, false, {0, 5 * dmg, 0, 0}, 1.2f), MakeArmor(2), {}, true};
    s.worn[2] = {MakeWeapon(Weapon::SPEAR, true, {0, 4 * dmg, 2 * dmg, 0}, 0.9f), MakeArmor(4), {}, true};
    s.charStats[0].skillInds = {1, 104};
    s.charStats[1].skillInds = {9, 105};
    s.charStats[2].skillInds = {5, 107};
    return s;
}

// Characters with nothing in their hands.
BattleWorld::Setup Bare(std::shared_ptr<Threat> threat) {
    BattleWorld::Setup s;
    s.threat = std::move(threat);
    return s;
}

class VictoryChanceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene("Host", [this](engine::Scene& s) { chance = s.Add<VictoryChance>(); });
        engine->LoadScene("Host");
        Frame();
    }
    // Runs the estimate to its end with slices that the clock never cuts short.
    void Finish(int maxFrames = 200000) {
        chance->sliceSeconds = 1e9;
        for (int i = 0; i < maxFrames && chance->computing; ++i) Frame();
    }
    VictoryChance* chance = nullptr;
};

// The battle fought as a player sees it: a fresh engine with the run's seed, the colony's
// battle screen with its views, the random placement tapped on the
// screen on the frame the world presses it. Returns won, and the frames it took.
std::pair<bool, int> ShownBattle(const std::string& dataDir, const BattleWorld::Setup& setup, uint64_t seed) {
    engine::Engine::Config config;
    config.dataPath = dataDir;
    config.assetsPath = TestAssetsPath();
    config.seed = seed;
    engine::Engine::Scope alone(nullptr);  // the test's own engine steps aside
    engine::Engine e(config);
    BattleWorld::Prepare(e, setup);
    RegisterBattleScenes(e, {});
    e.LoadScene(BattleWorld::kSceneName);
    int frames = 0, open = 0;
    bool tapNext = false;
    while (frames < BattleWorld::kFrameLimit) {
        if (tapNext) {
            EXPECT_TRUE(player::Tap(e, std::string(BattleWorld::kSceneName) + "/placer/buttons/random"));
            tapNext = false;
        } else {
            e.RunFrame(BattleWorld::kStep);
        }
        ++frames;
        auto* placer = CharPlacer::Instance();
        open = placer && placer->IsOpen() ? open + 1 : 0;
        tapNext = open >= BattleWorld::kPlaceAfterFrames;
        auto* m = AutoBattleManager::Instance();
        if (m && m->Finished()) return {m->win, frames};
    }
    return {false, frames};
}

}  // namespace

TEST_F(VictoryChanceTest, ASideEngineAnswersForItselfAndHandsBack) {
    engine::Engine* host = engine.get();
    {
        BattleWorld world(*engine, Bare(Camp({Wave({0})})), 7);
        EXPECT_EQ(&engine::E(), host);
        world.Run(3);
        EXPECT_EQ(&engine::E(), host);
        // Each side looks its managers up afresh after a swap: neither answers with the other's.
        EXPECT_EQ(VictoryChance::Instance(), chance);
        EXPECT_EQ(CoreBattleManager::Instance(), nullptr);
        {
            engine::Engine::Scope inside(&world.World());
            EXPECT_EQ(&engine::E(), &world.World());
            EXPECT_EQ(VictoryChance::Instance(), nullptr);
            EXPECT_NE(CoreBattleManager::Instance(), nullptr);
        }
        EXPECT_EQ(CoreBattleManager::Instance(), nullptr);
        EXPECT_EQ(VictoryChance::Instance(), chance);
    }
    EXPECT_EQ(&engine::E(), host);
    EXPECT_EQ(engine->Time().frameCount, 1) << "the world's frames ran on the host";
}

// The world's survivors fight with the levels the colony bought, as the shown battle's do.
TEST_F(VictoryChanceTest, AWorldsSurvivorsFightWithTheColonysSkillLevels) {
    BattleWorld::Setup setup = Bare(Camp({Wave({0})}));
    setup.charStats[0].skillInds = {3, 102};
    setup.skillLevels = {{3, 3}, {102, 2}};
    BattleWorld world(*engine, setup, 11);
    world.Run(60);
    engine::Engine::Scope inside(&world.World());
    auto* units = UnitsManager::Instance();
    ASSERT_TRUE(units);
    auto rec = units->FindUnitById(100);
    ASSERT_TRUE(rec && rec->activeSkill && rec->passiveSkill);
    EXPECT_EQ(rec->activeSkill->lvl, 3);
    EXPECT_EQ(rec->passiveSkill->lvl, 2);
}

// Same seed, same taps: the world without views ends every battle on the same frame with
// the same result as the shown battle.
TEST_F(VictoryChanceTest, AWorldWithoutViewsFightsAsTheShownBattle) {
    // A camp the squad beats about half the time.
    auto setup = Squad(Camp({Wave({0, 10, 20, 30}), Wave({1, 11, 21, 31, 41, 51})}), 4);
    int wins = 0;
    const std::vector<uint64_t> seeds{1, 2, 3, 4, 5, 6, 7, 8};
    for (uint64_t seed : seeds) {
        BattleWorld world(*engine, setup, seed);
        while (!world.Done()) world.Run(1000);
        auto [shownWin, shownFrames] = ShownBattle((dataDir / "shown").string(), setup, seed);
        EXPECT_EQ(world.Won(), shownWin) << "seed " << seed;
        EXPECT_EQ(world.Frames(), shownFrames) << "seed " << seed;
        wins += world.Won();
    }
    // Both endings occur, so the comparison saw wins and losses.
    EXPECT_GT(wins, 0);
    EXPECT_LT(wins, static_cast<int>(seeds.size()));
}

// The estimate over the camps that leave no doubt, and over the camp above: the share of
// the estimate is the share of the same seeded battles fought one by one on the battle screen.
TEST_F(VictoryChanceTest, TheEstimateReadsTheCampsStrength) {
    struct Case {
        const char* what;
        BattleWorld::Setup setup;
        int minPercent, maxPercent;
    };
    const std::vector<Case> cases = {
        {"two weakest zombies against an armed squad", Squad(Camp({Wave({0, 0})}), 3), 91, 100},
        {"four waves of the strongest against bare hands",
         Bare(Camp({Same(9, 8), Same(19, 8), Same(29, 8), Same(39, 8)})), 0, 9},
    };
    EXPECT_EQ(chance->runs, VictoryChance::kDefaultRuns);
    chance->runs = 30;  // the default hundred says no more on camps as plain as these
    for (const Case& c : cases) {
        chance->StartEstimate(c.setup);
        Finish();
        EXPECT_FALSE(chance->computing) << c.what;
        EXPECT_EQ(chance->runsDone, 30) << c.what;
        EXPECT_GE(chance->Percent(), c.minPercent) << c.what;
        EXPECT_LE(chance->Percent(), c.maxPercent) << c.what;
    }

    auto setup = Squad(Camp({Wave({0, 10, 20, 30}), Wave({1, 11, 21, 31, 41, 51})}), 4);
    chance->runs = 8;
    chance->StartEstimate(setup);
    Finish();
    int wins = 0;
    for (int i = 0; i < chance->runs; ++i)
        wins += ShownBattle((dataDir / "shown").string(), setup, chance->baseSeed + static_cast<uint64_t>(i)).first;
    EXPECT_EQ(chance->wins, wins);
    EXPECT_EQ(chance->runsDone, 8);
}

// However the runs are cut into slices, a slice keeps to its frames, the count of runs
// only grows, and the estimate comes out the same.
TEST_F(VictoryChanceTest, SlicesKeepToTheirFramesAndChangeNothing) {
    auto setup = Squad(Camp({Wave({0, 10, 20, 30}), Wave({1, 11, 21, 31, 41, 51})}), 4);
    chance->runs = 6;
    chance->sliceSeconds = 1e9;
    struct Result {
        int wins, slices;
    };
    auto estimate = [&](int sliceFrames) {
        chance->sliceFrames = sliceFrames;
        chance->framesPerCheck = 30;
        chance->StartEstimate(setup);
        int slices = 0, lastDone = 0;
        while (chance->computing && slices < 100000) {
            Frame();
            ++slices;
            EXPECT_LE(chance->lastSliceFrames, sliceFrames);
            EXPECT_GE(chance->runsDone, lastDone);
            lastDone = chance->runsDone;
        }
        return Result{chance->wins, slices};
    };
    Result whole = estimate(100000);
    Result cut = estimate(45);
    EXPECT_EQ(cut.wins, whole.wins);
    EXPECT_GT(cut.slices, whole.slices * 10) << "the small slices did not cut the work";
}

TEST_F(VictoryChanceTest, FollowingAThreatStartsOnceAndStopsWithNone) {
    auto camp = Camp({Wave({0})});
    chance->Follow(camp);
    unsigned started = chance->revision;
    EXPECT_TRUE(chance->computing);
    Frame();
    int done = chance->runsDone;
    chance->Follow(camp);
    EXPECT_EQ(chance->revision, started) << "the same camp started again";
    EXPECT_EQ(chance->runsDone, done);
    chance->Follow(Camp({Wave({1})}));
    EXPECT_EQ(chance->revision, started + 1);
    EXPECT_EQ(chance->runsDone, 0);
    chance->Follow(nullptr);
    EXPECT_FALSE(chance->computing);
    EXPECT_EQ(chance->Subject(), nullptr);
    // A camp with no wave has nothing to fight.
    chance->Follow(Camp({}));
    EXPECT_FALSE(chance->computing);
}

TEST(VictoryChanceSettings, TheRunCountIsReadAndWrittenWhenChanged) {
    SettingsState s;
    EXPECT_EQ(SettingsFile::Write(s).find("chanceRuns"), std::string::npos) << "the usual form changed";
    s.chanceRuns = 40;
    SettingsState back;
    std::string error;
    ASSERT_TRUE(SettingsFile::Read(SettingsFile::Write(s), back, error)) << error;
    EXPECT_EQ(back.chanceRuns, 40);
    for (const char* bad : {"0", "-3", "1001", "many"}) {
        SettingsState out;
        EXPECT_FALSE(SettingsFile::Read(std::string("<SettingsState><chanceRuns>") + bad + "</chanceRuns></SettingsState>",
                                        out, error))
            << bad;
    }
}

// On the level map: the chosen camp's chance under its waves, refined while the runs go on,
// laid out whole at phone sizes in both languages.
class VictoryChanceMapTest : public EngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(engine::InitSdl(false, error)) << error;  // the fonts measure the texts
    }
    static void TearDownTestSuite() { engine::QuitSdl(); }
};

TEST_P(VictoryChanceMapTest, TheChosenCampsChanceShowsUnderItsWaves) {
    engine->GetDevice().languageOverride = GetParam();
    RegisterLevelScene(*engine);
    engine->RegisterScene("Colony", [](engine::Scene& s) {
        s.Add<LocalizationManager>();
        s.Add<UnitsManager>();
        s.Add<AttackTranslator>();
    });
    const std::string panel = "LevelScene/page/info/victoryChance";
    for (engine::Vec2 size : {engine::Vec2{540, 960}, engine::Vec2{720, 1560}, engine::Vec2{1080, 2400}}) {
        SCOPED_TRACE(std::string(GetParam()) + " " + std::to_string(static_cast<int>(size.x)));
        engine::HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
        engine->SetBackend(&backend);
        engine->LoadScene("Colony");
        Advance(0.1);
        auto* units = UnitsManager::Instance();
        units->levels.assign(200, nullptr);
        for (int i = 0; i < 10; ++i) units->levels[static_cast<size_t>(i)] = std::static_pointer_cast<Attack>(
                                          Camp({Wave({0, 10, 20, 30}), Wave({1, 11, 21, 31, 41, 51})}));
        units->colonyHealth = 20;
        BattleWorld::Setup squad = Squad(nullptr, 4);
        ColonyEquipment::Of(*engine).worn = squad.worn;
        AttackTranslator::Instance()->charStats = squad.charStats;
        AttackTranslator::Instance()->hpRecovery = squad.hpRecovery;
        engine->LoadScene("LevelScene");
        VictoryChance* chance = nullptr;
        for (int i = 0; i < 600 && !(chance && chance->runsDone >= 3); ++i) {
            Frame();
            chance = VictoryChance::Instance();
        }
        ASSERT_NE(chance, nullptr);
        ASSERT_GE(chance->runsDone, 3);
        EXPECT_EQ(chance->Subject(), LevelSceneLogic::Instance()->attacks1[0].get());
        engine::Widget* w = engine->FindWidget(panel);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->VisibleInTree());
        Frame();
        auto* percent = engine->FindWidget(panel + "/top/percent");
        EXPECT_EQ(dynamic_cast<engine::Text*>(percent)->text, std::to_string(chance->Percent()) + " %");
        auto* runs = dynamic_cast<engine::Text*>(engine->FindWidget(panel + "/runs"));
        EXPECT_NE(runs->text.find(std::to_string(chance->runsDone)), std::string::npos) << runs->text;
        engine::LayoutPass::Run(engine->ActiveScene()->Root());
        for (const engine::LayoutIssue& issue :
             engine::CheckLayout(engine->ActiveScene()->Root(), player::VisibleCanvas(*engine), backend.Measure(),
                                 size.x / 1080.f, layout_known::AlphabetOf(GetParam())))
            if (issue.path.rfind(panel, 0) == 0 && !layout_known::IsKnown(issue)) ADD_FAILURE() << issue.ToString();
        if (const char* dir = std::getenv("COLONY_SHOT_DIR")) {
            Frame();
            std::string error;
            EXPECT_TRUE(backend.SaveScreenshot(std::string(dir) + "/chance_" + GetParam() + "_" +
                                                   std::to_string(static_cast<int>(size.x)) + ".png",
                                               error))
                << error;
        }
        engine->LoadScene("Colony");
        Frame();
        engine->SetBackend(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, VictoryChanceMapTest, ::testing::Values("ru", "en"));

TEST_F(VictoryChanceTest, TheSettingsFileSetsHowManyBattlesAnEstimateFights) {
    SettingsState s;
    s.chanceRuns = 3;
    {
        std::ofstream out(dataDir / SettingsFile::kFileName);
        out << SettingsFile::Write(s);
    }
    engine->RegisterScene("Settled", [this](engine::Scene& sc) {
        sc.Add<SettingsManager>();
        chance = sc.Add<VictoryChance>();
    });
    engine->LoadScene("Settled");
    Advance(0.1);
    chance->StartEstimate(Bare(Camp({Wave({0})})));
    Finish();
    EXPECT_EQ(chance->runs, 3);
    EXPECT_EQ(chance->runsDone, 3);
}
