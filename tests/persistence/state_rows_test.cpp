// What each colony manager gives to the saved state and gets back.
#include "characters/skills_and_bonus_manager.h"
#include "core/game_manager.h"
#include "economy/boost_manager.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "economy/works_gui_controller.h"
#include "pipeline_fixture.h"

namespace {

class StateRowsTest : public PipelineTest {
protected:
    void OpenColony() {
        engine->LoadScene("MainScene");
        Advance(0.5);
        ASSERT_TRUE(Logic() && Logic()->hasLoaded);
    }
    std::shared_ptr<GameState> Capture() {
        std::shared_ptr<GameState> out;
        GameStateCreator creator;
        creator.OnCreationComplete.AddListener([&](GameStateCreator*, std::shared_ptr<GameState> s) { out = s; });
        creator.CreateGameState();
        EXPECT_TRUE(out) << creator.failure;
        return out;
    }
    bool Deliver(GameState s, std::string* failure = nullptr) {
        LoadDataDeliver deliver;
        bool ok = false;
        deliver.OnDatadelivered.AddListener([&](LoadDataDeliver*, bool success) { ok = success; });
        deliver.DeliveLoadedData(std::make_shared<GameState>(std::move(s)));
        if (failure) *failure = deliver.failure;
        return ok;
    }
};

TEST_F(StateRowsTest, CaptureReadsEveryColonyManager) {
    OpenColony();
    auto* gm = GameManager::Instance();
    gm->colonyExp = 321;
    gm->colonyLvl = 4;
    gm->health = 17;
    gm->coinCount = 55;
    gm->vkReward = true;
    gm->essenceBonusTaken = true;
    gm->timeScale = 1;
    gm->startTime = "01.01.2026 10:00:00";
    gm->mainGameTime = GameTime(1, 2, 3, 4);
    ResoursesManager::Instance()->resoursesCount[10] = 9;
    ResoursesManager::Instance()->resoursesCount[0] = 123;
    Works::Instance()->firstTap = false;
    Works::Instance()->mineCaveCompleted[2] = true;
    auto* bm = BuildingsManager::Instance();
    bm->buildings[3].lvl = 2;
    bm->buildings[3].inBuild = true;
    bm->buildTimes[3] = 42.5f;
    ColonyLvlManager::Instance()->freePoints = 3;
    ColonyLvlManager::Instance()->workTapBonus = 2;
    SkillsAndBonusManager::Instance()->healthTimer = 12.5f;
    BoostManager::Instance()->activeBoost.push_back(BoostManager::BoostState(2, 5));
    WorksGUIController::Instance()->workBoostCd = 99.9f;

    auto s = Capture();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->timeOfSave, engine->Clock().Now().ToGeneralText());
    EXPECT_EQ(s->vers, COLONY_VERSION);
    EXPECT_EQ(s->colonyExp, 321);
    EXPECT_EQ(s->colonyLvl, 4);
    EXPECT_EQ(s->health, 17);
    EXPECT_EQ(s->coinCount, 55);
    EXPECT_TRUE(s->wkReward && s->essenceBonusTaken);
    EXPECT_EQ(s->speedBoost, 1);
    EXPECT_EQ(s->timeOfStart, "01.01.2026 10:00:00");
    EXPECT_EQ(s->gameTime, GameTime(1, 2, 3, 4));
    EXPECT_EQ(s->resoures[0], 123);
    EXPECT_EQ(s->resoures[10], 9);
    EXPECT_FALSE(s->workFirstTap);
    EXPECT_TRUE(s->mineCaveCompleted[2]);
    EXPECT_EQ(s->buildsLevels[3], 2);
    EXPECT_TRUE(s->buildsState[3]);
    EXPECT_EQ(s->bildsTime[3], 42.5f);
    ASSERT_TRUE(s->buildMaxLvl);
    EXPECT_EQ(s->buildMaxLvl->size(), 6u);
    EXPECT_EQ(s->colonyFreePoints, 3);
    EXPECT_EQ(s->workTapBonus, 2);
    EXPECT_EQ(s->healthTimer, 12.5f);
    ASSERT_EQ(s->boostStates.size(), 1u);
    EXPECT_EQ(s->boostStates[0].boostId, 2);
    EXPECT_EQ(s->boostStates[0].time, 300.f);
    EXPECT_EQ(s->workBoostCd, 99);
    // Members no manager fills keep the constructor's values.
    EXPECT_EQ(s->attackInd, -1);
    EXPECT_FALSE(s->craftItemCode.has_value());
}

