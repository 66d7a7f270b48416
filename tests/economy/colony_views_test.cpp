// The colony's views at phone sizes in both languages: nothing off the screen, no
// sibling overlapping another, no caption that does not fit; the plots centred.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/known_layout_issues.h"
#include "app/player_tap.h"
#include "economy/build_menu.h"
#include "economy/colony_fixture.h"
#include "economy/colony_lvl_manager.h"
#include "economy/income_window_controller.h"
#include "platform/headless/headless_backend.h"
#include "platform/layout_check.h"
#include "platform/sdl/sdl_backend.h"
#include "ui/theme.h"

namespace {

using engine::Rect;
using engine::Vec2;

class ColonyViewsTest : public ColonyTest, public ::testing::WithParamInterface<const char*> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(engine::InitSdl(false, error)) << error;  // the fonts measure the texts
    }
    static void TearDownTestSuite() { engine::QuitSdl(); }

    void LayOut() {
        engine::LayoutPass::Run(engine->ActiveScene()->Root());
        engine::LayoutPass::Run(*engine->FindWidget("Overlay"));
    }
    // The check runs over the whole screen (or the overlay) so every rectangle is where
    // it is drawn; what it reports under `path` counts.
    void ExpectClean(const std::string& path, engine::HeadlessBackend& backend, Vec2 size) {
        ASSERT_NE(engine->FindWidget(path), nullptr) << path;
        // A hidden panel (a dialog waiting behind another) would pass unchecked.
        ASSERT_TRUE(engine->FindWidget(path)->VisibleInTree()) << path << " is not shown";
        std::string top = path.substr(0, path.find('/'));
        for (const engine::LayoutIssue& issue :
             engine::CheckLayout(*engine->FindWidget(top), player::VisibleCanvas(*engine), backend.Measure(),
                                 size.x / 1080.f, layout_known::AlphabetOf(GetParam())))
            if (issue.path.rfind(path, 0) == 0 && !layout_known::IsKnown(issue)) ADD_FAILURE() << issue.ToString();
        Shoot(backend, path, size);
    }
    // With COLONY_SHOT_DIR set, a picture of each state checked, to look at.
    void Shoot(engine::HeadlessBackend& backend, const std::string& what, Vec2 size) {
        const char* dir = std::getenv("COLONY_SHOT_DIR");
        if (!dir) return;
        Frame();
        std::string name = what.substr(what.rfind('/') + 1) + "_" + GetParam() + "_" +
                           std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
        std::string error;
        EXPECT_TRUE(backend.SaveScreenshot(std::string(dir) + "/" + name + "_" + std::to_string(shot_++) + ".png", error))
            << error;
    }
    int shot_ = 0;
};

