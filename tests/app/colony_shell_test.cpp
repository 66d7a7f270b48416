// The colony's shell as the player meets it: the first-start cards one at a time, the
// back key, the new-game question, the social card, the top bar and the resource bar.
#include "app/known_layout_issues.h"
#include "app/player_tap.h"
#include "app/views/colony_nav_view.h"
#include "app/views/colony_top_bar_view.h"
#include "app/views/resource_bar_view.h"
#include "core/colony_model.h"
#include "core/constants.h"
#include "economy/colony_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/layout_check.h"
#include "persistence/save_load_logic.h"
#include "platform/text_layout.h"
#include "ui/settings_manager.h"
#include "ui/theme.h"

namespace {

class ColonyShellTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        Open("MainScene");
    }
    ::testing::AssertionResult Tap(const std::string& path) { return player::Tap(*engine, path); }
    std::string TopDialog() {
        engine::Widget* top = engine->Modals().Top();
        return top ? top->name : "";
    }
    void Back() {
        engine->Input().backPressed = true;
        Frame();
    }
    // The first-start cards put away with the back key, one after another.
    void DismissCards() {
        for (int i = 0; i < 4 && engine->Modals().Count() > 0; ++i) {
            Back();
            Frame();
        }
        ASSERT_EQ(engine->Modals().Count(), 0u);
    }
};

TEST_F(ColonyShellTest, TheFirstStartShowsOneCardAtATimeWithTheColonyBehind) {
    // Taking the pack brings the news, then the tutorial offer; turning it down skips the news.
    for (bool take : {true, false}) {
        SCOPED_TRACE(take);
        if (!take) {
            Gm()->offerBetaReward = true;
            Gm()->showWelcome = true;
            Frame();
        }
        ASSERT_EQ(engine->Modals().Count(), 1u);
        EXPECT_EQ(TopDialog(), "betaReward");
        EXPECT_TRUE(engine->FindWidget("MainScene/colony")->VisibleInTree());
        ASSERT_TRUE(Tap(take ? "Overlay/modals/betaReward/window/buttons/take"
                             : "Overlay/modals/betaReward/window/buttons/skip"));
        Frame();
        if (take) {
            EXPECT_EQ(Res()->resoursesCount[0], 1000);
            ASSERT_EQ(engine->Modals().Count(), 1u);
            EXPECT_EQ(TopDialog(), "news");
            ASSERT_TRUE(Tap("Overlay/modals/news/window/buttons/ok"));
            Frame();
        }
        ASSERT_EQ(engine->Modals().Count(), 1u);
        EXPECT_EQ(TopDialog(), "welcome");
        ASSERT_TRUE(Tap("Overlay/modals/welcome/window/buttons/no"));
        Frame();
        EXPECT_EQ(engine->Modals().Count(), 0u);
    }
}

TEST_F(ColonyShellTest, BackClosesTheTopDialogAndWithNoneLeavesTheColonyRunning) {
    // The first-start cards go one by one, each put away as if turned down.
    Back();
    Frame();
    EXPECT_EQ(TopDialog(), "welcome");
    EXPECT_EQ(Res()->resoursesCount[0], 120) << "the starter pack was not taken";
    Back();
    Frame();
    EXPECT_EQ(engine->Modals().Count(), 0u);
    EXPECT_FALSE(Gm()->showWelcome);

    ASSERT_TRUE(Tap("MainScene/top/stats/settingsBt"));
    Frame();
    EXPECT_EQ(TopDialog(), "settings");
    Back();
    Frame();
    EXPECT_EQ(engine->Modals().Count(), 0u);
    EXPECT_FALSE(SettingsManager::Instance()->panelShown);

    Back();
    Advance(0.5);
    EXPECT_FALSE(engine->QuitRequested());
    EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
}

TEST_F(ColonyShellTest, ANewGameIsAskedForThenStartsOver) {
    ASSERT_TRUE(Tap("Overlay/modals/betaReward/window/buttons/take"));
    Frame();
    DismissCards();
    ASSERT_TRUE(Tap("MainScene/top/status/newGameBt"));
    Frame();
    ASSERT_EQ(TopDialog(), "newGameDialog");
    ASSERT_TRUE(Tap("Overlay/modals/newGameDialog/window/buttons/cancel"));
    Frame();
    EXPECT_EQ(engine->Modals().Count(), 0u);
    EXPECT_EQ(Res()->resoursesCount[0], 1000);
    ASSERT_TRUE(Tap("MainScene/top/status/newGameBt"));
    Frame();
    ASSERT_TRUE(Tap("Overlay/modals/newGameDialog/window/buttons/accept"));
    Advance(2.5);
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_TRUE(Gm()->isNewGame);
    EXPECT_LT(Res()->resoursesCount[0], 1000);  // the starter pack is offered again
    EXPECT_EQ(TopDialog(), "betaReward");
}