TEST_F(StateRowsTest, DeliveryHandsTheRecordBack) {
    OpenColony();
    GameState s;
    s.timeOfSave = engine->Clock().Now().AddSeconds(-90).ToGeneralText();
    s.timeOfStart = "31.12.2025 09:00:00";
    s.colonyExp = 70;
    s.coinCount = 8;
    s.health = 3;
    s.wkReward = true;
    s.gameTime = GameTime(0, 30, 14, 2);
    s.speedBoost = 1;
    s.speedBoostStart = engine->Clock().Now();
    s.resoures[5] = 77;
    s.buildsLevels = {1, 0, 2, 0, 0, 3};
    s.buildsState = {false, false, true, false, false, false};
    s.bildsTime.clear();  // an empty array leaves the manager's own
    s.resTimer.clear();
    s.mineCaveCompleted[4] = true;
    s.boostStates = {{1, 60}};
    s.workBoostCd = 30;
    s.colonySpendPoints = 6;
    BuildingsManager::Instance()->buildTimes[1] = 5;
    SkillsAndBonusManager::Instance()->resTimer[0] = 4;
    ASSERT_TRUE(Deliver(s));
    auto* gm = GameManager::Instance();
    EXPECT_EQ(gm->timePassed, 90);
    EXPECT_EQ(gm->colonyExp, 70);
    EXPECT_EQ(gm->coinCount, 8);
    EXPECT_EQ(gm->health, 3);
    EXPECT_TRUE(gm->vkReward);
    EXPECT_EQ(gm->startTime, "31.12.2025 09:00:00");
    EXPECT_EQ(gm->saveTime, s.timeOfSave);
    EXPECT_EQ(gm->mainGameTime, GameTime(0, 30, 14, 2));
    EXPECT_EQ(gm->timeScale, 1);
    EXPECT_EQ(engine->TimeScale(), 2.f);
    EXPECT_EQ(ResoursesManager::Instance()->resoursesCount[5], 77);
    EXPECT_EQ(BuildingsManager::Instance()->buildings[5].lvl, 3);
    EXPECT_TRUE(BuildingsManager::Instance()->buildings[2].inBuild);
    EXPECT_EQ(BuildingsManager::Instance()->buildTimes[1], 5.f);
    EXPECT_EQ(SkillsAndBonusManager::Instance()->resTimer[0], 4.f);
    EXPECT_TRUE(Works::Instance()->mineCaveCompleted[4]);
    ASSERT_EQ(BoostManager::Instance()->activeBoost.size(), 1u);
    EXPECT_EQ(WorksGUIController::Instance()->workBoostCd, 30.f);
    EXPECT_EQ(ColonyLvlManager::Instance()->spendPoints, 6);
}

TEST_F(StateRowsTest, DeliveryFailsOnWhatTheManagersCannotTake) {
    OpenColony();
    struct Case {
        const char* name;
        void (*spoil)(GameState&);
        const char* reason;
    };
    const Case cases[] = {
        {"short resources", [](GameState& s) { s.resoures.resize(4); }, "resoures"},
        {"short buildings", [](GameState& s) { s.buildsLevels.resize(2); }, "buildsLevels"},
        {"short caves", [](GameState& s) { s.mineCaveCompleted.resize(1); }, "mineCaveCompleted"},
    };
    for (const Case& c : cases) {
        GameState s;
        s.timeOfSave = engine->Clock().Now().ToGeneralText();
        c.spoil(s);
        std::string failure;
        EXPECT_FALSE(Deliver(s, &failure)) << c.name;
        EXPECT_NE(failure.find(c.reason), std::string::npos) << c.name << ": " << failure;
    }
    EXPECT_NE(ReadText(File("errorReports.txt")).find("Delive_errors/"), std::string::npos);
}

TEST_F(StateRowsTest, TheColonyComesBackAfterARestartWithTheTimeAway) {
    OpenColony();
    GameManager::Instance()->coinCount = 31;
    ResoursesManager::Instance()->resoursesCount[2] = 44;
    ASSERT_TRUE(Logic()->Save());
    // A new run of the program on the same data folder, an hour later.
    TearDownKeepingData();
    dynamic_cast<engine::VirtualWallClock&>(engine->Clock()).Advance(3600);
    StartAndTap();
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_EQ(Logic()->loadedFrom, "save.txt");
    EXPECT_EQ(GameManager::Instance()->coinCount, 31);
    EXPECT_GE(ResoursesManager::Instance()->resoursesCount[2], 44);
    EXPECT_NEAR(GameManager::Instance()->timePassedTrue, 3600, 2);
}

}  // namespace
