// Containers, pins, the canvas and the layout check.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/engine_fixture.h"
#include "platform/layout_check.h"
#include "platform/sdl/sdl_backend.h"

using namespace engine;

namespace {

// These tests build small widget trees by hand and compare what the engine makes of them with
// figures worked out in advance. The first group runs LayoutPass and reads the world rectangles it
// leaves in the widgets, then checks how the canvas and the safe area follow from a backend's
// pixel size. The rest hand a tree to CheckLayout and compare the issues it returns by kind and
// path, often changing the same tree and checking it again. Those tests share a fixture that
// starts SDL first, because captions are measured with real fonts.
struct ChildSpec {
    Vec2 size;
    float grow = 0;
    bool visible = true;
};

// The expected rectangles run parallel to the children by index, so a hidden child needs an entry
// too, though nothing is compared with it.
struct LayoutCase {
    const char* what;
    LayoutKind kind;
    Insets padding;
    float gap;
    Align align;
    Justify justify;
    int columns;
    std::vector<ChildSpec> children;
    std::vector<Rect> expected;  // in the parent placed at (100, 200), 400 x 300
};

// The tolerance leaves room for thirds written to three decimals, such as 113.333 in the grid
// case.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

}  // namespace

// A fresh tree is built for each case, so no rectangle or setting carries over from the one
// before.
TEST(Layout, ContainersPlaceTheirChildren) {
    // Growth is added to an item's own size: with 400 wide and sizes 0 and 100, the 300 left
    // splits 1 to 3, giving 0 + 75 and 100 + 225. Space between: 400 - 300 leaves 100 for two
    // gaps, so items start 150 apart. Grid: 400 less padding 20 and two gaps of 20 is 340, or
    // 113.333 a column; the second row starts at 210 + 60 + 20 = 290.
    const std::vector<LayoutCase> cases = {
        {"column, padding and gap, stacked from the top", LayoutKind::Column, Insets::All(10), 5, Align::Start,
         Justify::Start, 1, {{{50, 40}}, {{80, 60}}},
         {{110, 210, 50, 40}, {110, 255, 80, 60}}},
        {"row, centred across, items keep their size", LayoutKind::Row, Insets{}, 10, Align::Center, Justify::Start, 1,
         {{{50, 100}}, {{60, 20}}},
         {{100, 300, 50, 100}, {160, 340, 60, 20}}},
        {"row stretched across, the growing item takes the room left", LayoutKind::Row, Insets::All(20), 10,
         Align::Stretch, Justify::Start, 1, {{{50, 10}}, {{50, 10}, 1}, {{50, 10}}},
         {{120, 220, 50, 260}, {180, 220, 240, 260}, {430, 220, 50, 260}}},
        {"two growing items share by weight", LayoutKind::Row, Insets{}, 0, Align::Start, Justify::Start, 1,
         {{{0, 10}, 1}, {{100, 10}, 3}},
         {{100, 200, 75, 10}, {175, 200, 325, 10}}},
        {"column justified to the end", LayoutKind::Column, Insets{}, 0, Align::End, Justify::End, 1,
         {{{100, 100}}, {{50, 50}}},
         {{400, 350, 100, 100}, {450, 450, 50, 50}}},
        {"row with space between", LayoutKind::Row, Insets{}, 0, Align::Start, Justify::SpaceBetween, 1,
         {{{100, 10}}, {{100, 10}}, {{100, 10}}},
         {{100, 200, 100, 10}, {250, 200, 100, 10}, {400, 200, 100, 10}}},
        {"a hidden child takes no room", LayoutKind::Column, Insets{}, 10, Align::Start, Justify::Start, 1,
         {{{10, 50}}, {{10, 50}, 0, false}, {{10, 50}}},
         {{100, 200, 10, 50}, {}, {100, 260, 10, 50}}},
        {"grid of three columns, rows as tall as their tallest item", LayoutKind::Grid, Insets::All(10), 20,
         Align::Stretch, Justify::Start, 3, {{{1, 40}}, {{1, 60}}, {{1, 10}}, {{1, 30}}},
         {{110, 210, 113.333f, 60}, {243.333f, 210, 113.333f, 60}, {376.667f, 210, 113.333f, 60},
          {110, 290, 113.333f, 30}}},
    };
    for (const LayoutCase& c : cases) {
        Widget root("root");
        // With anchor and pivot both at the upper left, pos is a plain offset from the parent's
        // corner. The box below relies on this to land at exactly (100, 200).
        root.anchor = root.pivot = {0, 0};
        root.size = {1000, 1000};
        Widget* box = root.Add<Widget>("box");
        box->anchor = box->pivot = {0, 0};
        box->pos = {100, 200};
        box->size = {400, 300};
        box->layout.kind = c.kind;
        box->layout.padding = c.padding;
        box->layout.gap = c.gap;
        box->layout.align = c.align;
        box->layout.justify = c.justify;
        box->layout.columns = c.columns;
        std::vector<Widget*> kids;
        for (size_t i = 0; i < c.children.size(); ++i) {
            Widget* k = box->Add<Widget>("c" + std::to_string(i));
            k->size = c.children[i].size;
            k->grow = c.children[i].grow;
            k->visible = c.children[i].visible;
            k->pos = {999, 999};  // a container ignores the anchored placement
            kids.push_back(k);
        }
        LayoutPass::Run(root);
        for (size_t i = 0; i < kids.size(); ++i) {
            // The hidden child is skipped only here, after the pass, so its effect on the siblings
            // is still tested and the indices stay in step with the expected list.
            if (!kids[i]->visible) continue;
            std::string what = std::string(c.what) + ", child " + std::to_string(i);
            ExpectRect(kids[i]->world, c.expected[i], what);
            // The on-demand rectangle is the same maths.
            ExpectRect(kids[i]->WorldRect(), c.expected[i], what + " (WorldRect)");
        }
    }
}

