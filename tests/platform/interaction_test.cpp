// Touches through hit testing: scrolling lists, the modal stack, the touchable widgets,
// and drawing only the frames that show something new.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine_fixture.h"

using namespace engine;

namespace {

// A backend that draws nothing and counts the frames it was asked to draw.
class CountingBackend : public Backend {
public:
    void PollEvents(Engine&) override {}
    void Present(Widget&, Widget&) override { ++presents; }
    bool SaveScreenshot(const std::string&, std::string&) override { return false; }
    AudioOut& Audio() override { return audio; }
    Vec2 ScreenSize() const override { return {540, 960}; }
    double WaitForNextFrame() override { return 1.0 / 60.0; }
    int presents = 0;
    SilentAudio audio;
};

class UiTest : public EngineTest {
protected:
    // Builds a screen with `build` and shows it.
    void Show(std::function<void(Panel&)> build) {
        engine->RegisterScene("S", [build](Scene& s) { build(s.Root()); });
        engine->LoadScene("S");
        Frame();
    }
    Panel& Root() { return engine->ActiveScene()->Root(); }
    void Tap(Vec2 p) {
        engine->PushTouch({0, p, TouchPhase::Began});
        engine->PushTouch({0, p, TouchPhase::Ended});
        Frame();
    }
    Vec2 Centre(Widget* w) {
        Rect r = w->WorldRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // A finger pressed at `from`, moved in steps of one frame each to `to`, then lifted.
    void Drag(Vec2 from, Vec2 to, int steps) {
        engine->PushTouch({0, from, TouchPhase::Began});
        Frame();
        for (int i = 1; i <= steps; ++i) {
            float k = static_cast<float>(i) / static_cast<float>(steps);
            engine->PushTouch({0, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}, TouchPhase::Moved});
            Frame();
        }
        engine->PushTouch({0, to, TouchPhase::Ended});
        Frame();
    }
};

// 100 cards of 150 units with a gap of 10 in a list 1000 tall at y = 400; a button
// lies under the whole list, and another just below it where cards would spill.
struct CardList {
    ScrollView* scroll = nullptr;
    std::vector<int> clicks = std::vector<int>(100, 0);
    int under = 0, below = 0;
    void Build(Panel& root) {
        Button* behind = root.Add<Button>("behind");
        behind->anchor = behind->pivot = {0, 0};
        behind->pos = {0, 400};
        behind->size = {1080, 1000};
        behind->onClick.AddListener([this] { ++under; });
        Button* after = root.Add<Button>("after");
        after->anchor = after->pivot = {0, 0};
        after->pos = {0, 1400};
        after->size = {1080, 300};
        after->onClick.AddListener([this] { ++below; });
        scroll = root.Add<ScrollView>("list");
        scroll->anchor = scroll->pivot = {0, 0};
        scroll->pos = {40, 400};
        scroll->size = {1000, 1000};
        Widget* content = scroll->Add<Widget>("content");
        content->Pin(kHorizontal | kTop);
        content->Column(10);
        content->layout.align = Align::Stretch;
        content->layout.fitContent = true;
        for (int i = 0; i < 100; ++i) {
            Button* card = content->Add<Button>("card" + std::to_string(i));
            card->size = {1000, 150};
            card->onClick.AddListener([this, i] { ++clicks[static_cast<size_t>(i)]; });
        }
    }
    int Clicked() const {
        int n = 0, which = -1;
        for (size_t i = 0; i < clicks.size(); ++i)
            if (clicks[i]) {
                n += clicks[i];
                which = static_cast<int>(i);
            }
        return n == 1 ? which : n == 0 ? -1 : -2;
    }
};

}  // namespace

