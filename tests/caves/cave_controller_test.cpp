// The caves from the colony's side: their waves, the departure and the result on the way home.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fstream>

#include "app/colony_managers.h"
#include "app/player_tap.h"
#include "app/views/works_view.h"
#include "battle/battle_world.h"
#include "battle/units_manager.h"
#include "caves/cave_controller.h"
#include "caves/cave_translator.h"
#include "characters/skill_manager.h"
#include "core/colony_state.h"
#include "core/game_manager.h"
#include "economy/boost_manager.h"
#include "economy/buildings_manager.h"
#include "economy/works.h"
#include "events/colony_navigation.h"
#include "events/wave_composer.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "core/counting_state.h"
#include "persistence/pipeline_fixture.h"
#include "platform/engine_fixture.h"
#include "platform/random.h"

namespace {

class CaveControllerTest : public EngineTest {
public:
    static constexpr const char* kColony = "Colony";

    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene(kColony, [](engine::Scene& s) {
            s.Add<CountingState>()->newGame = false;
            ColonyManagers::Add(s, ColonyManagers::kColony | ColonyManagers::kProduction | ColonyManagers::kCharacters |
                                       ColonyManagers::kBoosts | ColonyManagers::kThreats);
            s.Add<GUIController>();
        });
        errorSink = engine::Log::SetSink([this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
    }
    void TearDown() override {
        engine::Log::SetSink(errorSink);
        EngineTest::TearDown();
    }
    void RegisterCaveScreen() {
        engine->RegisterScene(caves::kCaveScene, [](engine::Scene&) {});
    }
    void Open() {
        engine->LoadScene(kColony);
        Frame();
        Frame();  // the objects start and the colony's start-up runs
    }
    // A carrier as the cave screen leaves it on the way home.
    CaveTranslator* Returned(int work, bool won, int exp, bool back = true) {
        auto* carrier = engine->ActiveScene()->Add<CaveTranslator>();
        carrier->workLvl = work;
        carrier->isWin = won;
        carrier->isBack = back;
        carrier->expGained = exp;
        return carrier;
    }
    bool Logged(const std::string& part) const {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
    }
    int Carriers() { return static_cast<int>(engine->FindObjectsWithTag(CaveTranslator::kTag).size()); }
    CaveController* Caves() { return CaveController::Instance(); }
    Works* TheWorks() { return Works::Instance(); }
    CountingState* State() { return engine->FindObjectOfType<CountingState>(); }
    int Exp() { return GameManager::Instance()->colonyExp; }

    std::vector<std::string> errors;
    engine::Log::Sink errorSink;
};

// Every colony start draws each cave's waves: its count of waves, each spending its budget
// (first strength plus a step per wave) within the composer's window.
TEST_F(CaveControllerTest, WavesAreDrawnAtEveryColonyStartWithinTheirBudgets) {
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Open();
        ASSERT_TRUE(Caves()->ready);
        ASSERT_EQ(Caves()->mineCaves.size(), 5u);
        for (size_t k = 0; k < Caves()->mineCaves.size(); ++k) {
            const Cave& c = Caves()->mineCaves[k];
            SCOPED_TRACE(k);
            ASSERT_GT(c.waveCount, 0);
            ASSERT_EQ(static_cast<int>(c.stack.size()), c.waveCount);
            for (int i = 0; i < c.waveCount; ++i) {
                const auto& wave = c.stack[static_cast<size_t>(i)];
                ASSERT_FALSE(wave.empty());
                int spent = 0;
                for (int id : wave) {
                    auto unit = UnitsManager::Instance()->FindUnitById(id);
                    EXPECT_EQ(unit->ind, id);
                    EXPECT_LE(unit->powerCost, c.stratPower);
                    spent += unit->powerCost;
                }
                float budget = static_cast<float>(c.stratPower + i * c.powerDelta);
                EXPECT_TRUE(WaveComposer::Accepted(budget - static_cast<float>(spent), static_cast<float>(c.stratPower)))
                    << "wave " << i << " spent " << spent << " of " << budget;
            }
        }
        // Each cave climbs on the one before it.
        for (size_t k = 1; k < Caves()->mineCaves.size(); ++k) {
            const Cave &a = Caves()->mineCaves[k - 1], &b = Caves()->mineCaves[k];
            EXPECT_GT(b.stratPower, a.stratPower);
            EXPECT_GE(b.waveCount, a.waveCount);
        }
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    // Each draw is a new one, and none takes from the rules' stream.
    engine::Random rules = engine->Rand();
    std::vector<std::vector<std::vector<int>>> draws;
    for (int i = 0; i < 3; ++i) {
        Caves()->GenerateMineCaves();
        draws.push_back(Caves()->mineCaves[4].stack);
    }
    EXPECT_FALSE(draws[0] == draws[1] && draws[1] == draws[2]);
    EXPECT_EQ(rules.Range(0, 1 << 30), engine->Rand().Range(0, 1 << 30));
}

// Strengths the catalogue cannot meet (eight enemies never fill the budget) still give waves,
// after a bounded search, with a log line.
TEST_F(CaveControllerTest, ACaveTheComposerCannotMeetStillGetsWaves) {
    Open();
    Cave& c = Caves()->mineCaves[0];
    c.waveCount = 3;
    c.stratPower = 6;
    c.powerDelta = 400;
    Caves()->GenerateMineCaves();
    ASSERT_EQ(c.stack.size(), 3u);
    for (const auto& wave : c.stack) EXPECT_FALSE(wave.empty());
    EXPECT_TRUE(Logged("no wave of budget"));
}

TEST_F(CaveControllerTest, ADepartureIsRefusedWithItsReasonAndNothingChanges) {
    struct Case {
        const char* name;
        int work;
        bool screen;
        std::function<void(CaveControllerTest&)> before;
        const char* reason;
    } cases[] = {
        {"work 0", 0, true, nullptr, "no cave guards work 0"},
        {"work 6", 6, true, nullptr, "no cave guards work 6"},
        {"no cave screen", 1, false, nullptr, "there is no CaveBattleScene"},
        {"no waves", 2, true, [](CaveControllerTest& t) { t.Caves()->mineCaves[1].stack.clear(); }, "has no waves"},
        {"map", 1, true, [](CaveControllerTest&) { GUIController::Instance()->leaving = true; }, "already on its way out"},
        {"under way", 1, true, [](CaveControllerTest& t) { t.Caves()->leaving = true; }, "already on its way to a cave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.screen) RegisterCaveScreen();
        Open();
        if (c.before) c.before(*this);
        Caves()->StartCaveBattle(c.work);
        EXPECT_NE(Caves()->lastRefusal.find(c.reason), std::string::npos) << Caves()->lastRefusal;
        Advance(0.2);
        EXPECT_EQ(engine->ActiveSceneName(), kColony);
        EXPECT_EQ(Carriers(), 0);
        EXPECT_FALSE(GUIController::Instance()->loadScreen);
    }
}

// The cave button's departure: the colony's cover, one carrier filled for the cave (an old one
// replaced), the cave screen; a second tap on the way is refused.
TEST_F(CaveControllerTest, ADepartureFillsANewCarrierAndLeavesForTheCave) {
    RegisterCaveScreen();
    Open();
    auto* old = Returned(5, true, 40, false);
    old->startCoins = 99;
    SkillManager::Instance()->SetCharClass(2, 1);
    auto expected = SkillManager::Instance()->GetCharDatas();
    const Cave cave = Caves()->mineCaves[1];
    engine->SetTimeScale(2);  // the speed-up

    Caves()->StartCaveBattle(2);
    EXPECT_EQ(Caves()->lastRefusal, "");
    EXPECT_TRUE(Caves()->loading);
    EXPECT_TRUE(GUIController::Instance()->loadScreen);
    Caves()->StartCaveBattle(2);
    EXPECT_NE(Caves()->lastRefusal.find("already on its way to a cave"), std::string::npos) << Caves()->lastRefusal;
    Advance(0.2);

    EXPECT_EQ(engine->ActiveSceneName(), caves::kCaveScene);
    EXPECT_EQ(engine->TimeScale(), 1);
    ASSERT_EQ(Carriers(), 1);
    auto* carrier = CaveTranslator::Instance();
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->workLvl, 2);
    EXPECT_EQ(carrier->startCoins, cave.startGold);
    EXPECT_EQ(carrier->cave.waveCount, cave.waveCount);
    EXPECT_EQ(carrier->cave.stack, cave.stack);
    EXPECT_EQ(carrier->cave.startGold, cave.startGold);
    EXPECT_FALSE(carrier->isWin);
    EXPECT_FALSE(carrier->isBack);
    EXPECT_EQ(carrier->expGained, 0);
    EXPECT_EQ(carrier->currentWave, 0);
    EXPECT_EQ(carrier->currentHp, (std::array<float, 3>{1, 1, 1}));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(carrier->charStats[c].classType, expected[c].classType);
        EXPECT_EQ(carrier->charStats[c].skillInds, expected[c].skillInds);
        EXPECT_EQ(carrier->charStats[c].charSprite, expected[c].charSprite);
    }
    EXPECT_EQ(carrier->charStats[1].classType, 2);
}

// The result: the experience with the boost and halved on a loss, the guarded work's entry on a
// win, the carrier gone, the colony saved with the result in it.
TEST_F(CaveControllerTest, TheResultFollowsTheBoostHalvesOnALossAndIsSaved) {
    struct Case {
        bool won;
        int work, exp, boost, added;
    } cases[] = {
        {false, 1, 101, 0, 50},
        {true, 1, 101, 0, 101},
        {true, 4, 101, 50, 151},
        {false, 2, 33, 50, 24},
        {true, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.won << " work " << c.work << " exp " << c.exp << " boost " << c.boost);
        Open();
        ColonyModel::Instance().SetLvl(10);  // far from a level-up that would take the experience
        if (c.boost) ASSERT_TRUE(BoostManager::Instance()->UseBoost(3));  // the experience boost
        int before = Exp();
        std::array<bool, 5> seenCleared{};
        int seenExp = -1;
        State()->onSave = [&] {
            seenCleared = TheWorks()->mineCaveCompleted;
            seenExp = Exp();
        };
        Caves()->OnResultManualBattle(*Returned(c.work, c.won, c.exp));
        EXPECT_EQ(State()->saves, 1);
        EXPECT_EQ(seenExp - before, c.added);
        EXPECT_EQ(Exp() - before, c.added);
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(seenCleared[k - 1], c.won && k == c.work) << k;
        EXPECT_EQ(Caves()->lastResult.exp, c.added);
        Frame();
        EXPECT_EQ(Carriers(), 0);
    }
}

// The colony's start-up takes a carrier that came back, once, and then draws the caves anew.
TEST_F(CaveControllerTest, TheStartUpTakesAReturnedCarrierOnce) {
    Open();
    Returned(2, true, 30);
    engine->LoadScene(kColony);
    Frame();
    Frame();
    EXPECT_TRUE(Caves()->ready);
    EXPECT_EQ(TheWorks()->mineCaveCompleted, (std::array<bool, 5>{false, true, false, false, false}));
    EXPECT_EQ(Caves()->lastResult.exp, 30);
    EXPECT_EQ(State()->saves, 1);
    EXPECT_EQ(static_cast<int>(Caves()->mineCaves[1].stack.size()), Caves()->mineCaves[1].waveCount);
    Frame();
    EXPECT_EQ(Carriers(), 0);
    engine->LoadScene(kColony);
    Frame();
    Frame();
    EXPECT_EQ(Caves()->lastResult.workLvl, 0);
    EXPECT_EQ(State()->saves, 0);
}

// Mine 3's cave opens entry 2 and, with the mine's level, work 3; clearing it again adds only
// the experience. The works' command takes the caves' numbers only.
TEST_F(CaveControllerTest, ClearingMineThreesCaveOpensItsWorkOnce) {
    Open();
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::MINE, 6);
    ColonyModel::Instance().SetLvl(10);
    Frame();
    int told = 0;
    auto connection = TheWorks()->availabilityChanged.Connect([&] { ++told; });
    ASSERT_FALSE(TheWorks()->works[3].isAvailable);
    int exp = Exp();
    Caves()->OnResultManualBattle(*Returned(3, true, 20));
    EXPECT_EQ(TheWorks()->mineCaveCompleted, (std::array<bool, 5>{false, false, true, false, false}));
    Frame();
    EXPECT_TRUE(TheWorks()->works[3].isAvailable);
    EXPECT_FALSE(TheWorks()->works[4].isAvailable);
    EXPECT_EQ(Exp() - exp, 20);
    int toldOnce = told;
    EXPECT_GE(toldOnce, 1);

