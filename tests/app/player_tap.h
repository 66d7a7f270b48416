#pragma once
// Taps as a player makes them: a finger down and up through the engine's touch input,
// so hit testing decides what is pressed. A tap on a hidden, covered, disabled or
// off-screen widget fails instead of pressing it anyway.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine_ui.h"

namespace player {

// The part of the canvas the screen shows, in canvas units (the canvas is fitted into
// the window, so a tall or wide window shows more than 1080 x 1920 on one axis).
inline engine::Rect VisibleCanvas(const engine::Engine& e) {
    engine::Vec2 screen = e.ScreenSize();
    engine::Vec2 topLeft = e.ScreenToCanvas({0, 0});
    engine::Vec2 bottomRight = e.ScreenToCanvas(screen);
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

inline bool Inside(const engine::Rect& outer, const engine::Rect& inner, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

// A finger down and up at a canvas point, then one frame (whatever lies there gets it).
inline ::testing::AssertionResult TapAt(engine::Engine& e, engine::Vec2 point) {
    if (!VisibleCanvas(e).Contains(point))
        return ::testing::AssertionFailure() << "(" << point.x << ", " << point.y << ") is off the screen";
    e.PushTouch({0, point, engine::TouchPhase::Began});
    e.PushTouch({0, point, engine::TouchPhase::Ended});
    e.RunFrame(1.0 / 60.0);
    return ::testing::AssertionSuccess();
}

// Taps the centre of the widget at `path` ("MainScene/works/row0/tap").
inline ::testing::AssertionResult Tap(engine::Engine& e, const std::string& path) {
    engine::Widget* w = e.FindWidget(path);
    if (!w) return ::testing::AssertionFailure() << "no widget " << path;
    if (!w->VisibleInTree()) return ::testing::AssertionFailure() << path << " is hidden";
    engine::Rect r = w->WorldRect();
    engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    if (!VisibleCanvas(e).Contains(centre)) return ::testing::AssertionFailure() << path << " is off the screen";
    engine::Widget* top = e.HitTestAt(centre);
    bool reaches = false;
    for (engine::Widget* p = top; p; p = p->Parent())
        if (p == w) reaches = true;
    if (!reaches)
        return ::testing::AssertionFailure() << path << " is covered by " << (top ? top->Path() : std::string("nothing"));
    // A button gets the tap only when it is what hit testing finds, not a part of it.
    if (dynamic_cast<engine::Button*>(w) && top != w)
        return ::testing::AssertionFailure() << path << " is covered by its own " << top->Path();
    if (auto* b = dynamic_cast<engine::Button*>(top); b && !b->interactable)
        return ::testing::AssertionFailure() << path << " is not interactable";
    if (auto* s = dynamic_cast<engine::Slider*>(top); s && !s->interactable)
        return ::testing::AssertionFailure() << path << " is not interactable";
    return TapAt(e, centre);
}

// Drags the list at `list` up with a slow finger, stroke after stroke, until the widget at
// `path` lies wholly inside it (as a player scrolls to a row below the fold).
inline ::testing::AssertionResult ScrollToShow(engine::Engine& e, const std::string& list, const std::string& path) {
    engine::Widget* view = e.FindWidget(list);
    engine::Widget* w = e.FindWidget(path);
    if (!view || !w) return ::testing::AssertionFailure() << "no widget " << (view ? path : list);
    for (int stroke = 0; stroke < 12; ++stroke) {
        engine::Rect v = view->WorldRect(), r = w->WorldRect();
        if (r.y >= v.y && r.y + r.h <= v.y + v.h) return ::testing::AssertionSuccess();
        engine::Vec2 at{v.x + v.w / 2, v.y + v.h * 0.75f};
        float step = (r.y + r.h > v.y + v.h ? -1.f : 1.f) * v.h * 0.5f / 30.f;
        e.PushTouch({0, at, engine::TouchPhase::Began});
        e.RunFrame(1.0 / 60.0);
        for (int i = 0; i < 30; ++i) {
            at.y += step;
            e.PushTouch({0, at, engine::TouchPhase::Moved});
            e.RunFrame(1.0 / 60.0);
        }
        // Held still before the lift, so the list does not fly on.
        for (int i = 0; i < 10; ++i) {
            e.PushTouch({0, at, engine::TouchPhase::Stationary});
            e.RunFrame(1.0 / 60.0);
        }
        e.PushTouch({0, at, engine::TouchPhase::Ended});
        for (int i = 0; i < 60; ++i) e.RunFrame(1.0 / 60.0);
    }
    return ::testing::AssertionFailure() << path << " never came into " << list;
}

// Every widget drawn on the screen that reaches past its edges.
inline void CollectOffScreen(const engine::Widget& w, const engine::Rect& screen, std::vector<std::string>& out) {
    for (const auto& c : w.Children()) {
        if (!c->visible || c->opacity <= 0) continue;
        engine::Rect r = c->WorldRect();
        if (r.w > 0 && r.h > 0 && !Inside(screen, r)) out.push_back(c->Path());
        CollectOffScreen(*c, screen, out);
    }
}

// Turns the first-start cards away as a player would (the starter pack, the news after it,
// the tutorial offer), one at a time as they come; the colony is then free to tap.
inline void DismissFirstStartCards(engine::Engine& e) {
    for (const char* card : {"Overlay/modals/betaReward/window/buttons/skip", "Overlay/modals/news/window/buttons/ok",
                             "Overlay/modals/welcome/window/buttons/no"}) {
        if (engine::Widget* w = e.FindWidget(card); w && w->VisibleInTree()) {
            EXPECT_TRUE(Tap(e, card));
            e.Advance(0.1);
        }
    }
}

}  // namespace player