TEST(Layout, PinsKeepMarginsFromTheParentsEdgesAndOldPlacementStays) {
    Widget root("root");
    root.anchor = root.pivot = {0, 0};
    root.size = {1080, 2340};
    Widget* bar = root.Add<Widget>("bottomBar");
    // Margins go left, top, right, bottom. Pinned on both sides, the bar takes its width from the
    // parent, 1080 - 20 - 20 = 1040, and the zero in its size is not used; the height is not
    // pinned at both ends, so it comes from size.
    bar->Pin(kHorizontal | kBottom, {20, 0, 20, 30});
    bar->size = {0, 150};
    Widget* corner = root.Add<Widget>("corner");
    // Only one edge is pinned on each axis, so the size is kept and the margin sets the place: x
    // is 1080 - 16 - 100 = 964 and y is 40.
    corner->Pin(kRight | kTop, {0, 40, 16, 0});
    corner->size = {100, 100};
    Widget* fill = root.Add<Widget>("fill");
    fill->Fill(Insets::All(10));
    Widget* old = root.Add<Widget>("old");  // anchored the way today's screens place things
    // The widget's own middle sits on the parent's middle: 540 less half of 200 gives x = 440.
    old->anchor = {0.5f, 0};
    old->pivot = {0.5f, 0};
    old->pos = {0, 300};
    old->size = {200, 50};
    LayoutPass::Run(root);
    ExpectRect(bar->world, {20, 2340 - 30 - 150, 1040, 150}, "bottom bar");
    ExpectRect(corner->world, {1080 - 16 - 100, 40, 100, 100}, "corner");
    ExpectRect(fill->world, {10, 10, 1060, 2320}, "fill");
    ExpectRect(old->world, {440, 300, 200, 50}, "anchored");
}

TEST(Layout, ColumnThatFitsItsContentGrowsWithItsItems) {
    Widget root("root");
    root.anchor = root.pivot = {0, 0};
    root.size = {1000, 1000};
    Widget* outer = root.Add<Widget>("outer");
    outer->Column(10);
    outer->anchor = outer->pivot = {0, 0};
    outer->size = {300, 1000};
    Widget* inner = outer->Add<Widget>("inner");
    inner->Column(4, Insets::All(6));
    // The zero height set below gives way to the content's: padding 6 + 6, three items of 20 and
    // two gaps of 4 make 80.
    inner->layout.fitContent = true;
    inner->size = {300, 0};
    for (int i = 0; i < 3; ++i) inner->Add<Widget>("item" + std::to_string(i))->size = {10, 20};
    Widget* after = outer->Add<Widget>("after");
    after->size = {10, 10};
    LayoutPass::Run(root);
    EXPECT_FLOAT_EQ(inner->world.h, 6 + 20 * 3 + 4 * 2 + 6);
    // The outer column starts at zero without padding, so the next item stands at 80 + 10 = 90.
    // This holds only if the inner height is settled before its siblings are placed.
    EXPECT_FLOAT_EQ(after->world.y, inner->world.h + 10);
}