    Caves()->OnResultManualBattle(*Returned(3, true, 20));
    Frame();
    EXPECT_EQ(TheWorks()->mineCaveCompleted, (std::array<bool, 5>{false, false, true, false, false}));
    EXPECT_EQ(Exp() - exp, 40);
    EXPECT_EQ(told, toldOnce);
    EXPECT_EQ(State()->saves, 2);

    for (int work : {0, 6, -1}) EXPECT_FALSE(TheWorks()->CompleteMineCave(work)) << work;
    EXPECT_EQ(told, toldOnce);
}

// A carrier the cave screen never took (not back) brings no result: it is dropped with a line.
TEST_F(CaveControllerTest, ACarrierThatNeverCameBackIsDroppedWithoutAResult) {
    Open();
    Returned(2, true, 80, false);
    engine->LoadScene(kColony);
    Frame();
    Frame();
    int exp = 0;  // a new colony's
    EXPECT_EQ(Carriers(), 0);
    EXPECT_EQ(Exp(), exp);
    EXPECT_EQ(TheWorks()->mineCaveCompleted, (std::array<bool, 5>{}));
    EXPECT_EQ(State()->saves, 0);
    EXPECT_TRUE(Logged("never came back"));
    EXPECT_TRUE(Caves()->ready);
}

