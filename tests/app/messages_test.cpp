// The game's notices and windows as the player meets them: the top message panel, the life,
// fade and close of a window, and the character dialog typed letter by letter, on a small
// screen of their own and the virtual clock.
#include <gtest/gtest.h>

#include "app/player_tap.h"
#include "app/views/dialog_view.h"
#include "app/views/top_message_view.h"
#include "core/top_message_manager.h"
#include "platform/engine_fixture.h"
#include "platform/modal_stack.h"
#include "ui/dialog_manager.h"
#include "ui/dialog_window.h"
#include "ui/localization_manager.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {

class MessagesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->GetDevice().languageOverride = "ru";
        engine->RegisterScene("Messages", [](Scene& s) {
            s.Add<LocalizationManager>();
            s.Add<TopMessageManager>();
            s.Add<TopMessageView>();
            s.Add<DialogManager>();
            s.Add<DialogView>();
        });
        engine->LoadScene("Messages");
        Advance(0.2);
        ASSERT_TRUE(LocalizationManager::instance && LocalizationManager::instance->isReady);
    }
    TopMessageManager* Notices() { return TopMessageManager::Instance(); }
    TopMessageView* NoticeView() { return engine->FindObjectOfType<TopMessageView>(); }
    // The notice on show, its lines joined; empty when none shows.
    std::string Shown() {
        TopMessageView* v = NoticeView();
        std::string text;
        if (!v->panel || !v->panel->VisibleInTree()) return text;
        for (Text* t : v->lines) text += (text.empty() ? "" : "|") + t->text;
        return text;
    }
    bool Open(const std::string& path) {
        Widget* w = engine->FindWidget(path);
        return w && w->VisibleInTree();
    }
    // A dialog with a close button, as a view opens one; counts the times it was closed.
    Panel* OpenWindow(const std::string& name, std::optional<WindowLife> life, int* closes = nullptr) {
        Panel* back = UiKit::OpenModal(
            engine->Modals(), name, 600, 0, [closes] { if (closes) ++*closes; }, life);
        Panel* w = UiKit::DialogWindow(back);
        w->layout.fitContent = true;
        UiKit::BindClose(engine->Modals(), back, UiKit::MakeActionButton(*w, "close", "x"));
        return back;
    }
};

// The panel is as tall as its lines (55 a line and 30 more), each line 55 below the one before,
// the first centred 40 under the top; the frame is the screen's width less 180.
TEST_F(MessagesTest, TheTopPanelIsAsTallAsItsLines) {
    const struct {
        std::vector<std::string> lines;
        float height;
    } cases[] = {{{"Сундук получен"}, 85}, {{"Доступно умение", "Лечение"}, 140},
                 {{"Доступно:", "Убежище ур.2", "Стена ур.2"}, 195}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.size());
        EXPECT_EQ(TopMessageManager::PanelHeight(c.lines.size()), c.height);
        Notices()->StartMessage(c.lines);
        Advance(TopMessageView::kSlideSeconds + 0.1);
        TopMessageView* v = NoticeView();
        ASSERT_NE(v->panel, nullptr);
        Rect panel = v->panel->WorldRect();
        EXPECT_FLOAT_EQ(panel.h, c.height);
        EXPECT_FLOAT_EQ(v->frame->WorldRect().w, engine->CanvasSize().x - 180);
        ASSERT_EQ(v->lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            Rect line = v->lines[i]->WorldRect();
            EXPECT_FLOAT_EQ(line.y + line.h / 2 - panel.y, 40 + 55 * static_cast<float>(i)) << i;
            EXPECT_EQ(v->lines[i]->text, c.lines[i]);
        }
        Advance(TopMessageView::kShowSeconds);
        EXPECT_EQ(Shown(), "") << "it goes after its life and its fade";
    }
}

