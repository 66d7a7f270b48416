#include "platform/layout_check.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace engine {

// Names the game shows as they are in both languages. Keep this short: a word that
// needs translating belongs in the localization files, not here.
const std::vector<std::string> kForeignWordsAllowed = {};

namespace {
constexpr float kTolerance = 0.5f;
// A child may pass its parent's edge by a pixel of the smallest phone (540 wide): rounding
// of shared room, never something a player sees.
constexpr float kParentSlack = 2;

// The next code point of UTF-8 text (a broken byte counts as itself).
char32_t NextCodePoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++i;
    for (int k = 0; k < extra && i < s.size() && (byte(i) & 0xC0) == 0x80; ++k, ++i) cp = (cp << 6) | (byte(i) & 0x3F);
    return cp;
}

bool IsLatin(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}
bool IsCyrillic(char32_t c) { return c >= 0x400 && c <= 0x4FF; }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

struct Checker {
    Rect screen;
    TextMeasure* measure;
    float ppu;
    Script script;
    std::vector<LayoutIssue> issues;
    std::vector<const Widget*> covers;  // drawn already, with everything inside them
    // The noOverlap widgets on show, with the part of them seen and the cover they are in.
    struct Marked {
        const Widget* w;
        Rect seen;
        const Widget* cover;
    };
    std::vector<Marked> marked;

    static bool Meets(Rect a, Rect b) {
        Rect i = Intersect(a, b);
        return i.w > kTolerance && i.h > kTolerance;
    }
    static bool Leaves(Rect inner, Rect outer, float slack = kTolerance) {
        return inner.x < outer.x - slack || inner.y < outer.y - slack || inner.x + inner.w > outer.x + outer.w + slack ||
               inner.y + inner.h > outer.y + outer.h + slack;
    }
    static std::string HowFar(Rect inner, Rect outer) {
        std::string out;
        auto side = [&out](float by, const char* where) {
            if (by <= kTolerance) return;
            out += (out.empty() ? "" : ", ") + std::to_string(static_cast<int>(std::ceil(by))) + " " + where;
        };
        side(outer.x - inner.x, "left");
        side(inner.x + inner.w - outer.x - outer.w, "right");
        side(outer.y - inner.y, "above");
        side(inner.y + inner.h - outer.y - outer.h, "below");
        return out;
    }
    // Puts something on the screen or takes taps (a bare group node does neither).
    static bool Shows(const Widget& w) {
        if (w.raycastTarget) return true;
        if (auto* p = dynamic_cast<const Panel*>(&w)) return p->color.a > 0.01f || p->border.a > 0.01f;
        if (auto* t = dynamic_cast<const Text*>(&w)) return !t->text.empty();
        return typeid(w) != typeid(Widget);
    }

    // `overCover`: an ancestor is already reported as drawn over a cover.
    void Visit(const Widget& w, Rect ancestorsClip, float opacity, bool isRoot, bool overCover) {
        if (!w.visible) return;
        opacity *= w.opacity;
        if (opacity <= 0.01f) return;
        Rect seen = Intersect(w.world, ancestorsClip);
        bool shown = w.world.w > 0 && w.world.h > 0 && seen.w > 0 && seen.h > 0;
        if (!isRoot && shown && Leaves(seen, screen)) issues.push_back({LayoutIssue::Kind::OutsideScreen, w.Path(), "", ""});
        const Widget* parent = w.Parent();
        // The root's children are held to the screen above.
        if (!isRoot && shown && !w.overhangs && parent && parent->Parent() && parent->world.w > 0 && parent->world.h > 0 &&
            Leaves(seen, parent->world, kParentSlack))
            issues.push_back({LayoutIssue::Kind::OutsideParent, w.Path(), parent->Path(), HowFar(seen, parent->world)});
        // A slider's knob stands out of its rectangle at either end: what it draws stays in its row.
        if (auto* slider = dynamic_cast<const Slider*>(&w); slider && !isRoot && shown && !w.overhangs && parent &&
                                                             parent->Parent() && parent->world.w > 0 &&
                                                             parent->world.h > 0 && !Leaves(seen, parent->world, kParentSlack)) {
            Rect drawn = Intersect(Slider::Drawn(w.world), ancestorsClip);
            if (Leaves(drawn, parent->world, kParentSlack))
                issues.push_back({LayoutIssue::Kind::OutsideParent, w.Path(), parent->Path(),
                                  "its knob: " + HowFar(drawn, parent->world)});
        }
        if (w.noOverlap && shown && !isRoot) {
            const Widget* cover = nullptr;
            for (const Widget* p = &w; p && !cover; p = p->Parent())
                if (p->covers) cover = p;
            marked.push_back({&w, seen, cover});
        }
        // One cover may hide another (the loading cover over a full-screen panel).
        if (!overCover && shown && !w.covers && Shows(w))
            for (const Widget* cover : covers)
                if (Meets(seen, Intersect(cover->world, cover->clip))) {
                    issues.push_back({LayoutIssue::Kind::DrawnOverCover, w.Path(), cover->Path(), ""});
                    overCover = true;
                    break;
                }
        if (shown)
            if (auto* t = dynamic_cast<const Text*>(&w); t && !t->text.empty()) {
                if (measure) {
                    TextFit fit = FitText(*t, t->world.w * ppu, t->world.h * ppu, ppu, *measure);
                    if (fit.overflow) issues.push_back({LayoutIssue::Kind::TextOverflow, w.Path(), t->text, ""});
                }
                if (script != Script::Any && !ForeignWord(t->text, script).empty())
                    issues.push_back({LayoutIssue::Kind::ForeignScript, w.Path(), t->text, ""});
            }
        CheckSiblings(w);
        Rect childClip = w.clipChildren ? Intersect(ancestorsClip, w.world) : ancestorsClip;
        for (const auto& c : w.Children()) Visit(*c, childClip, opacity, false, overCover);
        if (w.covers && shown) covers.push_back(&w);
    }