TEST_F(UiTest, ListOfCardsScrollsByDragClipsAndTapsTheCardUnderTheFinger) {
    CardList list;
    Show([&](Panel& root) { list.Build(root); });

    // Before scrolling, a tap lands on the first cards.
    Tap({540, 400 + 75});
    EXPECT_EQ(list.Clicked(), 0);
    list.clicks.assign(100, 0);

    // A drag up by 1200 units over 20 frames moves the content and taps nothing.
    Drag({540, 1300}, {540, 100}, 20);
    EXPECT_EQ(list.Clicked(), -1) << "a drag is no tap";
    EXPECT_EQ(list.under, 0);
    // The content followed the finger (and the release frame already carries on a little).
    float afterDrag = list.scroll->offset.y;
    EXPECT_GE(afterDrag, 1200 - 1);
    EXPECT_LT(afterDrag, 1200 + 100);
    // The flick carries on, then stops inside the content.
    Advance(3);
    float settled = list.scroll->offset.y;
    EXPECT_GT(settled, afterDrag);
    EXPECT_LE(settled, list.scroll->MaxOffset().y);
    EXPECT_FLOAT_EQ(list.scroll->MaxOffset().y, 100 * 150 + 99 * 10 - 1000);

    // A tap now hits the card that is drawn under the finger, and only it.
    float y = 400 + 500;
    int expected = static_cast<int>((y - 400 + settled) / 160);
    float inCard = std::fmod(y - 400 + settled, 160.f);
    if (inCard > 145 || inCard < 5) y += 20, expected = static_cast<int>((y - 400 + settled) / 160);
    Tap({540, y});
    EXPECT_EQ(list.Clicked(), expected);
    EXPECT_EQ(list.under, 0) << "the card swallows the tap";

    // Cards spill past the list's bottom edge, but what is clipped takes no taps.
    list.clicks.assign(100, 0);
    Tap({540, 1420});
    EXPECT_EQ(list.Clicked(), -1);
    EXPECT_EQ(list.below, 1);

    // Dragged past the top it stops at the first card.
    Drag({540, 500}, {540, 1900}, 5);
    Drag({540, 500}, {540, 1900}, 5);
    Drag({540, 500}, {540, 1900}, 5);
    Advance(3);
    for (int i = 0; i < 30 && list.scroll->offset.y > 0; ++i) Drag({540, 500}, {540, 1900}, 5);
    EXPECT_FLOAT_EQ(list.scroll->offset.y, 0);
}

TEST_F(UiTest, ScrollViewWithSnapSettlesOnAMultiple) {
    CardList list;
    Show([&](Panel& root) { list.Build(root); });
    list.scroll->snap = 160;
    Drag({540, 1000}, {540, 930}, 10);  // a slow drag: no flick, just the snap
    Advance(2);
    EXPECT_FLOAT_EQ(std::fmod(list.scroll->offset.y, 160.f), 0);
}

TEST_F(UiTest, TopDialogTakesTheTapsAndEscapeClosesOnlyIt) {
    int screenTaps = 0, firstTaps = 0, closed = 0;
    Button* screenButton = nullptr;
    Show([&](Panel& root) {
        screenButton = root.Add<Button>("go");
        screenButton->size = {400, 200};
        screenButton->onClick.AddListener([&] { ++screenTaps; });
    });
    ModalStack& modals = engine->Modals();
    Panel* first = modals.Push("first", [&] { ++closed; });
    Button* ok = first->Add<Button>("ok");
    ok->anchor = ok->pivot = {0.5f, 0.8f};
    ok->size = {300, 120};
    ok->onClick.AddListener([&] { ++firstTaps; });
    Frame();

    Tap(Centre(screenButton));
    EXPECT_EQ(screenTaps, 0) << "the dialog swallows the tap under it";
    EXPECT_EQ(firstTaps, 0);
    Tap(Centre(ok));
    EXPECT_EQ(firstTaps, 1);

    Panel* second = modals.Push("second");
    Frame();
    Tap(Centre(ok));
    EXPECT_EQ(firstTaps, 1) << "only the top dialog takes taps";
    EXPECT_EQ(engine->FindWidget("Overlay/modals/second"), second);

    engine->Input().backPressed = true;  // as the backend sets it for Escape
    Frame();
    EXPECT_EQ(modals.Count(), 1u);
    EXPECT_EQ(modals.Top(), first);
    EXPECT_EQ(closed, 0);
    engine->Input().backPressed = true;
    Frame();
    EXPECT_EQ(modals.Count(), 0u);
    EXPECT_EQ(closed, 1);
    Tap(Centre(screenButton));
    EXPECT_EQ(screenTaps, 1) << "with the dialogs gone the screen takes taps again";
    EXPECT_EQ(engine->FindWidget("Overlay/modals/first"), nullptr) << "closed dialogs leave the tree";

    // With no dialog the back key goes to the hook (the title screen asks to quit).
    int asked = 0;
    modals.onBackWithoutDialog = [&] { ++asked; };
    engine->Input().backPressed = true;
    Frame();
    EXPECT_EQ(asked, 1);
}