// One notice at a time, in the order they came; CreateMessage's joins the queue 3 s later, and
// a notice of empty lines is none. Each lives its time, then fades, then the next comes.
TEST_F(MessagesTest, NoticesShowOneAtATimeInTheOrderTheyCame) {
    Notices()->StartMessage({"первое"});
    Notices()->StartMessage({"второе", ""});
    Notices()->StartMessage({"", ""});
    Notices()->CreateMessage({"позже"});
    Frame();
    EXPECT_EQ(Shown(), "первое");
    EXPECT_EQ(Notices()->queue.size(), 1u);
    Advance(2.8);
    EXPECT_EQ(Notices()->queue.size(), 1u) << "the late one is not there before its 3 s";
    Advance(0.3);
    ASSERT_EQ(Notices()->queue.size(), 2u);
    EXPECT_EQ(Notices()->queue.back(), TopMessageManager::Message{"позже"});
    EXPECT_EQ(Shown(), "первое");
    Advance(TopMessageView::kFadeSeconds / 2);  // 3.5 s: half way through its fade
    ASSERT_NE(NoticeView()->panel, nullptr);
    EXPECT_GT(NoticeView()->panel->opacity, 0.3f);
    EXPECT_LT(NoticeView()->panel->opacity, 0.7f);
    Advance(TopMessageView::kFadeSeconds / 2 + 0.1);
    EXPECT_EQ(Shown(), "второе");
    EXPECT_FLOAT_EQ(NoticeView()->panel->opacity, 1);
    Advance(TopMessageView::kShowSeconds);
    EXPECT_EQ(Shown(), "позже");
    Advance(TopMessageView::kShowSeconds);
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(Notices()->queue.empty());
}

// A window with destroyByClickTime 2 ignores its close button, and the back key, for 2 s of real
// time, then closes on the first tap; without it the first tap closes it.
TEST_F(MessagesTest, TheCloseButtonWaitsOutDestroyByClickTime) {
    for (float wait : {0.f, 2.f}) {
        SCOPED_TRACE(wait);
        int closes = 0;
        WindowLife life;
        life.destroyByClickTime = wait;
        OpenWindow("notice", life, &closes);
        Frame();
        if (wait > 0) {
            Advance(wait - 0.15);
            ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/notice/window/close"));
            engine->Input().backPressed = true;
            Frame();
            EXPECT_TRUE(Open("Overlay/modals/notice")) << "still waiting out its time";
            EXPECT_EQ(closes, 0);
            Advance(0.2);
        }
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/notice/window/close"));
        Frame();
        EXPECT_FALSE(Open("Overlay/modals/notice"));
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(engine->Modals().Count(), 0u);
    }
}

// Its life runs out, it fades from full by 0.05 every 0.05 s, and then it goes (the dialog closed,
// the view told) or only hides (kept, untold, out of the way of the taps), to show again later
// with its life anew.
TEST_F(MessagesTest, ALifeEndsInAFadeThenTheWindowGoesOrHides) {
    for (bool destroyable : {true, false}) {
        SCOPED_TRACE(destroyable);
        int closes = 0;
        WindowLife life;
        life.lifeTime = 1;
        life.isDestroyable = destroyable;
        Panel* back = OpenWindow("notice", life, &closes);
        Advance(0.9);
        EXPECT_FLOAT_EQ(back->opacity, 1);
        Advance(0.1 + 0.5);
        EXPECT_GT(back->opacity, 0.35f);
        EXPECT_LT(back->opacity, 0.65f);
        Advance(0.6);
        if (destroyable) {
            EXPECT_EQ(engine->FindWidget("Overlay/modals/notice"), nullptr);
            EXPECT_EQ(closes, 1);
            EXPECT_EQ(DialogWindow::Of(back), nullptr);
            continue;
        }
        ASSERT_EQ(engine->FindWidget("Overlay/modals/notice"), back);
        EXPECT_FALSE(back->VisibleInTree());
        EXPECT_TRUE(engine->Modals().IsHidden(back));
        EXPECT_EQ(engine->Modals().Count(), 0u) << "a hidden window holds no taps";
        EXPECT_EQ(closes, 0);
        DialogWindow* dw = DialogWindow::Of(back);
        ASSERT_NE(dw, nullptr);
        dw->Show();
        Advance(0.5);
        EXPECT_TRUE(Open("Overlay/modals/notice"));
        EXPECT_FLOAT_EQ(back->opacity, 1) << "its life counted anew";
        engine->Modals().Close(back);
        Frame();
        EXPECT_EQ(closes, 1);
    }
}

// A window opened with no life stays as windows always have; one waiting behind it keeps its
// life until it shows.
TEST_F(MessagesTest, AWindowWithoutALifeStaysAndOneBehindItWaitsWithItsLife) {
    Panel* front = OpenWindow("front", std::nullopt);
    WindowLife life;
    life.lifeTime = 1;
    Panel* behind = OpenWindow("behind", life);
    ASSERT_TRUE(engine->Modals().IsWaiting(behind));
    Advance(5);
    EXPECT_TRUE(Open("Overlay/modals/front"));
    EXPECT_TRUE(engine->Modals().IsWaiting(behind));
    EXPECT_FLOAT_EQ(behind->opacity, 1);
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/front/window/close"));
    Frame();
    (void)front;
    EXPECT_TRUE(Open("Overlay/modals/behind"));
    Advance(0.8);
    EXPECT_TRUE(Open("Overlay/modals/behind"));
    Advance(1.4);
    EXPECT_EQ(engine->FindWidget("Overlay/modals/behind"), nullptr);
}

