// The back key on the title screen asks before quitting; "No" keeps the game running.
#include "app/screens.h"
#include "persistence/startup_manager.h"
#include "platform/engine_fixture.h"

using namespace engine;

namespace {
void TapWidget(Engine& e, const std::string& path) {
    Widget* w = e.FindWidget(path);
    ASSERT_NE(w, nullptr) << path;
    Rect r = w->WorldRect();
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    e.PushTouch({0, c, TouchPhase::Began});
    e.PushTouch({0, c, TouchPhase::Ended});
    e.RunFrame(1.0 / 60.0);
}
}  // namespace

TEST_F(EngineTest, BackOnTheTitleAsksBeforeQuitting) {
    RegisterScreens(*engine, {});
    engine->LoadScene("StartScene");
    Advance(1);
    engine->Input().backPressed = true;
    Frame();
    ASSERT_NE(engine->FindWidget("Overlay/modals/quitDialog"), nullptr);
    EXPECT_FALSE(engine->QuitRequested());
    TapWidget(*engine, "Overlay/modals/quitDialog/window/buttons/no");
    Frame();
    EXPECT_EQ(engine->Modals().Count(), 0u);
    EXPECT_FALSE(engine->QuitRequested());

    engine->Input().backPressed = true;
    Frame();
    TapWidget(*engine, "Overlay/modals/quitDialog/window/buttons/yes");
    EXPECT_TRUE(engine->QuitRequested());
}

// With the new-game question open, the back key answers "no": the question goes, the
// colony stays, and the game does not ask to quit.
TEST_F(EngineTest, BackOnTheNewGameQuestionKeepsTheColony) {
    RegisterScreens(*engine, {});
    engine->LoadScene("StartScene");
    Advance(1);
    auto* startup = engine->FindObjectOfType<StartupManager>();
    ASSERT_NE(startup, nullptr);
    startup->OnNewGameClick();
    Frame();
    ASSERT_NE(engine->FindWidget("Overlay/modals/newGameDialog/window/buttons/noBt"), nullptr);
    engine->Input().backPressed = true;
    Frame();
    Frame();
    EXPECT_FALSE(startup->newGameAsked);
    EXPECT_EQ(engine->Modals().Count(), 0u);
    EXPECT_FALSE(engine->QuitRequested());
    EXPECT_EQ(engine->ActiveSceneName(), "StartScene");
}