TEST_F(EngineTest, CanvasIs1080WideAndAsTallAsTheScreenAllows) {
    struct Case {
        int w, h;
        float canvasH;
    };
    // The width is fixed at 1080 units and the height follows the screen's shape within bounds.
    // 720 x 1560 gives 1560 * 1080 / 720 = 2340; 1080 x 2700 would give 2700 and is held at 2520;
    // the wide 1280 x 720 would give 607.5 and is raised to 1920.
    for (Case c : {Case{540, 960, 1920}, Case{720, 1560, 2340}, Case{1080, 2400, 2400}, Case{1080, 2700, 2520},
                   Case{1280, 720, 1920}}) {
        HeadlessBackend backend(c.w, c.h, AssetsPath());
        engine->SetBackend(&backend);
        // The scene is empty, since only the size of its root matters here.
        engine->RegisterScene("S", [](Scene&) {});
        engine->LoadScene("S");
        Frame();
        Vec2 canvas = engine->CanvasSize();
        EXPECT_EQ(canvas.x, 1080) << c.w << "x" << c.h;
        EXPECT_EQ(canvas.y, c.canvasH) << c.w << "x" << c.h;
        EXPECT_EQ(engine->ActiveScene()->Root().size.y, c.canvasH) << "the root follows the canvas";
        // The canvas is centred in the screen: the screen's middle is the canvas's middle.
        Vec2 mid = engine->ScreenToCanvas({c.w / 2.f, c.h / 2.f});
        // This also covers the two screens whose shape the canvas cannot follow, where canvas and
        // screen have different proportions and only a centred canvas keeps the middles together.
        EXPECT_NEAR(mid.x, 540, 0.5f);
        EXPECT_NEAR(mid.y, c.canvasH / 2, 0.5f);
        // The backend is local to the loop body, so it is detached before it goes out of scope and
        // the engine is not left pointing at it.
        engine->SetBackend(nullptr);
    }
}

TEST_F(EngineTest, SafeAreaInsetsComeInCanvasUnits) {
    HeadlessBackend backend(720, 1560, AssetsPath());
    backend.safeArea = {0, 60, 0, 30};  // a notch and a home bar, in pixels
    engine->SetBackend(&backend);
    Insets in = engine->SafeInsets();
    // One pixel is 1080 / 720 = 1.5 canvas units, so 60 pixels become 90 at the top and 30 become
    // 45 at the bottom.
    EXPECT_NEAR(in.top, 60 * 1080.f / 720, 0.01f);
    EXPECT_NEAR(in.bottom, 30 * 1080.f / 720, 0.01f);
    EXPECT_EQ(in.left, 0);
    engine->SetBackend(nullptr);
}

// ---- the layout check ----