// A sequence of the test's own: the letters come at the manager's speed (whole letters, Cyrillic
// ones too), a tap hurries them to 30 a second, a tap after the end shows the next line, and past
// the last the game's time runs again. The game starts no talk of its own.
TEST_F(MessagesTest, ADialogTypesItsLettersAndATapHurriesThenGoesOn) {
    const std::string kText = "Привет, колония";  // 15 letters
    const std::string kTap = "Overlay/modals/characterDialog/window/tapBt";
    DialogManager* dm = DialogManager::Instance();
    ASSERT_NE(dm, nullptr);
    dm->StartDialog(0);
    dm->StartQuestDialog(0);
    Frame();
    EXPECT_EQ(dm->shown, nullptr);
    EXPECT_FALSE(Open("Overlay/modals/characterDialog"));

    dm->textAppearSpeed = 10;
    dm->Play({{kText, 0}, {"Dalee", 1}});
    EXPECT_EQ(engine->TimeScale(), 0) << "the colony waits while the talk is read";
    Frame();  // the window starts: its first letter
    auto* text = dynamic_cast<Text*>(engine->FindWidget("Overlay/modals/characterDialog/window/talk/text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "П");
    Advance(0.45);
    EXPECT_EQ(dm->shown->letters, 5u);
    EXPECT_EQ(text->text, "Приве");
    ASSERT_TRUE(player::Tap(*engine, kTap));
    EXPECT_FLOAT_EQ(dm->shown->textApearSpeed, DialogController::kHurriedSpeed);
    Advance(0.2);
    EXPECT_FALSE(dm->shown->dialodHasEnd) << "30 a second, not all at once";
    Advance(0.15);  // the other nine letters at 30 a second take 0.3 s (at 10, 0.9 s)
    EXPECT_TRUE(dm->shown->dialodHasEnd);
    EXPECT_EQ(text->text, kText);
    EXPECT_EQ(dynamic_cast<Text*>(engine->FindWidget("Overlay/modals/characterDialog/window/tapText"))->text,
              Loc("msg_tap_to_continue"));

    ASSERT_TRUE(player::Tap(*engine, kTap));
    Frame();
    EXPECT_EQ(dm->dialogInd, 1);
    ASSERT_NE(dm->shown, nullptr);
    EXPECT_EQ(dm->shown->charInd, 1);
    EXPECT_FLOAT_EQ(dm->shown->textApearSpeed, 10) << "each line starts at the manager's speed";
    Advance(0.6);
    ASSERT_TRUE(dm->shown->dialodHasEnd);
    ASSERT_TRUE(player::Tap(*engine, kTap));
    Frame();
    EXPECT_EQ(dm->shown, nullptr);
    EXPECT_FALSE(Open("Overlay/modals/characterDialog"));
    EXPECT_EQ(engine->TimeScale(), 1);

    // The back key leaves the talk altogether.
    dm->Play({{"Раз", 0}, {"Два", 0}});
    Advance(0.1);
    ASSERT_TRUE(Open("Overlay/modals/characterDialog"));
    engine->Input().backPressed = true;
    Frame();
    Frame();
    EXPECT_EQ(dm->shown, nullptr);
    EXPECT_FALSE(Open("Overlay/modals/characterDialog"));
    EXPECT_EQ(engine->TimeScale(), 1);
}

// The letters follow real seconds whatever the frame rate: at four frames a second a line of 20
// letters a second has 21 letters after one second (the first one at once), not four.
TEST_F(MessagesTest, LettersFollowRealSecondsAtALowFrameRate) {
    DialogManager* dm = DialogManager::Instance();
    dm->textAppearSpeed = 20;
    dm->Play({{std::string(40, 'a'), 0}});
    Frame();
    ASSERT_NE(dm->shown, nullptr);
    ASSERT_EQ(dm->shown->letters, 1u);
    for (int i = 0; i < 4; ++i) engine->RunFrame(0.25);
    EXPECT_EQ(dm->shown->letters, 21u);
    for (int i = 0; i < 4; ++i) engine->RunFrame(0.25);
    EXPECT_EQ(dm->shown->letters, 40u);
    engine->RunFrame(0.25);  // 1 / 20 s after the last letter
    EXPECT_TRUE(dm->shown->dialodHasEnd);
}

}  // namespace
