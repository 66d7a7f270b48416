// The statistics panel and the review prompt at phone sizes in both languages, opened by taps:
// nothing off the screen, no sibling over another, every caption fits and is in the language.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/known_layout_issues.h"
#include "app/looks.h"
#include "app/player_tap.h"
#include "battle/units_manager.h"
#include "core/statistics_logic.h"
#include "economy/colony_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/layout_check.h"
#include "platform/sdl/sdl_backend.h"
#include "ui/settings_manager.h"

namespace {

using engine::Vec2;

// Walks one colony screen through the main menu, the statistics panel and the review prompt, once
// for each look and phone size, and checks the layout at every stop. For each size the test
// attaches a new headless backend and opens the scene again, then hands each dialog to ExpectClean
// while it is on show. The dialogs are closed by their own buttons, so the pass ends with no modal
// left. SDL is started once for the whole suite and must be up before texts are measured.
class PromptsViewsTest : public InLook<ColonyTest> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(engine::InitSdl(false, error)) << error;  // the fonts measure the texts
    }
    static void TearDownTestSuite() { engine::QuitSdl(); }

    // Checks the whole overlay but reports only issues whose path starts with the given one and
    // which are not listed as known. They are added as non-fatal failures, so one run shows them
    // all. The width is passed as a share of 1080: 540 gives 0.5.
    void ExpectClean(const std::string& path, engine::HeadlessBackend& backend, Vec2 size, const std::string& state) {
        SCOPED_TRACE(state);
        engine::Widget* w = engine->FindWidget(path);
        ASSERT_NE(w, nullptr) << path;
        ASSERT_TRUE(w->VisibleInTree()) << path << " is not shown";
        for (const engine::LayoutIssue& issue :
             engine::CheckLayout(engine->Overlay(), player::VisibleCanvas(*engine), backend.Measure(), size.x / 1080.f,
                                 layout_known::AlphabetOf(GetParam().lang)))
            if (issue.path.rfind(path, 0) == 0 && !layout_known::IsKnown(issue)) ADD_FAILURE() << issue.ToString();
        // Pictures are saved only when the variable names a folder; state, language, look and size
        // keep the file names apart, as in a name ending in _540x960.png.
        if (const char* dir = std::getenv("COLONY_SHOT_DIR")) {
            Frame();
            std::string error;
            std::string name = state + "_" + GetParam().lang + LookSuffix(GetParam()) + "_" + std::to_string(static_cast<int>(size.x)) + "x" +
                               std::to_string(static_cast<int>(size.y)) + ".png";
            EXPECT_TRUE(backend.SaveScreenshot(std::string(dir) + "/" + name, error)) << error;
        }
    }
};

TEST_P(PromptsViewsTest, StatisticsAndReviewFitEveryPhone) {
    // Set before the scene opens, so its texts are built in this language.
    engine->GetDevice().languageOverride = GetParam().lang;
    for (Vec2 size : {Vec2{540, 960}, Vec2{720, 1560}, Vec2{1080, 2400}}) {
        SCOPED_TRACE(std::string(GetParam().lang) + " " + std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        engine::HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
        engine->SetBackend(&backend);
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        ASSERT_EQ(engine->Modals().Count(), 0u);

        // A colony of a year and more: the longest age the panel writes, four parts.
        Gm()->startTime = engine->Clock().Now().AddSeconds(-(400.0 * 86400 + 23 * 3600 + 59 * 60 + 59)).ToGeneralText();
        // This is 99 days, 23:59:30, half a minute short of 100 days, so the day count keeps two
        // digits if the time runs on a little.
        StatisticsLogic::Instance()->statistic.gameTime = 99 * 86400 + 23 * 3600 + 59 * 60 + 30;
        ASSERT_TRUE(player::Tap(*engine, "MainScene/nav/menuBt"));
        ExpectClean("Overlay/modals/mainMenu", backend, size, "main_menu");
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/mainMenu/window/statsBt"));
        Frame();
        ExpectClean("Overlay/modals/statsPanel", backend, size, "statistics");
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/statsPanel/window/close"));
        Frame();

        // The prompt as it first comes (the settings file of the size before says it came).
        SettingsManager::Instance()->settingsState.reviewFirst = false;
        SettingsManager::Instance()->settingsState.reviewLater = false;
        // Nothing is tapped to open the prompt: with both flags down, this level count brings it
        // up within the two frames.
        UnitsManager::Instance()->lastCompletedLvl = 3;
        Frame();
        Frame();
        ExpectClean("Overlay/modals/reviewDialog", backend, size, "review");
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/reviewDialog/window/buttons/laterBt"));
        Frame();
        EXPECT_EQ(engine->Modals().Count(), 0u);
        // Detached before the local backend goes out of scope, or the engine would keep a dangling
        // pointer.
        engine->SetBackend(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PromptsViewsTest, EveryLook(), LookName);

}  // namespace
