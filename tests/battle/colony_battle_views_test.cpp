// The colony's battle screen at phone sizes in both languages: the placement behind the
// wall, a wave in progress with the unit panel, the banner of a wave held, the win with its
// reward tiles (doubled after the advert) and the defeat with its restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/known_layout_issues.h"
#include "app/player_tap.h"
#include "app/screens.h"
#include "auto_battle_fixture.h"
#include "app/views/battle_view.h"
#include "battle/battle_screen_start.h"
#include "core/practice_logic.h"
#include "platform/headless/headless_backend.h"
#include "platform/layout_check.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text_layout.h"
#include "ui/theme.h"
#include "ui/localization_manager.h"
#include "ui/pictures.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Walks the battle scene through its states on a headless backend and checks the layout in each.
// The parameter is the language code: it sets the device language, picks the alphabet for the
// layout check and goes into screenshot names.
class ColonyBattleViewsTest : public AutoBattleTest, public ::testing::WithParamInterface<const char*> {
protected:
    // SDL is brought up once for the suite and shut down after its last test; the tests themselves
    // make only their own backends.
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(engine::InitSdl(false, error)) << error;
    }
    static void TearDownTestSuite() { engine::QuitSdl(); }

    // The colony hands over an event (or a camp) of four waves of eight with a resource reward.
    void OpenScreen(bool event = true) {
        // The battle takes its threat from the carrier, so Home has to be loaded and run for a
        // frame before the switch to the battle scene.
        engine->RegisterScene("Home", [this, event](engine::Scene& s) {
            carrier = s.Add<AttackTranslator>();
            // Slot 3 of the twelve holds 40, the number the reward tile shows after a win and
            // doubles to 80 after the advert.
            auto reward = std::make_shared<ResourseReward>(std::vector<int>{0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0}, "");
            std::vector<std::vector<int>> stack;
            // Wave 0 is {0, 10, 20, 30, 40, 50, 1, 20} and wave 3 is {3, 13, 23, 33, 43, 53, 4,
            // 23}. The 0 in the first wave is the kind whose card is opened later, so it has to
            // stay there.
            for (int w = 0; w < 4; ++w) stack.push_back({w, 10 + w, 20 + w, 30 + w, 40 + w, 50 + w, w + 1, 20 + w});
            std::array<CharacterStatsData, 3> stats{};
            stats[0].skillInds = {1, 102};
            stats[2].skillInds = {5, 0};
            carrier->PrepareAttackTranslatorToBattle(MakeThreat(event, 30, stack, reward), {}, 6, stats, 0.3f);
        });
        // An empty scene is enough, since the test only asks whether leaving the battle arrives
        // here.
        engine->RegisterScene("MainScene", [](engine::Scene&) {});
        RegisterBattleScenes(*engine, {});
        engine->LoadScene("Home");
        Frame();
        engine->LoadScene("TestBattleScene");
        Advance(1);
        manager = AutoBattleManager::Instance();
        core = CoreBattleManager::Instance();
    }

    // Requires the widget at path to be visible, then reports layout issues on it and on whatever
    // lies below it. A failed ASSERT leaves only this helper, so the calling test goes on to its
    // next step. The size is used for the screenshot's name alone.
    void ExpectClean(const std::string& path, engine::HeadlessBackend& backend, Vec2 size, const std::string& state) {
        SCOPED_TRACE(state);
        engine::Widget* w = engine->FindWidget(path);
        ASSERT_TRUE(w && w->VisibleInTree()) << path;
        // Pixels per canvas unit, because text is measured in pixels and the layout is in canvas
        // units: a 1080 pixel screen over a canvas 540 wide would give 2.
        float ppu = engine->ScreenSize().x / engine->CanvasSize().x;
        // Both whole trees are checked and the issues are then narrowed by path prefix, so one
        // call serves panels in the scene and modals in the overlay. Issues listed as known are
        // passed over.
        for (engine::Widget* root : {static_cast<engine::Widget*>(&engine->ActiveScene()->Root()),
                                     static_cast<engine::Widget*>(&engine->Overlay())})
            for (const engine::LayoutIssue& issue : engine::CheckLayout(*root, player::VisibleCanvas(*engine),
                                                                        backend.Measure(), ppu,
                                                                        layout_known::AlphabetOf(GetParam())))
                if (issue.path.rfind(path, 0) == 0 && !layout_known::IsKnown(issue)) ADD_FAILURE() << issue.ToString();
        // With COLONY_SHOT_DIR set, each state is also saved as a picture, for example
        // placement_ru_540x960.png; without it nothing is written.
        if (const char* dir = std::getenv("COLONY_SHOT_DIR")) {
            std::string error;
            std::string name = std::string(dir) + "/" + state + "_" + GetParam() + "_" +
                               std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) + ".png";
            EXPECT_TRUE(backend.SaveScreenshot(name, error)) << error;
        }
    }
};

