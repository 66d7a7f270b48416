/*
 * Lays out a widget tree, then walks it and collects shown widgets that leave the screen, siblings
 * that overlap and texts that do not fit. Visit hands the clip and the opacity down from parent to
 * child, while CheckSiblings compares the children of one parent. Issues gather in the Checker in
 * the order of the walk.
 */
#include "platform/layout_check.h"

#include <limits>

namespace engine {
namespace {
constexpr float kTolerance = 0.5f;

struct Checker {
    Rect screen;
    TextMeasure* measure;
    float ppu;
    std::vector<LayoutIssue> issues;

    static bool Meets(Rect a, Rect b) {
        // The shared area must exceed the tolerance both ways: a strip 0.4 wide and 100 high does
        // not count.
        Rect i = Intersect(a, b);
        return i.w > kTolerance && i.h > kTolerance;
    }

    void Visit(const Widget& w, Rect ancestorsClip, float opacity, bool isRoot) {
        if (!w.visible) return;
        // Opacity multiplies down the tree: 0.05 inside 0.1 gives 0.005, so that widget and its
        // children are skipped.
        opacity *= w.opacity;
        if (opacity <= 0.01f) return;
        // What an ancestor clips away is not seen, so it cannot lie outside the screen.
        Rect seen = Intersect(w.world, ancestorsClip);
        bool shown = w.world.w > 0 && w.world.h > 0 && seen.w > 0 && seen.h > 0;
        if (!isRoot && shown &&
            (seen.x < screen.x - kTolerance || seen.y < screen.y - kTolerance ||
             seen.x + seen.w > screen.x + screen.w + kTolerance || seen.y + seen.h > screen.y + screen.h + kTolerance))
            issues.push_back({LayoutIssue::Kind::OutsideScreen, w.Path(), ""});
        if (shown && measure)
            if (auto* t = dynamic_cast<const Text*>(&w); t && !t->text.empty()) {
                // Fitted in pixels, hence the scaling of the canvas size.
                TextFit fit = FitText(*t, t->world.w * ppu, t->world.h * ppu, ppu, *measure);
                if (fit.overflow) issues.push_back({LayoutIssue::Kind::TextOverflow, w.Path(), t->text});
            }
        CheckSiblings(w);
        Rect childClip = w.clipChildren ? Intersect(ancestorsClip, w.world) : ancestorsClip;
        for (const auto& c : w.Children()) Visit(*c, childClip, opacity, false);
    }

    void CheckSiblings(const Widget& parent) {
        const auto& kids = parent.Children();
        bool laidOut = parent.layout.kind != LayoutKind::None;
        for (size_t i = 0; i < kids.size(); ++i) {
            const Widget& a = *kids[i];
            if (!a.visible || a.opacity <= 0.01f) continue;
            for (size_t j = i + 1; j < kids.size(); ++j) {
                const Widget& b = *kids[j];
                if (!b.visible || b.opacity <= 0.01f) continue;
                // Children placed by a layout must not overlap even unflagged; elsewhere both need
                // noOverlap.
                bool inFlow = laidOut && !a.ignoreLayout && !b.ignoreLayout;
                bool exclusive = (a.noOverlap && b.noOverlap) || inFlow;
                if (exclusive && Meets(a.world, b.world))
                    issues.push_back({LayoutIssue::Kind::Overlap, a.Path(), b.Path()});
            }
        }
    }
};
}  // namespace

std::string LayoutIssue::ToString() const {
    switch (kind) {
        case Kind::OutsideScreen: return path + " lies outside the screen";
        case Kind::Overlap: return path + " overlaps " + other;
        case Kind::TextOverflow: return path + " does not fit its text \"" + other + "\"";
    }
    return path;
}

std::vector<LayoutIssue> CheckLayout(Widget& root, Rect screen, TextMeasure* measure, float pixelsPerUnit) {
    // The checks read world rectangles, so the layout must run first.
    LayoutPass::Run(root);
    Checker c{screen, measure, pixelsPerUnit, {}};
    // A quarter of the largest float keeps the doubled width finite.
    const float inf = std::numeric_limits<float>::max() / 4;
    c.Visit(root, Rect{-inf, -inf, 2 * inf, 2 * inf}, 1, true);
    return c.issues;
}

}  // namespace engine