TEST_F(UiTest, DialogsThatArriveTogetherWaitBehindTheTopOneInOrder) {
    Show([](Panel&) {});
    ModalStack& modals = engine->Modals();
    std::vector<std::string> closed;
    auto dialog = [&](const std::string& name) {
        Panel* d = modals.Push(name, [&closed, name] { closed.push_back(name); });
        Button* b = d->Add<Button>("bt");
        b->size = {300, 120};
        return d;
    };
    auto names = [&] { return ::testing::PrintToString(modals.ShownNames()) + ::testing::PrintToString(modals.WaitingNames()); };
    auto button = [](Panel* d) { return d->FindAs<Button>("bt"); };
    Panel* reward = dialog("reward");
    Frame();
    Frame();
    // Two that come by themselves (the away summary, a level-up) wait, hidden, untouchable.
    Panel* away = dialog("away");
    Panel* level = dialog("level");
    Frame();
    EXPECT_EQ(modals.Top(), reward);
    EXPECT_TRUE(modals.IsOpen(away) && modals.IsWaiting(away));
    EXPECT_FALSE(away->VisibleInTree());
    EXPECT_EQ(engine->HitTestAt(Centre(button(reward))), button(reward));
    // What the player opens from the top dialog goes on top of it.
    Panel* detail = nullptr;
    button(reward)->onClick.AddListener([&] { detail = dialog("detail"); });
    Tap(Centre(button(reward)));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(modals.Top(), detail) << names();
    engine->Input().backPressed = true;
    Frame();
    EXPECT_EQ(modals.Top(), reward) << "the waiting ones wait while a dialog is shown: " << names();
    // Closing the top shows the first that came; one the closing tap brings waits behind the others.
    button(reward)->onClick.RemoveAllListeners();
    button(reward)->onClick.AddListener([&] {
        modals.Close(reward);
        dialog("sequel");
    });
    Tap(Centre(button(reward)));
    EXPECT_EQ(modals.Top(), away) << names();
    EXPECT_TRUE(away->VisibleInTree());
    EXPECT_EQ(modals.WaitingNames(), (std::vector<std::string>{"level", "sequel"}));
    // A waiting one closed by its view goes alone.
    EXPECT_TRUE(modals.Close(level));
    EXPECT_EQ(modals.Top(), away);
    engine->Input().backPressed = true;
    Frame();
    EXPECT_EQ(modals.Top()->name, "sequel");
    engine->Input().backPressed = true;
    Frame();
    EXPECT_EQ(modals.Count(), 0u);
    EXPECT_EQ(closed, (std::vector<std::string>{"detail", "reward", "level", "away", "sequel"}));
    // A screen's back-key guard is no dialog: what arrives over it shows at once.
    modals.PushGuard("craftScreen");
    Frame();
    Frame();
    Panel* notice = dialog("notice");
    EXPECT_TRUE(notice->VisibleInTree());
    EXPECT_EQ(modals.Top(), notice);
    EXPECT_EQ(modals.WaitingCount(), 0u);
}

TEST_F(UiTest, AButtonMayCloseItsOwnDialog) {
    Show([](Panel&) {});
    Panel* d = engine->Modals().Push("confirm");
    Button* yes = d->Add<Button>("yes");
    yes->size = {300, 120};
    yes->onClick.AddListener([this, d] { engine->Modals().Close(d); });
    Frame();
    Tap(Centre(yes));
    Frame();
    EXPECT_EQ(engine->Modals().Count(), 0u);
    EXPECT_EQ(engine->FindWidget("Overlay/modals/confirm"), nullptr);
}

TEST_F(UiTest, DialogsGoWithTheirScreen) {
    Show([](Panel&) {});
    engine->Modals().Push("left");
    engine->Modals().onBackWithoutDialog = [] {};
    engine->RegisterScene("Other", [](Scene&) {});
    engine->LoadScene("Other");
    Frame();
    EXPECT_EQ(engine->Modals().Count(), 0u);
    EXPECT_FALSE(engine->Modals().onBackWithoutDialog);
}