// One walk through a battle, repeated from a fresh load at three sizes: placement, tutorial, enemy
// card, running wave, wave held, win, doubled win, two defeats and the way home. Each step starts
// from the state the one before has left, so they cannot be reordered freely.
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
        // However tall the phone, a card is no pillar and its face takes most of it.
        for (int c = 0; c < 3; ++c) {
            const std::string card = "TestBattleScene/placer/char" + std::to_string(c);
            Rect r = engine->FindWidget(card)->WorldRect(), face = engine->FindWidget(card + "/picture")->WorldRect();
            // A card 150 wide may be up to 300 high, and the shorter side of its face must then be
            // at least 75.
            EXPECT_LE(r.h, 2 * r.w) << card << " " << r.w << "x" << r.h;
            EXPECT_GE(std::min(face.w, face.h), 0.5f * std::min(r.w, r.h)) << card << " face " << face.w << "x" << face.h;
        }

        // The practice's battle panel, its parts in at the battle's slower pace, closed by its button.
        PracticeLogic* practice = PracticeLogic::Instance();
        ASSERT_NE(practice, nullptr);
        practice->StartBattleScenePractice();
        // One pause for each part and a tenth of a second more, so the last part is in place
        // before the layout is checked.
        Advance(PracticeLogic::kBattlePartPause * PracticeLogic::PartCount(PracticeLogic::battle) + 0.1);
        ExpectClean("Overlay/modals/practice", backend, size, "tutorial");
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/practice/window/buttons/button"));
        Advance(0.3);
        EXPECT_EQ(practice->shown, PracticeLogic::kNone);
        EXPECT_EQ(engine->FindWidget("Overlay/modals/practice"), nullptr);

        // A tap on a waiting zombie of the weakest kind opens its card.
        size_t zombie = 0;
        while (zombie < core->enemiesList.size() && core->enemiesList[zombie] != 0) ++zombie;
        // enemiesList and unitPos are read with the same index: the kind found in one gives the
        // starting cell in the other. Without a kind 0 the search ends at the list's size, and
        // this assertion stops the test before the index is used.
        ASSERT_LT(zombie, core->unitPos.size());
        // The tap is given in canvas coordinates, so the cell goes to a world point first and from
        // there to the canvas.
        Vec2 at = BattleView::Instance()->WorldToCanvas(core->CellWorld(core->CellAt(core->unitPos[zombie])->cellPos));
        ASSERT_TRUE(player::TapAt(*engine, at));
        Frame();
        const std::string card = "Overlay/modals/unitInfo/window/";
        // Gives "(none)" for a missing row, so that the comparison fails with a readable text
        // instead of dereferencing null.
        auto value = [&](const std::string& row) {
            auto* t = static_cast<engine::Text*>(engine->FindWidget(card + row));
            return t ? t->text : "(none)";
        };
        EXPECT_EQ(value("health/value"), "15");
        EXPECT_EQ(value("kinds/smash"), Loc("battle_smash"));
        EXPECT_EQ(value("damage/slash"), "5.6");
        EXPECT_EQ(value("damage/pierce"), "2.4");
        EXPECT_EQ(value("defence/pierce"), "-50%");
        EXPECT_EQ(value("defence/smash"), "30%");
        // Only the leading number is compared; what follows it in the text is left open.
        EXPECT_EQ(value("speed/value").substr(0, 3), "1.8");
        EXPECT_EQ(value("attack/value"), Loc("melee_attack"));
        // Each kind and its figure on one line at full size, in either language.
        engine::LayoutPass::Run(engine->Overlay());
        float ppu = engine->ScreenSize().x / engine->CanvasSize().x;
        for (const char* row : {"kinds", "damage", "defence"})
            for (const char* kind : {"slash", "pierce", "smash"}) {
                auto* t = static_cast<engine::Text*>(engine->FindWidget(card + row + "/" + kind));
                ASSERT_NE(t, nullptr) << row << "/" << kind;
                engine::TextFit fit = engine::FitText(*t, t->world.w * ppu, t->world.h * ppu, ppu, *backend.Measure());
                EXPECT_EQ(fit.lines.size(), 1u) << row << "/" << kind << " \"" << t->text << "\"";
                // Fitting can wrap a text or shrink it. One line at the rounded full size, for
                // example 20 units at 2 pixels each giving 40, shows that neither was needed.
                EXPECT_EQ(fit.pixelSize, static_cast<int>(std::lround(t->fontSize * ppu))) << row << "/" << kind;
            }
        ExpectClean("Overlay/modals/unitInfo", backend, size, "enemy_card");
        ASSERT_TRUE(player::Tap(*engine, card + "close"));
        Frame();
        EXPECT_EQ(engine->FindWidget("Overlay/modals/unitInfo"), nullptr);

        // No start button is tapped: this one tap places the squad, and within 2.5 seconds the
        // battle is running.
        ASSERT_TRUE(player::Tap(*engine, "TestBattleScene/placer/buttons/random"));
        Advance(2.5);
        ASSERT_TRUE(core->IsRunning());
        EXPECT_TRUE(engine->FindWidget("TestBattleScene/unit")->VisibleInTree());
        ExpectClean("TestBattleScene", backend, size, "battle");
        // The figures fill the unit panel instead of leaving wide bands above and below.
        ASSERT_TRUE(engine->FindWidget("TestBattleScene/unit/mainStats")->VisibleInTree());
        Rect unit = engine->FindWidget("TestBattleScene/unit")->WorldRect();
        Rect stats = engine->FindWidget("TestBattleScene/unit/mainStats")->WorldRect();
        // The margin above and below is taken off first: in a panel 240 high with a margin of 20,
        // the figures must take at least 0.7 * 200 = 140.
        EXPECT_GE(stats.h, 0.7f * (unit.h - 2 * Theme::Current().space.m)) << "panel " << unit.h << ", figures " << stats.h;

        // The wave is held: every enemy falls at once.
        for (auto& ref : core->unitsList)
            if (UnitObject* u = ref.get(); u && !u->isAlly) u->curHp = 0;
        // Setting curHp only marks the enemies as fallen. Half a second gives the core the frames
        // and the tick it needs to end the wave and show the banner; CurrentWave is then 1.
        Advance(0.5);
        ASSERT_EQ(manager->CurrentWave(), 1);
        EXPECT_TRUE(engine->FindWidget("TestBattleScene/battleGround/banner/wavePassed")->VisibleInTree());
        ExpectClean("TestBattleScene", backend, size, "wave_passed");

        // The last wave won: the tiles, then twice their numbers once the advert has paid.
        core->expGained = 170;
        // The end is asked for directly instead of playing the waves that remain. The same 170 is
        // set on the core and passed in the call, so the header and the tiles have one figure to
        // agree on.
        manager->EndBattle(true, core->expGained);
        Advance(0.8);
        const std::string end = "Overlay/modals/battleEnd/window";
        // These widgets are read again after the advert, so the doubling has to change their text
        // in place; rebuilding the panel would leave the pointers stale.
        auto* expTile = engine->FindWidget(end + "/winCanvas/expTile/number");
        auto* rewardTile = engine->FindWidget(end + "/winCanvas/rewardTile/number");
        ASSERT_TRUE(expTile && rewardTile);
        EXPECT_EQ(static_cast<engine::Text*>(expTile)->text, pictures::ExpFigure(170));
        EXPECT_EQ(static_cast<engine::Text*>(rewardTile)->text, "40");
        auto* expPicture = dynamic_cast<engine::Image*>(engine->FindWidget(end + "/winCanvas/expTile/picture"));
        ASSERT_NE(expPicture, nullptr);
        EXPECT_EQ(expPicture->sprite, pictures::kExp) << "experience has one picture, the map's and the panel's";
        ExpectClean("Overlay/modals/battleEnd", backend, size, "win");
        auto* headerStar = static_cast<engine::Text*>(engine->FindWidget("TestBattleScene/top/exp"));
        ASSERT_NE(headerStar, nullptr);
        EXPECT_EQ(headerStar->text, "⭐ 170");
        // Reports the advert as watched without showing one. Experience goes from 170 to 340 and
        // the resource from 40 to 80, and the reward button must hide so that the doubling is not
        // offered again.
        manager->OnAdEnded();
        Frame();
        EXPECT_EQ(static_cast<engine::Text*>(expTile)->text, pictures::ExpFigure(340)) << "doubled, the unit kept";
        EXPECT_EQ(static_cast<engine::Text*>(rewardTile)->text, "80");
        EXPECT_EQ(headerStar->text, "⭐ 340") << "the header says what is paid, as the tiles do";
        EXPECT_FALSE(engine->FindWidget(end + "/buttons/rewardBt")->visible);
        ExpectClean("Overlay/modals/battleEnd", backend, size, "win_doubled");

        // A defeat with the restart still to come, then one without.
        manager->win = false;
        // The same manager has just won, so its win flag is cleared before a defeat is asked of
        // it.
        manager->EndBattle(false, 60);
        Advance(0.5);
        EXPECT_TRUE(engine->FindWidget(end + "/buttons/restartBt")->visible);
        EXPECT_FALSE(engine->FindWidget(end + "/winCanvas")->visible);
        ExpectClean("Overlay/modals/battleEnd", backend, size, "defeat");
        // Restarting closes the panel and uses up the restart: the next defeat shows noDamageBt in
        // its place.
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
        // Past the interstitial, once it is closed.
        EXPECT_EQ(engine->ActiveSceneName(), "TestBattleScene");
        ASSERT_TRUE(player::Tap(*engine, "Overlay/interstitial/close"));
        Advance(0.5);
        EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
        EXPECT_TRUE(carrier->isBack);
        // The carrier outlives the scene it was made in, so the test removes it; otherwise the
        // next size's OpenScreen would add another beside it.
        carrier->Destroy();
        Frame();
        // The backend is local to this pass of the loop, so the engine has to let go of it before
        // it is destroyed.
        engine->SetBackend(nullptr);
    }
}