class LayoutCheckTest : public EngineTest {
protected:
    // A failed assertion here keeps the test body from running, so the bodies can use the backend
    // without checking it for null.
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(InitSdl(false, error)) << error;  // the fonts measure the texts
        backend = std::make_unique<HeadlessBackend>(540, 960, AssetsPath());
    }
    // The backend goes before the base fixture is taken down. Resetting is harmless when setup
    // stopped early and the pointer is still null.
    void TearDown() override {
        backend.reset();
        EngineTest::TearDown();
    }
    // The factor 0.5 matches the backend: 540 pixels for 1080 canvas units. No script is passed,
    // so captions are not searched for foreign words, and the tests call this without running
    // LayoutPass themselves, also after changing a tree.
    std::vector<LayoutIssue> Check(Widget& root) {
        return CheckLayout(root, Rect{0, 0, 1080, 1920}, backend->Measure(), 0.5f);
    }
    std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(LayoutCheckTest, CatchesAnOverflowingCaptionAnOffScreenWidgetAndOverlaps) {
    Panel root("Screen");
    root.anchor = root.pivot = {0, 0};
    root.size = {1080, 1920};
    Widget* col = root.Add<Widget>("list");
    col->Fill(Insets::All(40));
    col->Column(20);
    Text* fits = col->Add<Text>("fits", "Build");
    fits->size = {300, 80};
    fits->fontSize = 40;
    // One long word in a small box: it cannot wrap, and shrinking stops at the smallest size.
    Text* tooLong = col->Add<Text>("tooLong", "Неудовлетворительность");
    tooLong->size = {160, 60};
    tooLong->fontSize = 40;
    Widget* off = root.Add<Widget>("offscreen");
    off->anchor = off->pivot = {0, 0};
    // The widget reaches from 1000 to 1200, 120 units past the right edge of the 1080-wide screen.
    off->pos = {1000, 100};
    off->size = {200, 50};
    Widget* a = root.Add<Widget>("cardA");
    Widget* b = root.Add<Widget>("cardB");
    // Both cards carry the mark. They cover 100 to 200 and 150 to 250 across, 1500 to 1600 and
    // 1550 to 1650 down, so they share a corner of 50 x 50.
    a->noOverlap = b->noOverlap = true;
    a->anchor = a->pivot = b->anchor = b->pivot = {0, 0};
    a->pos = {100, 1500};
    b->pos = {150, 1550};
    a->size = b->size = {100, 100};

    auto issues = Check(root);
    std::vector<std::string> seen;
    for (auto& i : issues) seen.push_back(i.ToString());
    // Only the kind and the first path are matched; the other widget of a pair is ignored, so an
    // overlap has to be looked up under the card it is filed for, here the first one.
    auto has = [&](LayoutIssue::Kind kind, const std::string& path) {
        for (auto& i : issues)
            if (i.kind == kind && i.path == path) return true;
        return false;
    };
    EXPECT_TRUE(has(LayoutIssue::Kind::TextOverflow, "Screen/list/tooLong")) << ::testing::PrintToString(seen);
    EXPECT_FALSE(has(LayoutIssue::Kind::TextOverflow, "Screen/list/fits"));
    EXPECT_TRUE(has(LayoutIssue::Kind::OutsideScreen, "Screen/offscreen"));
    EXPECT_TRUE(has(LayoutIssue::Kind::Overlap, "Screen/cardA"));
    // The exact count matters: the pair of cards is one issue and not two, and the widget off the
    // screen is not reported a second time for leaving its parent, the root.
    EXPECT_EQ(issues.size(), 3u) << ::testing::PrintToString(seen);

    // Mended, the same tree is clean; a hidden widget never counts.
    tooLong->size = {700, 60};
    off->visible = false;
    // The cards still share a band of heights, but 100 to 200 and 300 to 400 no longer meet
    // across, and an overlap needs both axes.
    b->pos = {300, 1550};
    issues = Check(root);
    seen.clear();
    for (auto& i : issues) seen.push_back(i.ToString());
    EXPECT_TRUE(issues.empty()) << ::testing::PrintToString(seen);
}

TEST_F(LayoutCheckTest, LongTextWrapsAndNeverShrinksBelowTheSmallestSize) {
    Text t("t", "A long sentence that has to wrap over several lines to fit");
    t.fontSize = 40;
    // At a scale of 1 the pixel size can be compared directly with the font size of 40.
    TextFit fit = FitText(t, 300, 400, 1, *backend->Measure());
    EXPECT_GT(fit.lines.size(), 2u);
    EXPECT_FALSE(fit.overflow);
    EXPECT_EQ(fit.pixelSize, 40) << "it wraps instead of shrinking when there is room";
    // No room at all: shrunk to the smallest size, not below, and reported.
    TextFit tight = FitText(t, 300, 30, 1, *backend->Measure());
    EXPECT_TRUE(tight.overflow);
    // The fitted size is a whole number of pixels, so the minimum is cut to an integer before
    // comparing.
    EXPECT_EQ(tight.pixelSize, static_cast<int>(Text::MinimumSize()));
}

TEST_F(LayoutCheckTest, WhatAScrollViewClipsIsNotOutsideTheScreen) {
    Panel root("Screen");
    root.anchor = root.pivot = {0, 0};
    root.size = {1080, 1920};
    auto* scroll = root.Add<ScrollView>("list");
    scroll->Fill(Insets::All(100));
    Widget* content = scroll->Add<Widget>("content");
    // The pins give the content its width and its top edge only; the height is left for fitContent
    // to work out from the rows.
    content->Pin(kHorizontal | kTop);
    content->Column(10);
    content->layout.fitContent = true;
    // Forty rows of 120 with 39 gaps of 10 make 5190 units in a view 1720 high, so most rows lie
    // far below the screen's edge and would be reported if the clipping were not taken into
    // account.
    for (int i = 0; i < 40; ++i) content->Add<Widget>("row" + std::to_string(i))->size = {10, 120};
    EXPECT_TRUE(Check(root).empty());
}