TEST_F(ColonyShellTest, TheSocialCardComesAndGoesUntilItsRewardIsTaken) {
    auto* card = engine->FindWidget("MainScene/vkPanel");
    EXPECT_FALSE(card->visible);
    Advance(88);
    EXPECT_FALSE(card->visible);
    Advance(3);
    EXPECT_TRUE(card->visible);
    EXPECT_FLOAT_EQ(card->opacity, 1.f);  // faded in
    Advance(7);
    EXPECT_FLOAT_EQ(card->opacity, 0.f);
    Advance(88);  // the next round: 90 s after the last one ended
    ASSERT_TRUE(card->visible);
    DismissCards();  // the first-start cards would take the tap
    ASSERT_TRUE(Tap("MainScene/vkPanel/vkBt"));
    EXPECT_EQ(Gm()->coinCount, 50);
    EXPECT_FALSE(card->visible);
    Advance(100);
    EXPECT_FALSE(card->visible);
}

TEST_F(ColonyShellTest, TheLevelBarMovesToTheShareInHalfASecondItsBackgroundAtOnce) {
    auto* top = engine->FindObjectOfType<ColonyTopBarView>();
    ASSERT_NE(top, nullptr);
    engine::Image* bar = top->lvlBar;
    engine::Image* back = top->lvlBarBg;
    Advance(1);
    const float before = bar->fillAmount;
    ColonyModel::Instance().SetExp(Constants::expForLvl[Gm()->colonyLvl] / 2);
    const float share = Gm()->GetLevelProgress();
    ASSERT_GT(share, before + 0.1f);
    Frame();
    EXPECT_FLOAT_EQ(back->fillAmount, share);
    Advance(0.25);
    EXPECT_GT(bar->fillAmount, before + 0.05f);
    EXPECT_LT(bar->fillAmount, share - 0.05f);
    Advance(0.3);
    EXPECT_FLOAT_EQ(bar->fillAmount, share);
    // Past the last level both bars are empty.
    ColonyModel::Instance().SetLvl(25);
    Frame();
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.f);
    EXPECT_FLOAT_EQ(back->fillAmount, 0.f);
}