TEST_P(ColonyViewsTest, PlotsMenuBoostsAndIncomeFitEveryPhone) {
    engine->GetDevice().languageOverride = GetParam();
    for (Vec2 size : {Vec2{540, 960}, Vec2{720, 1560}, Vec2{1080, 2400}}) {
        SCOPED_TRACE(std::string(GetParam()) + " " + std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        engine::HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
        engine->SetBackend(&backend);
        Open("MainScene");
        // The first-start cards put away, as a player does before tapping a plot: a dialog
        // opened behind one waits hidden, and its layout would go unchecked.
        if (GameManager* first = GameManager::Instance()) first->offerBetaReward = first->showNews = first->showWelcome = false;
        Frame();
        Frame();
        ASSERT_EQ(engine->Modals().Count(), 0u);
        LayOut();
        Rect canvas = player::VisibleCanvas(*engine);

        // No boost: the strip takes no room and the plots sit in the middle, down to the tabs.
        engine::Widget* ground = engine->FindWidget("MainScene/colony/ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_FALSE(engine->FindWidget("MainScene/colony/boosts")->visible);
        EXPECT_NEAR(ground->world.x + ground->world.w / 2, canvas.x + canvas.w / 2, 1);
        Rect lastPlot = engine->FindWidget("MainScene/colony/ground/plot5")->world;
        EXPECT_NEAR(lastPlot.y + lastPlot.h, ground->world.y + ground->world.h - ground->layout.padding.bottom, 2)
            << "the rows share the whole height";
        // The event alert's row over the bottom of the ground leaves the plots alone.
        engine::Widget* alert = engine->FindWidget("MainScene/colony/ground/eventsAlert");
        ASSERT_NE(alert, nullptr);
        EXPECT_LE(lastPlot.y + lastPlot.h, alert->world.y + 1);
        ExpectClean("MainScene/colony", backend, size);  // a new colony: plots still to build
        Shoot(backend, "colony_no_boost", size);
        EXPECT_LT(engine->FindWidget("MainScene/colony")->world.y + engine->FindWidget("MainScene/colony")->world.h,
                  engine->FindWidget("MainScene/tabs")->world.y);

        // An upgrade under way and a boost running.
        SetMaterials({5000, 5000, 5000, 5000, 5000, 5000});
        Logic()->OnBuildClick(BuildingsManager::WORKSHOP);
        Boosts()->UseBoost(2);
        Advance(1.1);
        EXPECT_TRUE(engine->FindWidget("MainScene/colony/boosts")->visible);
        ExpectClean("MainScene/colony", backend, size);
        // The construction panel stays inside its plot, cancel and all, and its progress is a
        // bar with no knob to drag.
        const std::string plot = "MainScene/colony/ground/plot" + std::to_string(BuildingsManager::WORKSHOP);
        engine::Widget* site = engine->FindWidget(plot + "/site");
        ASSERT_TRUE(site && site->VisibleInTree());
        std::vector<std::string> outside;
        player::CollectOffScreen(*site, engine->FindWidget(plot)->WorldRect(), outside);
        for (const std::string& p : outside) ADD_FAILURE() << p << " crosses the plot's edge";
        std::vector<const engine::Widget*> todo{site};
        while (!todo.empty()) {
            const engine::Widget* w = todo.back();
            todo.pop_back();
            EXPECT_EQ(dynamic_cast<const engine::Slider*>(w), nullptr) << w->Path() << " looks draggable";
            for (const auto& c : w->Children()) todo.push_back(c.get());
        }

        // The menu of a building that can rise (no coins: where they come from under the
        // buttons), of one that waits for the colony, and of the warehouse that never opens.
        BuildMenuControl::Instance()->OpenBuildMenu(BuildingsManager::MINE);
        Frame();
        EXPECT_TRUE(engine->FindWidget("Overlay/modals/buildMenu/window/coinsHint")->VisibleInTree());
        ExpectClean("Overlay/modals/buildMenu", backend, size);
        BuildMenuControl::Instance()->OpenBuildMenu(BuildingsManager::HIDEOUT);
        Frame();
        ExpectClean("Overlay/modals/buildMenu", backend, size);
        BuildMenuControl::Instance()->OpenBuildMenu(BuildingsManager::WAREHOUSE);
        Frame();
        ExpectClean("Overlay/modals/buildMenu", backend, size);
        BuildMenu::Instance()->OnCloseClick();
        Frame();

        Boosts()->OnBoostClick(2);
        Frame();
        ExpectClean("Overlay/modals/boostDialog", backend, size);
        Boosts()->CloseDescription();
        Frame();

        // The bonus dialog with an option chosen: the tick in its corner clear of the text.
        ColonyLvlManager::Instance()->freePoints = 1;
        ColonyLvlManager::Instance()->OnBonusClick();
        ColonyLvlManager::Instance()->OnOptionClick(0);
        Frame();
        ExpectClean("Overlay/modals/levelBonus", backend, size);
        ColonyLvlManager::Instance()->OnCloseClick();
        ColonyLvlManager::Instance()->freePoints = 0;
        Frame();

        IncomeWindowController::Instance()->Show({12, 3450, 7, 0, 1, 99999, 0, 0, 0, 0, 5, 60});
        Frame();
        ExpectClean("Overlay/modals/incomeWindow", backend, size);
        engine->SetBackend(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ColonyViewsTest, ::testing::Values("ru", "en"));

}  // namespace