namespace {
// Keeps one kind of issue, so a test is not upset by issues of other kinds, and writes each as
// "path | other", or the path alone when there is no other. The order of the report is kept, so
// the expected lists depend on it.
std::vector<std::string> Reported(const std::vector<LayoutIssue>& issues, LayoutIssue::Kind kind) {
    std::vector<std::string> out;
    for (const LayoutIssue& i : issues)
        if (i.kind == kind) out.push_back(i.path + (i.other.empty() ? "" : " | " + i.other));
    return out;
}
using Strings = std::vector<std::string>;
}  // namespace

// A dialog of a fixed height whose buttons do not fit hangs them below its frame; sized to
// its content it holds them. A badge that sticks out on purpose says so.
TEST_F(LayoutCheckTest, ReportsAChildThatSticksOutOfItsParent) {
    Panel root("Screen");
    root.anchor = root.pivot = {0, 0};
    root.size = {1080, 1920};
    Panel* window = root.Add<Panel>("window");
    // The column needs 40 + 200 + 20 + 200 + 20 = 480 before the buttons, which then end at 600,
    // 100 below the frame of 500.
    window->size = {900, 500};
    window->Column(20, Insets::All(40));
    window->layout.align = Align::Stretch;
    window->Add<Text>("title", "Title")->size.y = 200;
    window->Add<Widget>("body")->size.y = 200;
    Widget* buttons = window->Add<Widget>("buttons");
    buttons->size.y = 120;
    buttons->Row(20);
    buttons->Add<Button>("close")->grow = 1;
    Panel* badge = window->Add<Panel>("badge");
    // Out of the column, the badge is placed by its own anchor and takes neither room nor a gap
    // from the three items.
    badge->ignoreLayout = true;
    badge->anchor = badge->pivot = {1, 0};
    // The badge's upper right corner sits on the window's and is then moved 30 right and 30 up, as
    // y grows downwards, so it leaves the frame on two sides.
    badge->pos = {30, -30};
    badge->size = {80, 80};

    EXPECT_EQ(Reported(Check(root), LayoutIssue::Kind::OutsideParent),
              (Strings{"Screen/window/buttons | Screen/window", "Screen/window/badge | Screen/window"}));

    // The fixed 500 gives way to 600 plus the bottom padding of 40, so the window becomes 640 high
    // and the buttons end inside it.
    window->layout.fitContent = true;
    badge->overhangs = true;
    EXPECT_EQ(Reported(Check(root), LayoutIssue::Kind::OutsideParent), Strings{});
}

// A header laid out in one panel over a bar pinned in another: siblings they are not, yet
// both are marked noOverlap, so the check reports them; moved below the bar, it is clean. The
// same header under a full-screen cover is never seen with the bar and is not reported.
TEST_F(LayoutCheckTest, ReportsAHeaderOfOnePanelOverABarOfAnother) {
    Panel root("Screen");
    root.anchor = root.pivot = {0, 0};
    root.size = {1080, 1920};
    Panel* bar = root.Add<Panel>("resources");
    // The bar covers 250 to 390 down the screen; the header's places below are chosen around that
    // lower edge.
    bar->Pin(kHorizontal | kTop, {20, 250, 20, 0});
    bar->size.y = 140;
    bar->noOverlap = true;
    Widget* works = root.Add<Widget>("works");
    // The header is the first item, so it covers 350 to 410 and runs 40 units into the bar.
    works->Fill({20, 350, 20, 220});  // a room drawn for a shorter bar
    works->Column(10);
    works->layout.align = Align::Stretch;
    Text* header = works->Add<Text>("title", "Works");
    header->size.y = 60;
    header->noOverlap = true;
    works->Add<Widget>("rows")->grow = 1;

    EXPECT_EQ(Reported(Check(root), LayoutIssue::Kind::Overlap), (Strings{"Screen/resources | Screen/works/title"}));

    // The header now starts at 400, 10 units below the bar's end at 390.
    works->margin.top = 400;
    EXPECT_EQ(Reported(Check(root), LayoutIssue::Kind::Overlap), Strings{});

    // The overlap is put back on purpose: the bar and header both lie under the new cover, and the
    // pair must still be reported while the market's title is left out.
    works->margin.top = 350;
    Panel* market = root.Add<Panel>("market");
    market->Fill();
    market->covers = true;
    Text* marketTitle = market->Add<Text>("title", "Market");
    marketTitle->anchor = marketTitle->pivot = {0, 0};
    // The title covers 260 to 320, inside the bar's 250 to 390, and is marked noOverlap as well,
    // so only the cover can keep this pair out of the report.
    marketTitle->pos = {20, 260};
    marketTitle->size = {500, 60};
    marketTitle->noOverlap = true;
    EXPECT_EQ(Reported(Check(root), LayoutIssue::Kind::Overlap), (Strings{"Screen/resources | Screen/works/title"}))
        << "the market's title is under its own cover, never seen with the bar";
}