// The caves as authored: each is a fair climb over the one before. Fought with the colony
// battle's engine as the cave fights (no wall, no recovery between waves), the whole squad in
// the market's tier T gear: cave k is mostly won with tier k - 1 and mostly lost two tiers
// lower (bare-handed for caves 1 and 2, where a player starts).
TEST_F(CaveControllerTest, TheAuthoredCavesClimbATierACave) {
    engine->RegisterScene("Whole", [](engine::Scene& s) {
        s.Add<CountingState>()->newGame = false;
        ColonyManagers::Add(s);
    });
    engine->LoadScene("Whole");
    Frame();
    Frame();
    auto* weapons = WeaponItemsManager::Instance();
    auto* armors = ArmorItemManager::Instance();
    ASSERT_TRUE(weapons && armors && Caves());
    constexpr int kRuns = 10;
    auto wins = [&](size_t k, int tier) {
        int won = 0;
        for (int run = 0; run < kRuns; ++run) {
            Caves()->GenerateMineCaves();
            auto camp = std::make_shared<Attack>();
            camp->stack = Caves()->mineCaves[k].stack;
            BattleWorld::Setup setup;
            setup.threat = camp;
            const int kinds[3] = {11, 51, 1};  // a sword, a bow, a spear
            for (int c = 0; c < 3; ++c) {
                int weapon = tier < 0 ? 22 : kinds[c] + tier;
                int armor = tier < 0 ? 999 : 2001 + tier + 10 * c;
                setup.worn[static_cast<size_t>(c)] = {weapons->FindWeaponById(weapon), armors->FindToolById(armor), {}, true};
            }
            BattleWorld world(*engine, setup, 1000 + static_cast<uint64_t>(run));
            world.Run(BattleWorld::kFrameLimit);
            won += world.Won() ? 1 : 0;
        }
        return won;
    };
    for (size_t k = 0; k < Caves()->mineCaves.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "cave " << k + 1);
        const int tier = static_cast<int>(k);
        EXPECT_GE(wins(k, tier), 6) << "tier " << tier;
        EXPECT_LE(wins(k, std::max(-1, tier - 2)), 6) << "two tiers lower";
    }
}