TEST_F(ColonyShellTest, TheSocialCardCoversNoPlotAtAnySize) {
    for (engine::Vec2 size : {engine::Vec2{540, 960}, engine::Vec2{720, 1560}, engine::Vec2{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        engine::HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
        engine->SetBackend(&backend);
        Gm()->vkCardShown = true;
        Frame();
        engine::Rect card = engine->FindWidget("MainScene/vkPanel")->WorldRect();
        EXPECT_TRUE(player::Inside(player::VisibleCanvas(*engine), card));
        for (int i = 0; i < 6; ++i) {
            engine::Rect plot = engine->FindWidget("MainScene/colony/ground/plot" + std::to_string(i))->WorldRect();
            EXPECT_LE(engine::Intersect(card, plot).h, 0.f) << "plot" << i;
        }
        engine->SetBackend(nullptr);
    }
}

TEST_F(ColonyShellTest, TheExperiencePopupCoversTheBarItExplainsNotTheLevel) {
    DismissCards();
    ColonyModel::Instance().SetExp(7);
    ASSERT_TRUE(Tap("MainScene/top/stats/level/expBt"));
    engine::Widget* popup = engine->FindWidget("MainScene/expPopup");
    ASSERT_NE(popup, nullptr);
    engine::Rect r = popup->WorldRect();
    EXPECT_TRUE(player::Inside(player::VisibleCanvas(*engine), r));
    // "Lvl. N" stays readable above it; the bar is what it lies over.
    engine::Rect lvl = engine->FindWidget("MainScene/top/stats/level/lvl")->WorldRect();
    EXPECT_GE(r.y, lvl.y + lvl.h - 0.5f) << "the pop-up covers the level it explains";
    engine::Rect bar = engine->FindWidget("MainScene/top/stats/level/lvlBarBg")->WorldRect();
    EXPECT_LE(r.y, bar.y + bar.h / 2);
    EXPECT_GE(r.y + r.h, bar.y + bar.h / 2);
    EXPECT_EQ(dynamic_cast<engine::Text*>(popup->Find("text"))->text, Gm()->ExpText());
    EXPECT_EQ(Gm()->ExpText().substr(0, 2), "7/");
    // It leaves the health timer below it readable.
    engine::Rect timer = engine->FindWidget("MainScene/top/status/healthInfo")->WorldRect();
    EXPECT_LE(r.y + r.h, timer.y);
    Advance(2);
    EXPECT_EQ(engine->FindWidget("MainScene/expPopup"), nullptr);
}

TEST_F(ColonyShellTest, TheHealthTimerSaysFullAtFullHealth) {
    auto* label = dynamic_cast<engine::Text*>(engine->FindWidget("MainScene/top/status/healthInfo/label"));
    auto* time = dynamic_cast<engine::Text*>(engine->FindWidget("MainScene/top/status/healthInfo/time"));
    ASSERT_TRUE(label && time);
    ColonyModel::Instance().SetHealth(1);
    for (float timer : {0.f, 1800.f, 3599.f}) {
        SCOPED_TRACE(timer);
        ColonyModel::Instance().SetHealthTimer(timer);
        Frame();
        EXPECT_EQ(label->text, Loc("health_next"));
        EXPECT_FALSE(time->text.empty());  // under a second to go still reads as a time
    }
    ColonyModel::Instance().SetHealth(Gm()->maxHealth);
    for (float timer : {0.f, 3590.f}) {
        ColonyModel::Instance().SetHealthTimer(timer);
        Frame();
        EXPECT_EQ(label->text, Loc("health_full"));
        EXPECT_EQ(time->text, "");
    }
}

// The navigation strip reads its managers and the colony's health only when they tell a
// change: idle frames read nothing, and what a tap or a hurt changes shows on that frame.
TEST_F(ColonyShellTest, TheNavigationFollowsItsChangesAndIdleFramesReadNothing) {
    DismissCards();
    auto* nav = engine->FindObjectOfType<ColonyNavView>();
    ASSERT_NE(nav, nullptr);
    ColonyModel& colony = ColonyModel::Instance();
    ASSERT_TRUE(colony.SetHealth(colony.MaxHealth()));
    Advance(2);  // the first quest starts once the texts are read, and locks the attack button
    auto syncs = [&] { return nav->Dump()["syncs"].get<int>(); };
    auto shown = [&](const std::string& path) {
        engine::Widget* w = engine->FindWidget(path);
        return w && w->VisibleInTree();
    };
    const int idle = syncs();
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(syncs(), idle);
    EXPECT_FALSE(shown("MainScene/nav/healingAlertBt"));

    // Hurt: the alert shows on the next frame, and its dialog on the frame of the tap.
    ASSERT_TRUE(colony.Hurt(5));
    Frame();
    ASSERT_TRUE(shown("MainScene/nav/healingAlertBt"));
    ASSERT_TRUE(Tap("MainScene/nav/healingAlertBt"));
    auto* figure = dynamic_cast<engine::Text*>(engine->FindWidget("Overlay/modals/healingDialog/window/health"));
    ASSERT_NE(figure, nullptr);
    const std::string max = std::to_string(colony.MaxHealth());
    EXPECT_EQ(figure->text, "❤️ " + std::to_string(colony.MaxHealth() - 5) + "/" + max);
    ASSERT_TRUE(colony.Heal(2));
    Frame();
    EXPECT_EQ(figure->text, "❤️ " + std::to_string(colony.MaxHealth() - 3) + "/" + max);
    ASSERT_TRUE(Tap("Overlay/modals/healingDialog/window/back"));
    EXPECT_EQ(engine->FindWidget("Overlay/modals/healingDialog"), nullptr);
    ASSERT_TRUE(colony.Heal(3));
    Frame();
    EXPECT_FALSE(shown("MainScene/nav/healingAlertBt"));

    // The menu opens and closes on the frame of the tap; without a training ground its
    // skill-tree button takes no tap.
    ASSERT_TRUE(Tap("MainScene/nav/menuBt"));
    ASSERT_TRUE(shown("Overlay/modals/mainMenu"));
    auto* skills = dynamic_cast<engine::Button*>(engine->FindWidget("Overlay/modals/mainMenu/window/skillsBt"));
    ASSERT_NE(skills, nullptr);
    EXPECT_FALSE(skills->interactable);
    ASSERT_TRUE(Tap("Overlay/modals/mainMenu/window/close"));
    EXPECT_FALSE(shown("Overlay/modals/mainMenu"));

    const int after = syncs();
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(syncs(), after);
}

TEST_F(ColonyShellTest, AMaterialTappedTellsItsNameAndRate) {
    DismissCards();
    ColonyModel::Rates active{}, work{};
    active[1] = 40;
    work[1] = 2;
    ColonyModel::Instance().SetRates(ColonyModel::Income::Active, active);
    ColonyModel::Instance().SetRates(ColonyModel::Income::Work, work);
    ASSERT_TRUE(Tap("MainScene/resources/res1"));
    auto* name = dynamic_cast<engine::Text*>(engine->FindWidget("MainScene/resTip/name"));
    auto* rate = dynamic_cast<engine::Text*>(engine->FindWidget("MainScene/resTip/rate"));
    ASSERT_TRUE(name && rate);
    EXPECT_EQ(name->text, Loc("res1"));
    EXPECT_EQ(rate->text, "+42 " + Loc("per_hour"));
    // Under the material it names, and gone after a while.
    engine::Rect tip = engine->FindWidget("MainScene/resTip")->WorldRect();
    engine::Rect cell = engine->FindWidget("MainScene/resources/res1")->WorldRect();
    EXPECT_GE(tip.y, cell.y + cell.h);
    EXPECT_TRUE(player::Inside(player::VisibleCanvas(*engine), tip));
    Advance(ResourceBarView::kTipSeconds + 0.1);
    EXPECT_FALSE(engine->FindWidget("MainScene/resTip")->visible);
    ASSERT_TRUE(Tap("MainScene/resources/res10"));
    EXPECT_EQ(name->text, Loc("res10"));
}

TEST_F(ColonyShellTest, FourDigitCountsNeverTouchTheNextPicture) {
    engine::HeadlessBackend backend(540, 960, AssetsPath());
    engine->SetBackend(&backend);
    for (int i = 0; i < 11; ++i) ColonyModel::Instance().SetResourse(i, 9999);
    Frame();
    engine::Widget* bar = engine->FindWidget("MainScene/resources");
    // Checked from the screen's root: the bar is laid out where the screen puts it.
    auto issues = engine::CheckLayout(engine->ActiveScene()->Root(), player::VisibleCanvas(*engine), backend.Measure(), 0.5f);
    for (const auto& issue : issues)
        if (issue.path.rfind(bar->Path(), 0) == 0 && !layout_known::IsKnown(issue)) ADD_FAILURE() << issue.ToString();
    // The drawn width of each count ends before the next cell's picture.
    for (size_t c = 0; c + 1 < 7; ++c) {
        int i = ResourceBarView::kShown[c], next = ResourceBarView::kShown[c + 1];
        auto* count = dynamic_cast<engine::Text*>(bar->Find("res" + std::to_string(i) + "/count" + std::to_string(i)));
        engine::Rect icon = bar->Find("res" + std::to_string(next) + "/icon" + std::to_string(next))->WorldRect();
        ASSERT_EQ(count->text, "9999");
        engine::TextFit fit = engine::FitText(*count, count->world.w * 0.5f, count->world.h * 0.5f, 0.5f, *backend.Measure());
        EXPECT_FALSE(fit.overflow);
        // Left-aligned: the drawn text ends at its start plus its width, a clear gap before the picture.
        EXPECT_GE(icon.x - (count->world.x + fit.width / 0.5f), Theme::Current().space.s - 0.5f) << i;
        EXPECT_EQ(fit.pixelSize, static_cast<int>(count->fontSize * 0.5f)) << i << " is shrunk";
    }
    engine->SetBackend(nullptr);
}

// The colony opens under its loading cover, which takes every tap until it has faded: the
// Attack button under it must not lead to the map (and past the first-start cards).
TEST_F(ColonyTest, TheLoadingCoverTakesEveryTapWhileItShows) {
    engine->LoadScene("MainScene");
    engine::Widget* cover = nullptr;
    for (int f = 0; f < 600 && !(SaveLoadLogic::Instance() && SaveLoadLogic::Instance()->hasLoaded); ++f) {
        Frame();
        cover = engine->FindWidget("MainScene/loadCover");
    }
    ASSERT_TRUE(SaveLoadLogic::Instance() && SaveLoadLogic::Instance()->hasLoaded);
    ASSERT_TRUE(cover && cover->VisibleInTree()) << "the cover went before the colony was loaded";
    EXPECT_EQ(engine->ActiveScene()->Root().Children().back().get(), cover) << "something draws above the cover";
    const std::string attack = "MainScene/nav/attackBt";
    EXPECT_FALSE(player::Tap(*engine, attack));  // hit testing finds the cover
    engine::Rect r = engine->FindWidget(attack)->WorldRect();
    ASSERT_TRUE(player::TapAt(*engine, {r.x + r.w / 2, r.y + r.h / 2}));
    Advance(2);
    EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_FALSE(cover->visible);
    ASSERT_NE(engine->Modals().Top(), nullptr);
    EXPECT_EQ(engine->Modals().Top()->name, "betaReward");
    EXPECT_TRUE(player::Tap(*engine, "Overlay/modals/betaReward/window/buttons/skip"));
}

}  // namespace
