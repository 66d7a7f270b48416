/*
 * Takes the colony battle from its hand-over to the way home and checks what comes back. The
 * AttackTranslator brings in the threat, wall level, recovery and chosen skills, and takes out the
 * damage, the experience and whether the battle was won. The wave-end tests call OnWaveEnd
 * themselves with the three characters' remaining health as fractions, while the placement screen
 * holds the real fight back. The hand-over is prepared before the battle objects are added, and
 * the manager must be Ready before a test uses it. The replay test leaves the fixture aside and
 * plays whole battles on an engine of its own, comparing their logs.
 */
#include <sstream>
#include <string>

#include "app/player_tap.h"
#include "app/screens.h"
#include "auto_battle_fixture.h"
#include "battle/units_manager.h"
#include "characters/skill_manager.h"

namespace {

// Wave ends as the engine reports them, and what the battle does next.
TEST_F(AutoBattleTest, WaveEndsLeadToTheNextWaveOrTheEnd) {
    struct Case {
        const char* what;
        int waves;
        bool win;
        bool ended, restartShown;
        int waveAfter;
    } cases[] = {{"one-wave stack won", 1, true, true, false, 0},
                 {"first of two won", 2, true, false, false, 1},
                 {"first of two lost", 2, false, true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The number of inner lists is the number of waves, so waves = 2 gives {{0}, {0}}.
        std::vector<std::vector<int>> stack(static_cast<size_t>(c.waves), std::vector<int>{0});
        Open(MakeThreat(false, 10, stack));
        manager->OnWaveEnd(c.win, {0.5f, 1, 1});
        Frame();
        Frame();
        EXPECT_EQ(manager->ended, c.ended);
        // A won wave is not yet a won battle: after the first of two the manager's win must still
        // be false.
        EXPECT_EQ(manager->win, c.win && c.ended);
        EXPECT_EQ(manager->restartBtShown, c.restartShown);
        EXPECT_EQ(manager->rewardBtShown, c.win && c.ended);
        EXPECT_EQ(manager->CurrentWave(), c.waveAfter);
        EXPECT_EQ(carrier->newWave, c.waveAfter > 0);
        if (c.waveAfter > 0) {
            EXPECT_NE(manager->wavePassedText.find("1"), std::string::npos);
        }
        // Open adds a carrier only when the engine holds none, and otherwise leaves the member
        // null. The old one therefore goes before the next case, which needs a threat of its own.
        // Calling TearDown and SetUp by hand keeps the pairs balanced with the calls gtest makes
        // around the test.
        carrier->Destroy();
        TearDown();
        SetUp();
    }
}

// The seventh is rounded down: 20 / 7 gives 2, 6 / 7 gives 0 and 21 / 7 gives 3. It is read
// straight after Open, before any wave has ended, so the loss is already on the carrier while the
// battle is being fought.
TEST_F(AutoBattleTest, ALostBattleCostsASeventhOfThePower) {
    for (auto [power, damage] : {std::pair{20, 2}, {6, 0}, {21, 3}}) {
        Open(MakeThreat(true, power, {{0}}));
        EXPECT_EQ(carrier->takenDamage, damage) << power;
        TearDown();
        SetUp();
    }
}

TEST_F(AutoBattleTest, TheAdvertAfterADefeatSparesTheColonyAndGoesHome) {
    Open(MakeThreat(true, 20, {{0}}));
    // With the restart already spent, the defeat offers the advert alone.
    carrier->restart = false;
    manager->OnWaveEnd(false, {0, 0, 0});
    EXPECT_TRUE(manager->noDamageBtShown);
    EXPECT_FALSE(manager->restartBtShown);
    EXPECT_EQ(carrier->takenDamage, 2);
    WatchAdvert();
    EXPECT_EQ(carrier->takenDamage, 0);
    // After a defeat the finished advert itself leads home, without a call to OnExitBattle. The
    // carrier outlives the change of scene, so its flags can still be read here.
    EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_TRUE(carrier->isBack);
    EXPECT_FALSE(carrier->isWin);
    EXPECT_FALSE(carrier->addChest);
}

// The three cases are a resource reward, an experience reward and no reward at all. The battle's
// own experience doubles in each, from 25 to 50, and rewardDoubled is set even when there is
// nothing to double.
TEST_F(AutoBattleTest, TheAdvertAfterAWinDoublesExperienceAndReward) {
    auto res = std::make_shared<ResourseReward>(std::vector<int>{0, 0, 7, 3, 0}, "");
    auto exp = std::make_shared<ExpReward>(40, "");
    struct Case {
        std::shared_ptr<IReward> reward;
    } cases[] = {{res}, {exp}, {nullptr}};
    for (const Case& c : cases) {
        Open(MakeThreat(false, 10, {{0}}, c.reward));
        core->expGained = 25;
        manager->OnWaveEnd(true, {1, 1, 1});
        ASSERT_TRUE(manager->ended);
        EXPECT_EQ(manager->expGained, 25);
        WatchAdvert();
        EXPECT_EQ(manager->expGained, 50);
        EXPECT_TRUE(carrier->addChest);
        EXPECT_TRUE(manager->rewardDoubled);
        EXPECT_FALSE(manager->rewardBtShown);
        // A second payment (another press of a stale button) doubles nothing more.
        manager->OnAdEnded();
        EXPECT_EQ(manager->expGained, 50);
        EXPECT_EQ(engine->ActiveSceneName(), "TestBattleScene");
        // After a win the advert leaves the end panel open, so the test has to leave the battle
        // itself. The doubled experience reaches the carrier for the colony to collect.
        manager->OnExitBattle(false);
        Frame();
        Frame();
        EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
        EXPECT_TRUE(carrier->isWin);
        EXPECT_EQ(carrier->expGained, 50);
        carrier->Destroy();
        TearDown();
        SetUp();
    }
    // Only the first paying counter doubles.
    EXPECT_EQ(*res->resCounts, (std::vector<int>{0, 0, 14, 3, 0}));
    // The rewards are shared with the threats, so the doubling shows through the test's own
    // pointers even after the engine was rebuilt: 40 became 80 once, in spite of the second
    // OnAdEnded.
    EXPECT_EQ(exp->expCount, 80);
}

// Recovery gives back a share of the missing health, not of the whole: 0.4 + 0.2 * (1 - 0.4) =
// 0.52. Health 0 means fallen and gets nothing back.
TEST_F(AutoBattleTest, MissingHealthIsPartlyRestoredBeforeTheNextWave) {
    Open(MakeThreat(false, 10, {{0}, {0}}), 0, 0.2f);
    manager->OnWaveEnd(true, {0.4f, 1, 0});
    Frame();
    Frame();
    ASSERT_EQ(manager->CurrentWave(), 1);
    auto* placer = CharPlacer::Instance();
    // Open left automatic placement off, so the characters of the second wave enter unitsList only
    // after this press.
    placer->OnRandomClick();
    EXPECT_FLOAT_EQ(placer->StartHealth(0), 0.52f);
    EXPECT_TRUE(placer->Fallen(2));  // who fell stays out
    UnitObject* first = nullptr;
    for (auto& ref : core->unitsList)
        if (ref.get() && ref.get()->unitId == 100) first = ref.get();
    ASSERT_NE(first, nullptr);
    // The fraction becomes whole hit points by cutting off the remainder, so the expected value is
    // cast the same way.
    EXPECT_EQ(first->curHp, static_cast<int>(0.52f * static_cast<float>(first->maxHp)));
    for (auto& ref : core->unitsList) EXPECT_NE(ref.get()->unitId, 102);
}

// A won wave followed by a lost one leaves something to undo: the wave number, one fallen and one
// hurt character, and two damaged wall pieces.
TEST_F(AutoBattleTest, ARestartRebuildsTheWallAndBringsEveryoneBackOnce) {
    Open(MakeThreat(true, 14, {{0}, {0}}), 5, 0.2f);
    ASSERT_EQ(core->wallUnitsList.size(), 8u);
    // One piece is left with no health and one with 3, so the restart has to cover both a lost
    // piece and a damaged one.
    core->wallUnitsList[0]->curHp = 0;
    core->wallUnitsList[3]->curHp = 3;
    Frame();
    manager->OnWaveEnd(true, {0.3f, 0, 1});
    Frame();
    Frame();
    manager->OnWaveEnd(false, {0, 0, 0});
    ASSERT_TRUE(manager->restartBtShown);
    manager->OnRestart();
    Frame();
    CharPlacer::Instance()->OnRandomClick();
    EXPECT_FALSE(manager->ended);
    EXPECT_EQ(manager->CurrentWave(), 0);
    // The restart is used up here, which is why the next defeat does not offer it again.
    EXPECT_FALSE(carrier->restart);
    EXPECT_EQ(manager->currentHp, (std::array<float, 3>{1, 1, 1}));
    ASSERT_EQ(core->wallUnitsList.size(), 8u);
    for (auto& piece : core->wallUnitsList) {
        ASSERT_TRUE(piece.get());
        EXPECT_EQ(piece->curHp, piece->maxHp);
    }
    EXPECT_EQ(core->wallUnitsList[3]->maxHp, 25);
    int allies = 0;
    for (auto& ref : core->unitsList)
        if (ref.get() && ref.get()->isAlly) {
            ++allies;
            EXPECT_EQ(ref.get()->curHp, ref.get()->maxHp);
        }
    // Exactly three: the character that fell in the first wave is back, and nobody from before the
    // restart stands on the field a second time.
    EXPECT_EQ(allies, 3);
    // The second defeat leaves only the advert and the way home.
    manager->OnWaveEnd(false, {0, 0, 0});
    EXPECT_FALSE(manager->restartBtShown);
    EXPECT_TRUE(manager->noDamageBtShown);
    // With no restart left the call changes nothing, and the battle stays ended.
    manager->OnRestart();
    EXPECT_TRUE(manager->ended);
}

// The wall level is 5, as in the restart test, where an event got eight pieces. Here the threat is
// an Attack, and the level is ignored.
TEST_F(AutoBattleTest, AnAttackIsFoughtWithoutTheWall) {
    Open(MakeThreat(false, 14, {{0}}), 5);
    EXPECT_TRUE(core->wallUnitsList.empty());
}

// The first number of skillInds is the active skill and the second the passive one; 0 leaves the
// slot empty. The scene is built by hand because Open hands over no character stats.
TEST_F(AutoBattleTest, ChosenSkillsReachTheCharacters) {
    engine->RegisterScene("MainScene", [](engine::Scene&) {});
    std::array<CharacterStatsData, 3> stats{};
    stats[0].skillInds = {3, 102};
    stats[1].skillInds = {999, 998};  // no such skills: fought without
    stats[2].skillInds = {5, 0};
    // The builder holds stats by reference, so the scene has to be built before the test returns;
    // the wait for Ready below sees to that.
    engine->RegisterScene("TestBattleScene", [&](engine::Scene& s) {
        carrier = s.Add<AttackTranslator>();
        carrier->PrepareAttackTranslatorToBattle(MakeThreat(false, 10, {{0}}), {}, 0, stats, 0);
        core = AddBattleObjects(s);
        s.Add<CharPlacer>();
        manager = s.Add<AutoBattleManager>();
    });
    engine->LoadScene("TestBattleScene");
    for (int i = 0; i < 600 && !(manager && manager->Ready()); ++i) Frame();
    auto* units = UnitsManager::Instance();
    auto a = units->FindUnitById(100), b = units->FindUnitById(101), c = units->FindUnitById(102);
    ASSERT_TRUE(a->activeSkill && a->passiveSkill);
    EXPECT_EQ(a->activeSkill->id, 3);
    EXPECT_EQ(a->passiveSkill->id, 102);
    EXPECT_GE(a->activeSkill->lvl, 1);
    EXPECT_FALSE(b->activeSkill || b->passiveSkill);
    ASSERT_TRUE(c->activeSkill);
    EXPECT_EQ(c->activeSkill->id, 5);
    EXPECT_FALSE(c->passiveSkill);
}

// The colony's skill manager outlasts the trip to the battle: the survivors fight with the
// levels the colony bought, and a fight does not change those levels.
TEST_F(AutoBattleTest, ChosenSkillsFightAtTheLevelsTheColonyBought) {
    engine->RegisterScene("MainScene", [](engine::Scene&) {});
    engine->RegisterScene("Colony", [](engine::Scene& s) { s.Add<SkillManager>(); });
    engine->LoadScene("Colony");
    Frame();
    auto* skills = SkillManager::Instance();
    ASSERT_TRUE(skills);
    auto learned = skills->GetSkillById(3);
    ASSERT_TRUE(learned);
    // This changes the manager's own entry, as the later lookup by the same id shows. A battle
    // that made its skills afresh would not start at level 2.
    learned->lvl = 2;
    std::array<CharacterStatsData, 3> stats{};
    stats[0].skillInds = {3, 0};
    engine->RegisterScene("TestBattleScene", [&](engine::Scene& s) {
        carrier = s.Add<AttackTranslator>();
        carrier->PrepareAttackTranslatorToBattle(MakeThreat(false, 10, {{0}}), {}, 0, stats, 0);
        core = AddBattleObjects(s);
        s.Add<CharPlacer>();
        manager = s.Add<AutoBattleManager>();
    });
    engine->LoadScene("TestBattleScene");
    for (int i = 0; i < 600 && !(manager && manager->Ready()); ++i) Frame();
    // The same object must still be in charge: a new manager made for the battle would have lost
    // the bought level.
    ASSERT_EQ(SkillManager::Instance(), skills);
    auto a = UnitsManager::Instance()->FindUnitById(100);
    ASSERT_TRUE(a->activeSkill);
    EXPECT_EQ(a->activeSkill->lvl, 2);
    a->activeSkill->lvl = 3;  // the battle's copy
    EXPECT_EQ(skills->GetSkillById(3)->lvl, 2);
}

// The same seed and the same taps give the same colony battle and the same result: the
// real screen, the dice pressed for every wave, the restart after a defeat and the way home.
std::string RunColonyBattle(uint64_t seed) {
    // The process id keeps test processes running side by side apart. Runs within one process
    // share the directory, so each removes it at the end and the next starts without saved data.
    auto dir = std::filesystem::temp_directory_path() / ("colony-auto-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Engine::Config config;
    config.dataPath = dir.string();
    config.assetsPath = TestAssetsPath();
    config.seed = seed;
    engine::Engine e(config);
    engine::Log::SetQuiet(true);
    AttackTranslator* carrier = nullptr;
    std::ostringstream log;
    e.RegisterScene("Home", [&](engine::Scene& s) {
        carrier = s.Add<AttackTranslator>();
        auto t = std::make_shared<Event>();
        t->power = 30;
        t->stack = {{0, 10, 20, 50}, {1, 11, 21, 51}, {2, 12, 22, 52}, {3, 13, 23, 53}};
        carrier->PrepareAttackTranslatorToBattle(t, {}, 4, {}, 0.3f);
    });
    e.RegisterScene("MainScene", [](engine::Scene&) {});
    RegisterBattleScenes(e, {});
    e.LoadScene("Home");
    e.RunFrame(1.0 / 60.0);
    e.LoadScene("TestBattleScene");
    e.RunFrame(1.0 / 60.0);
    bool listening = false;
    const std::string end = "Overlay/modals/battleEnd/window/buttons/";
    // The limit is 54000 frames, or 15 minutes of game time, so a battle that never gets home ends
    // in a failed check instead of a hang.
    for (int i = 0; i < 60 * 900 && e.ActiveSceneName() == "TestBattleScene"; ++i) {
        e.RunFrame(1.0 / 60.0);
        auto* core = CoreBattleManager::Instance();
        if (core && !listening) {
            // The listener is added once; a second one would write every tick twice.
            listening = true;
            core->onTick.AddListener([&log, core](int tick) {
                log << tick;
                // Each tick records the place and health of every unit, so two runs that part
                // midway differ even if they end alike.
                for (auto& ref : core->unitsList)
                    if (UnitObject* u = ref.get())
                        log << ' ' << u->unitId << '@' << u->position.x << ',' << u->position.y << ':' << u->curHp;
                log << '\n';
            });
        }
        auto* placer = CharPlacer::Instance();
        if (placer && placer->IsOpen() && player::Tap(e, "TestBattleScene/placer/buttons/random")) log << "dice\n";
        // The end panel's buttons can exist while hidden, hence the visibility check. Restart is
        // tried before back, so a first defeat is played again and the way home is taken once no
        // restart is shown. At most one of these buttons is pressed in a frame.
        if (auto* restart = e.FindWidget(end + "restartBt"); restart && restart->VisibleInTree() &&
                                                               player::Tap(e, end + "restartBt"))
            log << "restart\n";
        else if (auto* back = e.FindWidget(end + "backBt"); back && back->VisibleInTree() && player::Tap(e, end + "backBt"))
            log << "back\n";
        else if (auto* ad = e.FindWidget("Overlay/interstitial/close"); ad && player::Tap(e, "Overlay/interstitial/close"))
            log << "interstitial\n";
    }
    log << "result " << e.ActiveSceneName() << " back " << carrier->isBack << " win " << carrier->isWin << " exp "
        << carrier->expGained << " wave " << carrier->currentWave << " damage " << carrier->takenDamage;
    std::filesystem::remove_all(dir);
    return log.str();
}

// Seed 12 is the counter-check: without it, a log that did not depend on the seed would pass as a
// faithful replay. The runs follow one another, as they use the same directory.
TEST(ColonyBattleReplay, SameSeedSameBattleAndResult) {
    std::string a = RunColonyBattle(11), b = RunColonyBattle(11), c = RunColonyBattle(12);
    EXPECT_NE(a.find("result"), std::string::npos);
    // If the frame limit ran out, the result line would name the battle scene and this check would
    // fail. The message prints only that last line, not the whole log.
    EXPECT_NE(a.find("result MainScene back 1"), std::string::npos) << a.substr(a.rfind("result"));
    EXPECT_NE(a.find("dice"), std::string::npos);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace

namespace {

// Goes through three presses in a row on one battle: a video closed early, a press with nothing
// loaded, and a video watched to its end. Only the last pays, turning 30 into 60.
TEST_F(AutoBattleTest, TheBattleVideoPaysOnlyWhenWatchedToTheEnd) {
    Open(MakeThreat(false, 10, {{0}}));
    core->expGained = 30;
    manager->OnWaveEnd(true, {1, 1, 1});
    auto& video = engine::RewardedVideo::Shared(*engine);
    ExpAd* ad = ExpAd::Instance();
    Advance(video.loadDelay + 1.1);
    EXPECT_TRUE(ad->rewardBtEnabled);
    // Closed early: nothing paid, the button waits for the next video.
    manager->OnExitBattleClickRewarded();
    EXPECT_TRUE(ad->inShowAd);
    Advance(2);
    video.Close();
    // Gives the battle a few frames to notice the closed video before the checks.
    Advance(0.2);
    EXPECT_EQ(manager->expGained, 30);
    EXPECT_FALSE(carrier->addChest);
    EXPECT_FALSE(ad->inShowAd);
    // A press while no video is loaded shows nothing.
    manager->OnExitBattleClickRewarded();
    EXPECT_FALSE(ad->inShowAd);
    // The next one loads and pays when watched to the end.
    WatchAdvert();
    EXPECT_EQ(manager->expGained, 60);
    EXPECT_TRUE(carrier->addChest);
}

}  // namespace
