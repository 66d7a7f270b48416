// The colony's battle screen at phone sizes in both languages: the placement behind the
// wall, a wave in progress with the unit panel, the banner of a wave held, the win with its
// reward tiles (doubled after the advert) and the defeat with its restart.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/player_tap.h"
#include "app/screens.h"
#include "auto_battle_fixture.h"
#include "app/views/battle_view.h"
#include "battle/battle_gui_controller.h"
#include "platform/headless/headless_backend.h"
#include "platform/layout_check.h"
#include "platform/sdl/sdl_backend.h"
#include "ui/localization_manager.h"

namespace {

using engine::Rect;
using engine::Vec2;

class ColonyBattleViewsTest : public AutoBattleTest, public ::testing::WithParamInterface<const char*> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(engine::InitSdl(false, error)) << error;
    }
    static void TearDownTestSuite() { engine::QuitSdl(); }

    // The colony hands over an event of four waves of eight with a resource reward.
    void OpenScreen() {
        engine->RegisterScene("Home", [this](engine::Scene& s) {
            carrier = s.Add<AttackTranslator>();
            auto reward = std::make_shared<ResourseReward>(std::vector<int>{0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0}, "");
            std::vector<std::vector<int>> stack;
            for (int w = 0; w < 4; ++w) stack.push_back({w, 10 + w, 20 + w, 30 + w, 40 + w, 50 + w, w + 1, 20 + w});
            std::array<CharacterStatsData, 3> stats{};
            stats[0].skillInds = {1, 102};
            stats[2].skillInds = {5, 0};
            carrier->PrepareAttackTranslatorToBattle(MakeThreat(true, 30, stack, reward), {}, 6, stats, 0.3f);
        });
        engine->RegisterScene("MainScene", [](engine::Scene&) {});
        RegisterBattleScenes(*engine, {});
        engine->LoadScene("Home");
        Frame();
        engine->LoadScene("TestBattleScene");
        Advance(1);
        manager = AutoBattleManager::Instance();
        core = CoreBattleManager::Instance();
    }

    void ExpectClean(const std::string& path, engine::HeadlessBackend& backend, Vec2 size, const std::string& state) {
        SCOPED_TRACE(state);
        engine::Widget* w = engine->FindWidget(path);
        ASSERT_TRUE(w && w->VisibleInTree()) << path;
        float ppu = engine->ScreenSize().x / engine->CanvasSize().x;
        for (engine::Widget* root : {static_cast<engine::Widget*>(&engine->ActiveScene()->Root()),
                                     static_cast<engine::Widget*>(&engine->Overlay())})
            for (const engine::LayoutIssue& issue : engine::CheckLayout(*root, player::VisibleCanvas(*engine),
                                                                        backend.Measure(), ppu))
                if (issue.path.rfind(path, 0) == 0) ADD_FAILURE() << issue.ToString();
        if (const char* dir = std::getenv("COLONY_SHOT_DIR")) {
            std::string error;
            std::string name = std::string(dir) + "/" + state + "_" + GetParam() + "_" +
                               std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) + ".png";
            EXPECT_TRUE(backend.SaveScreenshot(name, error)) << error;
        }
    }
};