TEST_F(UiTest, EveryInteractiveWidgetTakesTouches) {
    Dropdown* dd = nullptr;
    Toggle* toggle = nullptr;
    NumberField* number = nullptr;
    Slider* slider = nullptr;
    DragHandle* handle = nullptr;
    Show([&](Panel& root) {
        root.Column(40, Insets::All(60));
        root.layout.align = Align::Stretch;
        dd = root.Add<Dropdown>("lang");
        dd->size = {0, 100};
        dd->options = {"English", "Русский", "Deutsch"};
        toggle = root.Add<Toggle>("sound");
        toggle->size = {0, 100};
        number = root.Add<NumberField>("count");
        number->size = {0, 100};
        number->text = "5";
        number->maxValue = 500;
        slider = root.Add<Slider>("volume");
        slider->size = {0, 100};
        handle = root.Add<DragHandle>("grip");
        handle->size = {0, 200};
    });
    int picked = -1;
    dd->onValueChanged.AddListener([&](int v) { picked = v; });

    // The drop-down opens a list above everything; a tap on an option picks it.
    Tap(Centre(dd));
    ASSERT_EQ(engine->Modals().Count(), 1u);
    Widget* option = engine->FindWidget("Overlay/modals/langChoices/list/option2");
    ASSERT_NE(option, nullptr);
    Tap(Centre(option));
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(dd->value, 2);
    Frame();
    EXPECT_EQ(engine->Modals().Count(), 0u);
    // Opened again, a tap beside the list leaves the value.
    Tap(Centre(dd));
    Tap({20, 1900});
    EXPECT_EQ(dd->value, 2);
    EXPECT_EQ(engine->Modals().Count(), 0u);

    Tap(Centre(toggle));
    EXPECT_TRUE(toggle->isOn);
    Tap(Centre(toggle));
    EXPECT_FALSE(toggle->isOn);

    // Right part adds a step, left part takes one, the middle takes typed digits.
    Rect nr = number->WorldRect();
    Tap({nr.x + nr.w * 0.9f, nr.y + nr.h / 2});
    EXPECT_EQ(number->IntValue(), 6);
    Tap({nr.x + nr.w * 0.1f, nr.y + nr.h / 2});
    Tap({nr.x + nr.w * 0.1f, nr.y + nr.h / 2});
    EXPECT_EQ(number->IntValue(), 4);
    Tap(Centre(number));
    EXPECT_TRUE(number->editing);
    engine->Input().typed = "\b12x3\n";
    Frame();
    EXPECT_FALSE(number->editing);
    EXPECT_EQ(number->IntValue(), 123);
    number->editing = true;  // typed beyond the maximum, the field keeps it in range
    number->text = "9999";
    number->EndEdit();
    EXPECT_EQ(number->IntValue(), 500);

    Rect sr = slider->WorldRect();
    Drag({sr.x + 10, sr.y + sr.h / 2}, {sr.x + sr.w * 0.75f, sr.y + sr.h / 2}, 4);
    EXPECT_NEAR(slider->value, 0.75f, 0.01f);

    Vec2 moved{};
    handle->onDrag.AddListener([&](Vec2 d) { moved = {moved.x + d.x, moved.y + d.y}; });
    Vec2 c = Centre(handle);
    Drag(c, {c.x + 120, c.y - 30}, 6);
    EXPECT_NEAR(moved.x, 120, 0.01f);
    EXPECT_NEAR(moved.y, -30, 0.01f);
}

TEST_F(UiTest, ADisabledWidgetIgnoresTaps) {
    Button* b = nullptr;
    Toggle* t = nullptr;
    int clicks = 0;
    Show([&](Panel& root) {
        b = root.Add<Button>("b");
        b->size = {300, 120};
        b->pos = {0, -300};
        b->interactable = false;
        b->onClick.AddListener([&] { ++clicks; });
        t = root.Add<Toggle>("t");
        t->size = {300, 120};
        t->interactable = false;
    });
    Tap(Centre(b));
    Tap(Centre(t));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(t->isOn);
}

