// The works tab and the idle income dialog at phone sizes in both languages: every row,
// the streak, the advert and the dialogs fit their screen, and no caption overflows its box.
#include <gtest/gtest.h>

#include <cmath>

#include "app/known_layout_issues.h"
#include "app/player_tap.h"
#include "app/views/works_view.h"
#include "economy/colony_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/layout_check.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text_layout.h"

namespace {

// One language a test: the texts load once an engine.
class WorksViewLayoutTest : public ColonyTest, public ::testing::WithParamInterface<const char*> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(engine::InitSdl(false, error)) << error;  // the fonts measure the texts
    }
    static void TearDownTestSuite() { engine::QuitSdl(); }
};

// The problems the layout check finds under `path`, checked in its whole tree (`root`).
std::vector<std::string> Issues(engine::Engine& e, engine::Widget& root, const std::string& path,
                                engine::HeadlessBackend& backend) {
    engine::Rect screen = player::VisibleCanvas(e);
    float pixelsPerUnit = e.ScreenSize().x / screen.w;
    std::vector<std::string> out;
    for (const auto& issue : engine::CheckLayout(root, screen, backend.Measure(), pixelsPerUnit,
                                                 layout_known::AlphabetOf(e.GetDevice().languageOverride)))
        if (issue.path.rfind(path, 0) == 0 && !layout_known::IsKnown(issue)) out.push_back(issue.ToString());
    return out;
}

TEST_P(WorksViewLayoutTest, TheTabAndItsAdviceFitEveryPhone) {
    const engine::Vec2 sizes[] = {{540, 960}, {720, 1560}, {1080, 2400}};
    for (const char* lang : {GetParam()})
        for (engine::Vec2 size : sizes) {
            SCOPED_TRACE(std::string(lang) + " at " + std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            engine::HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
            engine->SetBackend(&backend);
            engine->GetDevice().languageOverride = lang;
            Open("MainScene");
            // Row 1 meets its MINE level but its cave is not cleared: the lock shows the cave button.
            ColonyModel::Instance().SetBuildLvl(BuildingsManager::MINE, 2);
            player::DismissFirstStartCards(*engine);
            ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/worksTab"));
            Advance(0.5);
            WorksView* view = WorksView::Instance();
            ASSERT_NE(view, nullptr);
            ASSERT_EQ(view->workObjects.size(), 6u);
            EXPECT_TRUE(view->workObjects[1].caveBt->VisibleInTree());
            EXPECT_EQ(view->workObjects[1].lockText->text, Loc("cave_guarded"));
            EXPECT_EQ(view->workObjects[2].lockText->text, Loc("mine") + " 4" + Loc("lvl"));
            WorksGui()->streakShown = true;  // the streak display, as after a tap
            WorksGui()->currentTime = 10;
            Advance(0.1);
            ASSERT_TRUE(WorksView::Instance()->tapStreakObject->VisibleInTree());
            std::vector<std::string> issues = Issues(*engine, engine->ActiveScene()->Root(), "MainScene/works", backend);
            EXPECT_TRUE(issues.empty()) << ::testing::PrintToString(issues);
            // Every work name and the hint draw at their own size: long ones wrap or get room
            // instead of shrinking.
            float ppu = engine->ScreenSize().x / player::VisibleCanvas(*engine).w;
            std::vector<engine::Text*> texts{dynamic_cast<engine::Text*>(view->worksRoot->Find("hint"))};
            for (const auto& row : view->workObjects) texts.push_back(row.nameText);
            for (engine::Text* t : texts) {
                ASSERT_NE(t, nullptr);
                engine::TextFit fit = engine::FitText(*t, t->world.w * ppu, t->world.h * ppu, ppu, *backend.Measure());
                EXPECT_EQ(fit.pixelSize, static_cast<int>(std::lround(t->fontSize * ppu))) << t->Path() << ": " << t->text;
            }

            Works::Instance()->firstTap = true;
            WorksGui()->OnWorkClick(0);
            Frame();
            engine::Widget* advice = engine->FindWidget("Overlay/modals/firstTap");
            ASSERT_NE(advice, nullptr);
            issues = Issues(*engine, engine->Overlay(), "Overlay/modals/firstTap", backend);
            EXPECT_TRUE(issues.empty()) << ::testing::PrintToString(issues);
            engine->Modals().Clear();
            engine->SetBackend(nullptr);
        }
}

TEST_P(WorksViewLayoutTest, TheIdleIncomeDialogFitsEveryPhone) {
    const engine::Vec2 sizes[] = {{540, 960}, {720, 1560}, {1080, 2400}};
    for (const char* lang : {GetParam()})
        for (engine::Vec2 size : sizes) {
            SCOPED_TRACE(std::string(lang) + " at " + std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            engine::HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
            engine->SetBackend(&backend);
            engine->GetDevice().languageOverride = lang;
            Open("MainScene");
            player::DismissFirstStartCards(*engine);  // it would wait behind them
            // Four materials of two units or more: two rows of cards.
            for (int k : {0, 1, 2, 3}) ColonyModel::Instance().SetResTimer(k, 3 * 3600);
            ASSERT_TRUE(Bonus()->SetIdleIncomeDialog());
            Frame();
            engine::Widget* dialog = engine->FindWidget("Overlay/modals/idleIncomeDialog");
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Find("window/items")->Children().size(), 4u);
            std::vector<std::string> issues = Issues(*engine, engine->Overlay(), "Overlay/modals/idleIncomeDialog", backend);
            EXPECT_TRUE(issues.empty()) << ::testing::PrintToString(issues);
            // The back key takes it as a tap on its button would.
            engine->Input().backPressed = true;
            Frame();
            Frame();
            EXPECT_EQ(engine->FindWidget("Overlay/modals/idleIncomeDialog"), nullptr);
            EXPECT_FALSE(Bonus()->idleIncomeDialogOpen);
            engine->Modals().Clear();
            engine->SetBackend(nullptr);
        }
}

INSTANTIATE_TEST_SUITE_P(Languages, WorksViewLayoutTest, ::testing::Values("ru", "en"));

}  // namespace