// A slider's knob is a disc as tall as most of the slider, centred on the value: at either end
// half of it stands out of the slider's rectangle. A row without room for it beside the
// slider has the knob drawn over the row's edge (and over a label beside it in the row).
TEST_F(LayoutCheckTest, ReportsASlidersKnobOutsideItsRow) {
    Panel root("Screen");
    root.anchor = root.pivot = {0, 0};
    root.size = {1080, 1920};
    Panel* window = root.Add<Panel>("window");
    window->size = {800, 600};
    window->Column(20, Insets::All(40));
    window->layout.align = Align::Stretch;
    Widget* row = window->Add<Widget>("musicRow");
    row->size.y = 80;
    row->Row(0);
    row->layout.align = Align::Stretch;
    Slider* slider = row->Add<Slider>("music");
    // The slider takes what the label leaves, 720 - 120 = 600, and with no padding or gap its ends
    // lie exactly on the row's edge and on the label. The knob therefore crosses both.
    slider->grow = 1;
    Text* value = row->Add<Text>("value", "100");
    value->size.x = 120;

    EXPECT_EQ(Reported(Check(root), LayoutIssue::Kind::OutsideParent),
              (Strings{"Screen/window/musicRow/music | Screen/window/musicRow"}));
    // This test sets noOverlap on neither widget, yet the knob over its neighbour is expected in
    // the report.
    EXPECT_EQ(Reported(Check(root), LayoutIssue::Kind::Overlap),
              (Strings{"Screen/window/musicRow/music | Screen/window/musicRow/value"}));

    // Inset by the knob's half and kept apart from the label, it stays in its row.
    const float half = 80 * Slider::kKnobShare / 2;
    // The padding is added at the sides only. Padding above and below would make the slider lower
    // and change the knob that half was worked out from.
    row->layout.padding = Insets::Sym(half, 0);
    row->layout.gap = half;
    EXPECT_EQ(Reported(Check(root), LayoutIssue::Kind::OutsideParent), Strings{});
    EXPECT_EQ(Reported(Check(root), LayoutIssue::Kind::Overlap), Strings{});
}

// A cover over the screen hides it: a strip built after it draws on top and is reported
// (not its children again); what the cover holds, and what lies before it, are not.
TEST_F(LayoutCheckTest, ReportsWhatDrawsOverACover) {
    Panel root("Screen");
    root.anchor = root.pivot = {0, 0};
    root.size = {1080, 1920};
    Widget* colony = root.Add<Widget>("colony");
    colony->Fill();
    colony->Add<Button>("plot")->size = {300, 300};
    Panel* cover = root.Add<Panel>("cover");
    cover->Fill();
    cover->covers = true;
    cover->Add<Text>("loading", "Loading");
    Widget* strip = root.Add<Widget>("strip");  // a bare group: its buttons are what shows
    strip->Pin(kHorizontal | kBottom);
    strip->size.y = 200;
    strip->Row(10);
    Button* attack = strip->Add<Button>("attack");
    attack->Add<Text>("label", "Attack")->Fill();
    strip->Add<Button>("survivors");

    // The bare strip is not listed, only the two buttons in it, in the order they were added; the
    // label inside the first button adds no entry of its own.
    EXPECT_EQ(Reported(Check(root), LayoutIssue::Kind::DrawnOverCover),
              (Strings{"Screen/strip/attack | Screen/cover", "Screen/strip/survivors | Screen/cover"}));

    // Drawing order is what counts: once the cover is last among its siblings, the strip lies
    // beneath it although nothing has moved on the screen.
    cover->BringToFront();
    EXPECT_EQ(Reported(Check(root), LayoutIssue::Kind::DrawnOverCover), Strings{});
    cover->visible = false;
    // This restores the order that was reported at first, so the cover's visibility is the only
    // thing that can make the result differ.
    strip->BringToFront();
    EXPECT_EQ(Reported(Check(root), LayoutIssue::Kind::DrawnOverCover), Strings{}) << "a hidden cover hides nothing";
}