// A camp the squad could not take reads apart from a colony that did not hold.
TEST_P(ColonyBattleViewsTest, ALostCampHasItsOwnDefeatText) {
    engine->GetDevice().languageOverride = GetParam();
    // The two passes differ only in the event flag given to the threat, so that flag alone must
    // choose between "defeat_text" and "camp_defeat_text".
    for (bool event : {false, true}) {
        SCOPED_TRACE(event ? "event" : "camp");
        engine::HeadlessBackend backend(540, 960, AssetsPath());
        engine->SetBackend(&backend);
        OpenScreen(event);
        ASSERT_TRUE(manager && manager->Ready());
        manager->EndBattle(false, 20);
        Advance(0.5);
        auto* text = dynamic_cast<engine::Text*>(engine->FindWidget("Overlay/modals/battleEnd/window/text"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, Loc(event ? "defeat_text" : "camp_defeat_text"));
        ExpectClean("Overlay/modals/battleEnd", backend, {540, 960}, event ? "event_defeat" : "camp_defeat");
        engine->Input().backPressed = true;
        Advance(0.5);
        carrier->Destroy();
        Frame();
        engine->SetBackend(nullptr);
    }
}

// Both tests run once for each code, so a text that is too long in one language fails only in that
// language's run.
INSTANTIATE_TEST_SUITE_P(Languages, ColonyBattleViewsTest, ::testing::Values("ru", "en"));

}  // namespace