    // What a widget covers on the screen: a slider's knob stands out of its rectangle.
    static Rect Drawn(const Widget& w) {
        if (dynamic_cast<const Slider*>(&w)) return Slider::Drawn(w.world);
        return w.world;
    }
    static bool IsAncestor(const Widget* a, const Widget* of) {
        for (const Widget* p = of->Parent(); p; p = p->Parent())
            if (p == a) return true;
        return false;
    }
    // noOverlap widgets of different panels (siblings are checked above): a header laid out in
    // one panel must not lie over a bar pinned in another. Under different covers they are
    // never seen together.
    void CheckMarked() {
        for (size_t i = 0; i < marked.size(); ++i)
            for (size_t j = i + 1; j < marked.size(); ++j) {
                const Marked& a = marked[i];
                const Marked& b = marked[j];
                if (a.w->Parent() == b.w->Parent() || a.cover != b.cover || IsAncestor(a.w, b.w) || IsAncestor(b.w, a.w))
                    continue;
                if (Meets(a.seen, b.seen)) issues.push_back({LayoutIssue::Kind::Overlap, a.w->Path(), b.w->Path(), ""});
            }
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
                bool inFlow = laidOut && !a.ignoreLayout && !b.ignoreLayout;
                bool exclusive = (a.noOverlap && b.noOverlap) || inFlow;
                if (exclusive && Meets(Drawn(a), Drawn(b)))
                    issues.push_back({LayoutIssue::Kind::Overlap, a.Path(), b.Path(), ""});
            }
        }
    }
};
}  // namespace

std::string ForeignWord(const std::string& text, Script script) {
    if (script == Script::Any) return "";
    size_t i = 0;
    char32_t before = 0;  // the code point before the word
    while (i < text.size()) {
        size_t start = i;
        char32_t c = NextCodePoint(text, i);
        if (!IsLatin(c) && !IsCyrillic(c)) {
            before = c;
            continue;
        }
        bool foreign = script == Script::Cyrillic ? IsLatin(c) : IsCyrillic(c);
        size_t end = i;
        char32_t after = 0;
        while (end < text.size()) {
            size_t next = end;
            char32_t d = NextCodePoint(text, next);
            if (!IsLatin(d) && !IsCyrillic(d)) {
                after = d;
                break;
            }
            foreign = foreign || (script == Script::Cyrillic ? IsLatin(d) : IsCyrillic(d));
            end = next;
        }
        std::string word = text.substr(start, end - start);
        i = end;
        bool nextToNumber = IsDigit(after) || IsDigit(before);
        before = 0;
        if (!foreign) continue;
        // A multiplier ("x2", "2x") and a version ("v1.2").
        if ((word == "x" || word == "X" || word == "v") && nextToNumber) continue;
        // A rank in Roman numerals ("II").
        if (script == Script::Cyrillic && word.size() <= 4 && word.find_first_not_of("IVX") == std::string::npos) continue;
        if (std::find(kForeignWordsAllowed.begin(), kForeignWordsAllowed.end(), word) != kForeignWordsAllowed.end())
            continue;
        return word;
    }
    return "";
}

std::string LayoutIssue::ToString() const {
    switch (kind) {
        case Kind::OutsideScreen: return path + " lies outside the screen";
        case Kind::Overlap: return path + " overlaps " + other;
        case Kind::TextOverflow: return path + " does not fit its text \"" + other + "\"";
        case Kind::OutsideParent: return path + " sticks out of " + other + " (" + detail + ")";
        case Kind::DrawnOverCover: return path + " draws over " + other;
        case Kind::ForeignScript: return path + " shows \"" + other + "\" in the other language's alphabet";
    }
    return path;
}

std::vector<LayoutIssue> CheckLayout(Widget& root, Rect screen, TextMeasure* measure, float pixelsPerUnit,
                                     Script script) {
    LayoutPass::Run(root);
    Checker c{screen, measure, pixelsPerUnit, script, {}, {}};
    const float inf = std::numeric_limits<float>::max() / 4;
    c.Visit(root, Rect{-inf, -inf, 2 * inf, 2 * inf}, 1, true, false);
    c.CheckMarked();
    return c.issues;
}

}  // namespace engine