// The caves' file: read whole, or the built-in cave wherever it is wrong, with the reason.
TEST_F(CaveControllerTest, TheCavesFileIsReadOrTheBuiltInCavesStandWithTheReason) {
    const std::filesystem::path assets = dataDir / "assets";
    std::filesystem::create_directories(assets / "data");
    const std::string four = R"({"caves": [{"waveCount": 2, "startGold": 7, "stratPower": 9, "powerDelta": 3},
        {"waveCount": 2, "startGold": 7, "stratPower": 9, "powerDelta": 3},
        {"waveCount": 0, "startGold": 7, "stratPower": 9, "powerDelta": 3},
        {"waveCount": 2, "startGold": "many", "stratPower": 9, "powerDelta": 3}]})";
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* error;  // empty: read whole
        int firstStartGold;
    } cases[] = {
        {"whole", R"({"caves": [{"waveCount": 2, "startGold": 7, "stratPower": 9, "powerDelta": 3},
            {"waveCount": 2, "startGold": 7, "stratPower": 9, "powerDelta": 3},
            {"waveCount": 2, "startGold": 7, "stratPower": 9, "powerDelta": 3},
            {"waveCount": 2, "startGold": 7, "stratPower": 9, "powerDelta": 3},
            {"waveCount": 2, "startGold": 7, "stratPower": 9, "powerDelta": 3}]})", "", 7},
        {"missing", nullptr, "cannot be read", 10},
        {"broken", "{\"caves\": [", "is broken", 10},
        {"no list", "{\"cave\": []}", "no \"caves\" list", 10},
        {"four, two wrong", four.c_str(), "holds 4 caves", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(assets / "data" / "caves.json");
        if (c.text) std::ofstream(assets / "data" / "caves.json") << c.text;
        engine.reset();
        engine::Engine::Config config;
        config.dataPath = dataDir.string();
        config.assetsPath = assets.string();
        engine = std::make_unique<engine::Engine>(config);
        std::string error;
        std::vector<Cave> list = caves::LoadCaves(error);
        ASSERT_EQ(list.size(), 5u);
        if (*c.error == 0) EXPECT_EQ(error, "");
        else EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(list[0].startGold, c.firstStartGold);
        EXPECT_EQ(list[0].waveCount, c.firstStartGold == 7 ? 2 : 3);
        if (c.text == four.c_str()) {
            // The zero waves, the wordy coins and the missing fifth cave are the built-in ones.
            EXPECT_NE(error.find("cave 3: \"waveCount\" is 0"), std::string::npos) << error;
            EXPECT_NE(error.find("cave 4: \"startGold\""), std::string::npos) << error;
            EXPECT_EQ(list[2].waveCount, 5);
            EXPECT_EQ(list[3].startGold, 100);
            EXPECT_EQ(list[4].startGold, 150);
            EXPECT_EQ(list[1].stratPower, 9);
        }
    }
}