TEST_P(ColonyBattleViewsTest, TheBattleAndItsEndFitEveryPhone) {
    engine->GetDevice().languageOverride = GetParam();
    for (Vec2 size : {Vec2{540, 960}, Vec2{720, 1560}, Vec2{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        engine::HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
        engine->SetBackend(&backend);
        OpenScreen();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->Ready());
        ExpectClean("TestBattleScene", backend, size, "placement");

        // The battle tutorial's card, closed by its button for good.
        BattleGUIController::Instance()->tutorialShown = true;
        Frame();
        ExpectClean("Overlay/modals/battleTutorial", backend, size, "tutorial");
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/battleTutorial/window/ok"));
        Frame();
        EXPECT_FALSE(BattleGUIController::Instance()->tutorialShown);
        EXPECT_EQ(engine->FindWidget("Overlay/modals/battleTutorial"), nullptr);

        // A tap on a waiting zombie of the weakest kind opens its card.
        size_t zombie = 0;
        while (zombie < core->enemiesList.size() && core->enemiesList[zombie] != 0) ++zombie;
        ASSERT_LT(zombie, core->unitPos.size());
        Vec2 at = BattleView::Instance()->WorldToCanvas(core->CellWorld(core->CellAt(core->unitPos[zombie])->cellPos));
        ASSERT_TRUE(player::TapAt(*engine, at));
        Frame();
        const std::string card = "Overlay/modals/unitInfo/window/";
        auto value = [&](const std::string& row) {
            auto* t = static_cast<engine::Text*>(engine->FindWidget(card + row + "/value"));
            return t ? t->text : "(none)";
        };
        EXPECT_EQ(value("health"), "15");
        EXPECT_NE(value("damage").find("5.6"), std::string::npos) << value("damage");
        EXPECT_NE(value("damage").find("2.4"), std::string::npos) << value("damage");
        EXPECT_NE(value("defence").find("-50%"), std::string::npos) << value("defence");
        EXPECT_NE(value("defence").find("30%"), std::string::npos) << value("defence");
        EXPECT_EQ(value("speed").substr(0, 3), "1.8");
        EXPECT_EQ(value("attack"), Loc("melee_attack"));
        ExpectClean("Overlay/modals/unitInfo", backend, size, "enemy_card");
        ASSERT_TRUE(player::Tap(*engine, card + "close"));
        Frame();
        EXPECT_EQ(engine->FindWidget("Overlay/modals/unitInfo"), nullptr);

        ASSERT_TRUE(player::Tap(*engine, "TestBattleScene/placer/buttons/random"));
        Advance(2.5);
        ASSERT_TRUE(core->IsRunning());
        EXPECT_TRUE(engine->FindWidget("TestBattleScene/unit")->VisibleInTree());
        ExpectClean("TestBattleScene", backend, size, "battle");

        // The wave is held: every enemy falls at once.
        for (auto& ref : core->unitsList)
            if (UnitObject* u = ref.get(); u && !u->isAlly) u->curHp = 0;
        Advance(0.5);
        ASSERT_EQ(manager->CurrentWave(), 1);
        EXPECT_TRUE(engine->FindWidget("TestBattleScene/battleGround/banner/wavePassed")->VisibleInTree());
        ExpectClean("TestBattleScene", backend, size, "wave_passed");

        // The last wave won: the tiles, then twice their numbers once the advert has paid.
        core->expGained = 170;
        manager->EndBattle(true, core->expGained);
        Advance(0.8);
        const std::string end = "Overlay/modals/battleEnd/window";
        auto* expTile = engine->FindWidget(end + "/winCanvas/expTile/number");
        auto* rewardTile = engine->FindWidget(end + "/winCanvas/rewardTile/number");
        ASSERT_TRUE(expTile && rewardTile);
        EXPECT_EQ(static_cast<engine::Text*>(expTile)->text, "+170");
        EXPECT_EQ(static_cast<engine::Text*>(rewardTile)->text, "40");
        ExpectClean("Overlay/modals/battleEnd", backend, size, "win");
        auto* headerStar = static_cast<engine::Text*>(engine->FindWidget("TestBattleScene/top/exp"));
        ASSERT_NE(headerStar, nullptr);
        EXPECT_EQ(headerStar->text, "⭐ 170");
        manager->OnAdEnded();
        Frame();
        EXPECT_EQ(static_cast<engine::Text*>(expTile)->text, "+340");
        EXPECT_EQ(static_cast<engine::Text*>(rewardTile)->text, "80");
        EXPECT_EQ(headerStar->text, "⭐ 340") << "the header says what is paid, as the tiles do";
        EXPECT_FALSE(engine->FindWidget(end + "/buttons/rewardBt")->visible);
        ExpectClean("Overlay/modals/battleEnd", backend, size, "win_doubled");

        // A defeat with the restart still to come, then one without.
        manager->win = false;
        manager->EndBattle(false, 60);
        Advance(0.5);
        EXPECT_TRUE(engine->FindWidget(end + "/buttons/restartBt")->visible);
        EXPECT_FALSE(engine->FindWidget(end + "/winCanvas")->visible);
        ExpectClean("Overlay/modals/battleEnd", backend, size, "defeat");
        ASSERT_TRUE(player::Tap(*engine, end + "/buttons/restartBt"));
        Advance(0.5);
        EXPECT_EQ(engine->FindWidget("Overlay/modals/battleEnd"), nullptr);
        manager->EndBattle(false, 60);
        Advance(0.5);
        EXPECT_TRUE(engine->FindWidget(end + "/buttons/noDamageBt")->visible);
        EXPECT_FALSE(engine->FindWidget(end + "/buttons/restartBt")->visible);
        ExpectClean("Overlay/modals/battleEnd", backend, size, "defeat_last");
        // The back key on the end panel goes home as its back button does.
        engine->Input().backPressed = true;
        Advance(0.5);
        EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
        EXPECT_TRUE(carrier->isBack);
        carrier->Destroy();
        Frame();
        engine->SetBackend(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ColonyBattleViewsTest, ::testing::Values("ru", "en"));

}  // namespace