// A word of the other alphabet in a caption; numbers, signs, emoji and multipliers belong to neither.
TEST(ForeignWordTest, FindsTheOtherLanguagesAlphabet) {
    // The script is the one the caption should be in; the result is the first word with a letter
    // of the other alphabet, or an empty string. An x beside a digit passes as a multiplier while
    // a lone x is reported, the Roman numerals III and IX pass, and a word mixing both alphabets
    // is returned whole.
    struct Case {
        const char* text;
        Script script;
        const char* word;
    } cases[] = {
        {"12\nEXP", Script::Cyrillic, "EXP"},
        {"Сундук получен", Script::Latin, "Сундук"},
        {"Chest received", Script::Latin, ""},
        {"Доступно умение\nВыстрел", Script::Cyrillic, ""},
        {"Localized text not found", Script::Cyrillic, "Localized"},
        {"Build Полигон", Script::Latin, "Полигон"},
        {"⭐ +12 (3/10) 45% 1:05 -40", Script::Cyrillic, ""},
        {"x2 награда", Script::Cyrillic, ""},
        {"награда 2x", Script::Cyrillic, ""},
        {"x награда", Script::Cyrillic, "x"},
        {"v0.1.0", Script::Cyrillic, ""},
        {"Механический воин III", Script::Cyrillic, ""},
        {"Механический воин IX Vasya", Script::Cyrillic, "Vasya"},
        {"Tрактор", Script::Cyrillic, "Tрактор"},  // a Latin T among Cyrillic letters
        {"Café", Script::Latin, ""},
        {"anything", Script::Any, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ForeignWord(c.text, c.script), c.word) << c.text;
}

TEST_F(LayoutCheckTest, ReportsAShownCaptionInTheOtherAlphabet) {
    Panel root("Screen");
    root.anchor = root.pivot = {0, 0};
    root.size = {1080, 1920};
    Widget* col = root.Add<Widget>("list");
    col->Fill(Insets::All(40));
    col->Column(20);
    for (const char* name : {"reward", "hidden", "fine"}) col->Add<Text>(name)->size = {600, 100};
    col->FindAs<Text>("reward")->text = "12\nEXP";
    col->FindAs<Text>("hidden")->text = "Сундук получен";
    col->FindAs<Text>("hidden")->visible = false;
    col->FindAs<Text>("fine")->text = "12 опыта";

    // CheckLayout is called directly because the fixture's helper has no way to pass a script.
    auto issues = CheckLayout(root, Rect{0, 0, 1080, 1920}, backend->Measure(), 0.5f, Script::Cyrillic);
    // For this kind the second part is the whole caption, line break included, and not just the
    // foreign word or another widget's path.
    EXPECT_EQ(Reported(issues, LayoutIssue::Kind::ForeignScript), Strings{"Screen/list/reward | 12\nEXP"});
    // Shown now and checked against Latin, the caption skipped before is reported, while EXP,
    // foreign a moment ago, is in the right alphabet.
    col->FindAs<Text>("hidden")->visible = true;
    issues = CheckLayout(root, Rect{0, 0, 1080, 1920}, backend->Measure(), 0.5f, Script::Latin);
    EXPECT_EQ(Reported(issues, LayoutIssue::Kind::ForeignScript),
              (Strings{"Screen/list/hidden | Сундук получен", "Screen/list/fine | 12 опыта"}));
    EXPECT_TRUE(Reported(Check(root), LayoutIssue::Kind::ForeignScript).empty()) << "no alphabet, no scan";
}