// The real colony screen: the works tab's cave button leaves through the saved colony for the
// cave; the result brought back opens the work, is on the disk, and stays after a restart.
class CaveTripTest : public PipelineTest {
protected:
    void SetUp() override {
        PipelineTest::SetUp();
        engine->RegisterScene(caves::kCaveScene, [](engine::Scene&) {});
    }
};

TEST_F(CaveTripTest, TheCaveButtonLeavesAndTheResultComesHomeToTheSave) {
    engine->LoadScene("MainScene");
    Advance(1.0);
    ASSERT_TRUE(Logic()->hasLoaded);
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::MINE, 2);
    const int exp = GameManager::Instance()->colonyExp;
    player::DismissFirstStartCards(*engine);
    ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/worksTab"));
    Advance(0.5);
    engine::Button* caveBt = WorksView::Instance()->workObjects[1].caveBt;
    ASSERT_TRUE(player::Tap(*engine, caveBt->Path()));
    // The colony's cover over the screen while it is saved and left.
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_TRUE(engine->FindWidget("MainScene/loadCover")->VisibleInTree());
    EXPECT_FALSE(player::Tap(*engine, caveBt->Path()));  // the cover takes the taps
    Advance(0.5);
    ASSERT_EQ(engine->ActiveSceneName(), caves::kCaveScene);
    EXPECT_TRUE(Has("save.txt"));  // saved on the way out
    auto* carrier = CaveTranslator::Instance();
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->workLvl, 1);

    // The cave screen's part: cleared, with its experience.
    carrier->isBack = true;
    carrier->isWin = true;
    carrier->expGained = 60;
    engine->LoadScene("MainScene");
    Advance(1.0);
    ASSERT_EQ(Logic()->loadedFrom, "carrier");
    EXPECT_EQ(Works::Instance()->mineCaveCompleted[0], true);
    EXPECT_TRUE(Works::Instance()->works[1].isAvailable);
    EXPECT_EQ(GameManager::Instance()->colonyExp, exp + 60);
    EXPECT_EQ(engine->FindObjectsWithTag(CaveTranslator::kTag).size(), 0u);
    Logic()->FinishWrites();
    GameState saved = ReadSave("save.txt");
    ASSERT_EQ(saved.mineCaveCompleted.size(), 5u);
    EXPECT_EQ(saved.mineCaveCompleted, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(saved.colonyExp, exp + 60);

    TearDownKeepingData();
    StartAndTap();
    Advance(1.0);
    ASSERT_EQ(Logic()->loadedFrom, "save.txt");
    EXPECT_EQ(Works::Instance()->mineCaveCompleted[0], true);
    EXPECT_EQ(GameManager::Instance()->colonyExp, exp + 60);
    EXPECT_EQ(CaveController::Instance()->lastResult.workLvl, 0);
}

}  // namespace