TEST_F(UiTest, OnlyFramesThatShowSomethingNewAreDrawn) {
    CountingBackend backend;
    engine->SetBackend(&backend);
    Text* label = nullptr;
    Panel* hidden = nullptr;
    Text* inHidden = nullptr;
    Text* gone = nullptr;
    Image* bar = nullptr;
    Slider* slider = nullptr;
    Panel* page = nullptr;
    CardList list;
    Show([&](Panel& root) {
        label = root.Add<Text>("label", "12:00");
        hidden = root.Add<Panel>("hidden");
        hidden->visible = false;
        inHidden = hidden->Add<Text>("t", "a");
        gone = root.Add<Text>("gone", "a");
        gone->visible = false;
        bar = root.Add<Image>("bar");
        bar->size = {400, 40};  // 200 pixels wide on this screen
        bar->pos = {0, -600};
        bar->fill = Image::Fill::Horizontal;
        bar->fillAmount = 0.5f;
        slider = root.Add<Slider>("slider");
        slider->size = {400, 40};
        slider->pos = {0, -500};
        slider->value = 0.5f;
        list.Build(root);
        page = root.Add<Panel>("page");  // a full-screen page over everything, opaque
        page->Fill();
        page->radius = 0;
        page->visible = false;
    });
    Advance(1);
    int base = backend.presents;
    Advance(2);
    EXPECT_EQ(backend.presents, base) << "nothing changed: nothing drawn";

    struct Change {
        const char* what;
        std::function<void()> apply;
        int draws;
    };
    const std::vector<Change> changes = {
        {"same text again", [&] { label->text = "12:00"; }, 0},
        {"text", [&] { label->text = "12:01"; }, 1},
        {"colour", [&] { label->color = Color::Rgb(255, 0, 0); }, 1},
        {"position", [&] { label->pos.y += 10; }, 1},
        {"size", [&] { label->size.x += 10; }, 1},
        {"opacity", [&] { label->opacity = 0.5f; }, 1},
        {"inside a hidden panel", [&] { inHidden->text = "b"; }, 0},
        {"shown", [&] { hidden->visible = true; }, 1},
        {"a child added", [&] { Root().Add<Panel>("extra"); }, 1},
        {"a child removed", [&] { Root().RemoveChild(Root().Find("extra")); }, 1},
        {"a dialog opened", [&] { engine->Modals().Push("d"); }, 1},
        {"the dialog closed", [&] { engine->Modals().CloseTop(); }, 1},
        {"a hidden widget", [&] { gone->text = "b"; }, 0},
        {"a bar by a fifth of a pixel", [&] { bar->fillAmount += 0.001f; }, 0},
        {"a bar to its next pixels", [&] { bar->fillAmount += 0.01f; }, 1},
        {"a slider by a fifth of a pixel", [&] { slider->value += 0.001f; }, 0},
        {"a slider to its next pixels", [&] { slider->value += 0.01f; }, 1},
        {"a page over the screen", [&] { page->visible = true; }, 1},
        {"under the page", [&] { label->text = "12:02"; bar->fillAmount = 1; }, 0},
        {"the page taken away", [&] { page->visible = false; }, 1},
    };
    for (const Change& c : changes) {
        int before = backend.presents;
        c.apply();
        Advance(0.5);
        EXPECT_EQ(backend.presents - before, c.draws) << c.what;
    }

    // A pulsing highlight steps a few times a second while it shows, not every frame.
    label->animator.SetBool("Focus", true);
    int before = backend.presents;
    Advance(1);
    EXPECT_GE(backend.presents - before, 1);
    EXPECT_LE(backend.presents - before, LayoutPass::kPulseStepsPerSecond + 1);
    label->animator.SetBool("Focus", false);
    Advance(0.2);

    // Lone changes while nothing moves (here twelve a second) are drawn together, a few
    // times a second; an animation (a change every frame) is drawn frame by frame.
    for (int every : {5, 1}) {
        SCOPED_TRACE(every);
        before = backend.presents;
        for (int f = 0; f < 120; ++f) {
            if (f % every == 0) label->text = std::to_string(f);
            Frame();
        }
        if (every == 5) EXPECT_LE(backend.presents - before, 2 * Engine::kQuietDrawsPerSecond + 1);
        else EXPECT_GE(backend.presents - before, 115);
    }

    // A flick draws while the list moves, then stops drawing.
    Drag({540, 1300}, {540, 700}, 6);
    before = backend.presents;
    Advance(0.2);
    EXPECT_GE(backend.presents - before, 10);
    Advance(4);
    before = backend.presents;
    Advance(1);
    EXPECT_EQ(backend.presents, before);
    engine->SetBackend(nullptr);
}
