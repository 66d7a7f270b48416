/*
 * Keeps a tree of widgets, changes their values with notifications, and turns anchors, pins and
 * layouts into rectangles. A pass walks down from a root, places the children of each visible
 * node, stores their rectangles and clips, and compares a hash of what a node draws with the one
 * kept from the pass before. A difference adds the node's old and new area to a short damage list
 * on the root, which the Take methods drain. Hit testing, slider drags, number-field taps and
 * scroll limits read the stored rectangles, so a pass must have run before them.
 */
#include "platform/widgets.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace engine {

// Rectangles that are apart give zero width or height, never a negative one: spans 0..10 and
// 20..30 give x0 = 20, x1 = 10 and w = 0. AddDamage relies on this to test for overlap.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// ---- tree ----

void Widget::RemoveChild(Widget* child) {
    // Erasing the owning pointer destroys the child with its subtree, so the argument dangles
    // afterwards. Only direct children are searched.
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [child](const std::unique_ptr<Widget>& c) { return c.get() == child; }),
                    children_.end());
    // The child is gone by the next pass and cannot report the area it leaves. The raised revision
    // changes this node's fingerprint, and the node's previous bounds still include the child.
    ++revision_;
}

void Widget::ClearChildren() {
    children_.clear();
    ++revision_;
}

// Topmost means last in the list, which hit testing walks from the back. Under a row, column or
// grid the same order decides placement, so there the node also moves to the last place.
void Widget::BringToFront() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Widget>& c) { return c.get() == this; });
    if (it == siblings.end() || it + 1 == siblings.end()) return;
    // Ownership is taken out before the erase, which would otherwise destroy this very widget.
    std::unique_ptr<Widget> self = std::move(*it);
    siblings.erase(it);
    siblings.push_back(std::move(self));
    ++parent_->revision_;
}

// Descends one name per level and takes the first child that matches, without going back: if two
// children are called "a" and only the second holds "b", "a/b" gives null. An empty path, or a
// slash at the start or end, gives null too.
Widget* Widget::Find(const std::string& path) const {
    const Widget* node = this;
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
        if (part.empty()) break;
        const Widget* next = nullptr;
        for (const auto& c : node->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        node = next;
        if (slash == std::string::npos) return const_cast<Widget*>(node);
        start = slash + 1;
    }
    return nullptr;
}

// The result starts with the root's own name, while Find starts below the node it is called on, so
// that first part must be dropped before the path is given to the root's Find.
std::string Widget::Path() const {
    std::string p = name;
    for (const Widget* w = parent_; w; w = w->parent_) p = w->name + "/" + p;
    return p;
}

// Recurses up to the root and arranges every level again, so it is right before a pass has run but
// costs far more than reading `world`, which it leaves untouched. Scroll offsets are used as they
// stand, before the clamping a pass may do.
Rect Widget::WorldRect() const {
    if (!parent_) return Rect{pos.x, pos.y, size.x, size.y};
    Rect parentRect = parent_->WorldRect();
    // A node's place may depend on its siblings (rows, columns): arrange them all.
    std::vector<Rect> rects;
    LayoutPass::Arrange(*parent_, parentRect, rects);
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return rects[i];
    return Rect{};
}

bool Widget::VisibleInTree() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->visible) return false;
    return true;
}

float Widget::OpacityInTree() const {
    float o = 1;
    for (const Widget* w = this; w; w = w->parent_) o *= w->opacity;
    return o;
}

// ---- fingerprints: what each kind draws ----

namespace {
// Each Add mixes the value with the hash so far, so the order of the calls matters as well as the
// values. The numbers are only meant to be compared within one run of the program.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    Hasher& Add(uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return *this;
    }
    Hasher& F(float f) {
        // The bits are hashed, not a rounded value, so the smallest change of a float counts as a
        // change.
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return Add(bits);
    }
    Hasher& C(Color c) { return F(c.r).F(c.g).F(c.b).F(c.a); }
    Hasher& R(Rect r) { return F(r.x).F(r.y).F(r.w).F(r.h); }
    Hasher& S(const std::string& s) { return Add(std::hash<std::string_view>{}(s)); }
};
}  // namespace

// Hashes `world` and `clip`, so the pass must store those before calling it. The revision brings
// in added, removed or reordered children and MarkDirty.
uint64_t Widget::Fingerprint() const {
    Hasher h;
    h.Add(visible).F(opacity).R(world).R(clip).Add(revision_);
    if (!animator.flags.empty()) h.Add(animator.GetBool("Focus"));
    return h.h;
}

// The base fingerprint becomes the hasher's starting value, so a kind's own fields are added on
// top of the common ones. A new drawn field has to be added to its kind's chain, or changing it
// asks for no redraw.
uint64_t Panel::Fingerprint() const { return Hasher{Widget::Fingerprint()}.C(color).C(border).F(radius).h; }

uint64_t Text::Fingerprint() const {
    return Hasher{Widget::Fingerprint()}.S(text).F(fontSize).C(color).Add(static_cast<uint64_t>(align)).Add(bold).Add(wrap).h;
}

namespace {
// The pixel a bar's fill ends on, for fingerprints.
uint64_t FillPixel(float share, float extent) {
    // Half of a 200-unit bar at 1.5 pixels per unit ends on pixel 150; a share of 0.501 gives
    // 150.3, which rounds to the same pixel and leaves the fingerprint alone.
    return static_cast<uint64_t>(std::lround(std::clamp(share, 0.f, 1.f) * extent * LayoutPass::PixelsPerUnit()));
}
}  // namespace

uint64_t Image::Fingerprint() const {
    // Without a fill mode the amount counts as 0, so changing fillAmount then causes no redraw.
    uint64_t filled = fill == Fill::None         ? 0
                      : fill == Fill::Horizontal ? FillPixel(fillAmount, world.w)
                                                 : FillPixel(fillAmount, world.h);
    return Hasher{Widget::Fingerprint()}
        .S(sprite)
        .C(color)
        .Add(static_cast<uint64_t>(fill))
        .Add(filled)
        .Add(preserveAspect)
        .F(radius)
        .F(rotation)
        .Add(flipX)
        .Add(flipY)
        .h;
}

uint64_t Button::Fingerprint() const {
    return Hasher{Widget::Fingerprint()}.Add(interactable).C(color).C(disabledColor).F(radius).Add(pressed).h;
}

uint64_t Toggle::Fingerprint() const { return Hasher{Button::Fingerprint()}.Add(isOn).C(onColor).h; }

uint64_t Slider::Fingerprint() const {
    // An empty or reversed range counts as share 0, which avoids a division by zero. A value of 3
    // in 1..5 gives 0.5.
    float share = maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0;
    return Hasher{Widget::Fingerprint()}.Add(FillPixel(share, world.w)).Add(interactable).C(track).C(fill).h;
}

uint64_t Dropdown::Fingerprint() const {
    Hasher h{Widget::Fingerprint()};
    h.Add(static_cast<uint64_t>(value)).Add(interactable);
    // Only the chosen option's text is hashed, so editing the others does not redraw the closed
    // box. The bounds check matters because `value` is 0 even while the list is empty.
    if (value >= 0 && value < static_cast<int>(options.size())) h.S(options[static_cast<size_t>(value)]);
    return h.h;
}

uint64_t NumberField::Fingerprint() const { return Hasher{Widget::Fingerprint()}.S(text).Add(editing).Add(interactable).h; }

uint64_t ScrollView::Fingerprint() const { return Hasher{Widget::Fingerprint()}.F(offset.x).F(offset.y).h; }

float& Text::MinimumSize() {
    static float size = 24;
    return size;
}

// ---- interactive kinds ----

void Slider::SetValue(float v) {
    // Clamping comes before the comparison, so a finger dragged on past the end notifies once and
    // not on each move. The clamp needs minValue <= maxValue.
    v = std::clamp(v, minValue, maxValue);
    if (v == value) return;
    // Stored before the listeners run: they read the new value, and one that sets the same value
    // again stops at the check above.
    value = v;
    onValueChanged.Invoke(v);
}

void Slider::Follow(Vec2 p) {
    if (!interactable) return;
    Rect r = world;
    // On a slider 100 wide at x = 50, a finger at 75 gives share 0.25, which in a range of 0..10
    // sets 2.5. The clamp below lets the finger leave the slider while dragging; a zero width
    // gives minValue.
    float share = r.w > 0 ? (p.x - r.x) / r.w : 0;
    SetValue(minValue + std::clamp(share, 0.f, 1.f) * (maxValue - minValue));
}

void Toggle::SetIsOn(bool on) {
    // Toggle::Click calls this before the button's own click, so value listeners run ahead of
    // click listeners.
    if (on == isOn) return;
    isOn = on;
    onValueChanged.Invoke(on);
}

void Dropdown::SetValue(int v) {
    if (v < 0 || v >= static_cast<int>(options.size()) || v == value) return;
    value = v;
    onValueChanged.Invoke(v);
}

int NumberField::IntValue() const {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be consumed: "12a", an empty text and a number too large for an int
    // all give 0.
    return ec == std::errc() && p == text.data() + text.size() ? v : 0;
}

void NumberField::SetValue(int v) {
    v = std::clamp(v, minValue, maxValue);
    std::string t = std::to_string(v);
    // The text is compared, not the number, so an emptied field set to 0 still notifies. EndEdit
    // depends on that.
    bool changed = t != text;
    text = std::move(t);
    if (changed) onValueChanged.Invoke(v);
}

void NumberField::Type(const std::string& typed) {
    if (!editing || !interactable) return;
    for (char ch : typed) {
        // Nine digits at most, so the largest entry, 999999999, still fits a 32-bit int. The
        // field's own limits are not applied while typing, only when the edit ends.
        if (ch >= '0' && ch <= '9' && text.size() < 9) {
            // A lone zero is replaced, so typing 5 after "0" gives "5" and not "05".
            if (text == "0") text.clear();
            text += ch;
        } else if (ch == '\b' && !text.empty()) {
            text.pop_back();
        } else if (ch == '\n') {
            // Whatever follows the newline in the same input is dropped.
            EndEdit();
            return;
        }
    }
}

void NumberField::EndEdit() {
    if (!editing) return;
    editing = false;
    // Read before the text is cleared below. With maxValue 999 and "1200" typed, this gives 1200,
    // and SetValue then stores "999" and notifies with 999.
    int before = IntValue();
    text.clear();  // SetValue reports the edit as a change
    SetValue(before);
}

void NumberField::OnRelease(Vec2 p, bool overSelf) {
    if (!overSelf || !interactable) return;
    Rect r = world;
    // On a field 200 wide, a release 50 from the left gives 0.25 and steps down, while 60 to 140
    // starts an edit. A field without width counts as hit in the middle.
    float share = r.w > 0 ? (p.x - r.x) / r.w : 0.5f;
    if (share < 0.3f) {
        // The open edit is committed first so that the step starts from a clamped number: "1200"
        // with a maximum of 999 becomes 999, then 998. Listeners hear both changes.
        EndEdit();
        SetValue(IntValue() - step);
    } else if (share > 0.7f) {
        EndEdit();
        SetValue(IntValue() + step);
    } else {
        editing = true;
    }
}

// ---- scrolling ----

Vec2 ScrollView::MaxOffset() const {
    // Content of 500 in a view of 300 can move by 200; smaller content cannot move. A disabled
    // axis has a limit of 0, so ScrollTo holds its offset at 0.
    return {horizontal ? std::max(0.f, content_.x - world.w) : 0.f, vertical ? std::max(0.f, content_.y - world.h) : 0.f};
}

void ScrollView::ScrollTo(Vec2 o) {
    Vec2 m = MaxOffset();
    offset = {std::clamp(o.x, 0.f, m.x), std::clamp(o.y, 0.f, m.y)};
}

void ScrollView::BeginDrag() {
    dragging = true;
    // A finger put down stops a running flick.
    velocity = {};
}

void ScrollView::DragBy(Vec2 delta, double dt) {
    // The content follows the finger: a finger moving up shows what lies below.
    Vec2 before = offset;
    ScrollTo({offset.x - (horizontal ? delta.x : 0), offset.y - (vertical ? delta.y : 0)});
    if (dt > 0) {
        float inv = static_cast<float>(1.0 / dt);
        // Velocity comes from the distance really moved, not from the finger's, so pulling against
        // an edge leaves no momentum. A move of 12 units in 0.016 s gives 750 units a second.
        velocity = {(offset.x - before.x) * inv, (offset.y - before.y) * inv};
    }
}

// The last velocity is kept on purpose: Tick carries on from it as the flick.
void ScrollView::EndDrag() { dragging = false; }

bool ScrollView::Tick(double dt) {
    if (dragging || dt <= 0) return false;
    Vec2 before = offset;
    // An exponential factor slows a flick equally at any frame rate, since two half steps multiply
    // to one whole step. A deceleration of 5 over 0.1 s leaves about 61% of the speed.
    float k = static_cast<float>(std::exp(-deceleration * dt));
    // The flick lasts while either axis is faster than this; below it momentum is dropped and
    // snapping may begin.
    if (std::abs(velocity.x) > 20 || std::abs(velocity.y) > 20) {
        ScrollTo({offset.x + velocity.x * static_cast<float>(dt), offset.y + velocity.y * static_cast<float>(dt)});
        velocity = {velocity.x * k, velocity.y * k};
        if (offset.x == before.x && offset.y == before.y) velocity = {};  // met an edge
    } else {
        velocity = {};
        if (snap > 0) {
            // Ease toward the nearest multiple of the snap.
            Vec2 m = MaxOffset();
            // The limit wins over the multiple: with a snap of 300, a limit of 500 and an offset
            // of 480, the nearest multiple is 600 and the target becomes 500.
            Vec2 target{std::min(m.x, std::round(offset.x / snap) * snap), std::min(m.y, std::round(offset.y / snap) * snap)};
            float t = 1 - static_cast<float>(std::exp(-14 * dt));
            Vec2 next{offset.x + (target.x - offset.x) * t, offset.y + (target.y - offset.y) * t};
            // Easing only ever approaches the target, so the last half unit is jumped; otherwise
            // Tick would go on reporting movement for a long time.
            if (std::abs(target.x - next.x) < 0.5f) next.x = target.x;
            if (std::abs(target.y - next.y) < 0.5f) next.y = target.y;
            offset = next;
        }
    }
    return offset.x != before.x || offset.y != before.y || velocity.x != 0 || velocity.y != 0;
}

ScrollView* EnclosingScrollView(Widget* w) {
    for (; w; w = w->Parent())
        if (auto* s = dynamic_cast<ScrollView*>(w)) return s;
    return nullptr;
}

// ---- layout ----

namespace {
Rect Shrink(Rect r, Insets in) {
    // Padding wider than the rectangle leaves a size of 0, not a negative one.
    return Rect{r.x + in.left, r.y + in.top, std::max(0.f, r.w - in.left - in.right),
                std::max(0.f, r.h - in.top - in.bottom)};
}

// The anchored (or pinned) placement of one child inside its parent's rectangle.
// A pinned axis ignores pos: the margin says where it sits.
Rect Anchored(Rect pr, const Widget& c, Vec2 size) {
    Rect r;
    // Compared with the full mask because a single pinned edge also gives a non-zero result. Only
    // both edges together stretch the node; its own width is then unused.
    if ((c.pins & kHorizontal) == kHorizontal) {
        r.x = pr.x + c.margin.left;
        r.w = std::max(0.f, pr.w - c.margin.left - c.margin.right);
    } else if (c.pins & kLeft) {
        r.x = pr.x + c.margin.left;
        r.w = size.x;
    } else if (c.pins & kRight) {
        r.w = size.x;
        r.x = pr.x + pr.w - c.margin.right - size.x;
    } else {
        r.w = size.x;
        // In a parent 1000 wide at x = 0, anchor 0.5, pivot 0.5, pos 20 and width 100 give 500 +
        // 20 - 50 = 470.
        r.x = pr.x + pr.w * c.anchor.x + c.pos.x - size.x * c.pivot.x;
    }
    if ((c.pins & kVertical) == kVertical) {
        r.y = pr.y + c.margin.top;
        r.h = std::max(0.f, pr.h - c.margin.top - c.margin.bottom);
    } else if (c.pins & kTop) {
        r.y = pr.y + c.margin.top;
        r.h = size.y;
    } else if (c.pins & kBottom) {
        r.h = size.y;
        r.y = pr.y + pr.h - c.margin.bottom - size.y;
    } else {
        r.h = size.y;
        r.y = pr.y + pr.h * c.anchor.y + c.pos.y - size.y * c.pivot.y;
    }
    return r;
}

// Hidden children take neither room nor a gap in a container. Measure and Arrange must share this
// test, or a fitted container would not match its items.
bool InFlow(const Widget& c) { return c.visible && !c.ignoreLayout; }

float AlignIn(Align a, float start, float room, float size) {
    switch (a) {
        // An item larger than the room sticks out equally on both sides: 140 in 100 starts at -20.
        // Stretch falls to the default, as its item already fills the room.
        case Align::Center: return start + (room - size) / 2;
        case Align::End: return start + room - size;
        default: return start;
    }
}
}  // namespace

// Fixed sizes are returned as they are; fitting containers are measured recursively from their
// items. Only one axis follows the content: the width of a row, the height of a column or grid.
// Items of 100 and 50 with a gap of 10 and padding of 5 on each side make a row 170 wide.
Vec2 LayoutPass::Measure(const Widget& node) {
    const LayoutSpec& L = node.layout;
    if (!L.fitContent || L.kind == LayoutKind::None) return node.size;
    Vec2 out = node.size;
    const auto& kids = node.Children();
    if (L.kind == LayoutKind::Row || L.kind == LayoutKind::Column) {
        bool row = L.kind == LayoutKind::Row;
        float total = 0;
        int n = 0;
        for (const auto& c : kids)
            if (InFlow(*c)) {
                Vec2 m = Measure(*c);
                total += row ? m.x : m.y;
                ++n;
            }
        if (n > 1) total += L.gap * static_cast<float>(n - 1);
        if (row) out.x = total + L.padding.left + L.padding.right;
        else out.y = total + L.padding.top + L.padding.bottom;
    } else {
        int cols = std::max(1, L.columns);
        float rowGap = L.rowGap < 0 ? L.gap : L.rowGap;
        float total = 0, rowH = 0;
        int i = 0, rows = 0;
        for (const auto& c : kids) {
            if (!InFlow(*c)) continue;
            rowH = std::max(rowH, L.cellHeight > 0 ? L.cellHeight : Measure(*c).y);
            // Only items in the flow are counted. Five items in two columns close a row after the
            // second and the fourth, and the check after the loop adds the third, partly filled
            // row.
            if (++i % cols == 0) {
                total += rowH;
                rowH = 0;
                ++rows;
            }
        }
        if (i % cols != 0) {
            total += rowH;
            ++rows;
        }
        if (rows > 1) total += rowGap * static_cast<float>(rows - 1);
        out.y = total + L.padding.top + L.padding.bottom;
    }
    return out;
}

void LayoutPass::Arrange(const Widget& node, Rect rect, std::vector<Rect>& out) {
    const auto& kids = node.Children();
    // Slots match the children by index, hidden ones included. Old contents may remain after the
    // resize, but each slot is written below, either by the anchored loop or by the container's
    // own loop.
    out.resize(kids.size());
    const LayoutSpec& L = node.layout;
    for (size_t i = 0; i < kids.size(); ++i)
        if (L.kind == LayoutKind::None || !InFlow(*kids[i])) out[i] = Anchored(rect, *kids[i], Measure(*kids[i]));

    Rect inner = Shrink(rect, L.padding);
    if (L.kind == LayoutKind::Row || L.kind == LayoutKind::Column) {
        bool row = L.kind == LayoutKind::Row;
        float room = row ? inner.w : inner.h, cross = row ? inner.h : inner.w;
        float total = 0, growSum = 0;
        int n = 0;
        for (const auto& c : kids)
            if (InFlow(*c)) {
                Vec2 m = Measure(*c);
                total += row ? m.x : m.y;
                growSum += std::max(0.f, c->grow);
                ++n;
            }
        if (n > 1) total += L.gap * static_cast<float>(n - 1);
        // With a room of 500, two items of 100 and a gap of 20 leave 280; grow values of 1 and 3
        // share it as 70 and 210. When the items are too large this is negative: nothing shrinks,
        // and centre or end alignment starts before the inner edge.
        float spare = room - total;
        float at = 0, gap = L.gap;
        // Growing items use up all the spare room, so justify has an effect only when none grows
        // or none is left.
        if (growSum <= 0 || spare <= 0) {
            if (L.justify == Justify::Center) at = spare / 2;
            else if (L.justify == Justify::End) at = spare;
            else if (L.justify == Justify::SpaceBetween && n > 1 && spare > 0) gap += spare / static_cast<float>(n - 1);
        }
        for (size_t i = 0; i < kids.size(); ++i) {
            const Widget& c = *kids[i];
            if (!InFlow(c)) continue;
            Vec2 m = Measure(c);
            float main = row ? m.x : m.y;
            if (growSum > 0 && spare > 0) main += spare * std::max(0.f, c.grow) / growSum;
            float crossSize = L.align == Align::Stretch ? cross : (row ? m.y : m.x);
            float crossAt = AlignIn(L.align, row ? inner.y : inner.x, cross, crossSize);
            float mainAt = (row ? inner.x : inner.y) + at;
            out[i] = row ? Rect{mainAt, crossAt, main, crossSize} : Rect{crossAt, mainAt, crossSize, main};
            at += main + gap;
        }
    } else if (L.kind == LayoutKind::Grid) {
        int cols = std::max(1, L.columns);
        float rowGap = L.rowGap < 0 ? L.gap : L.rowGap;
        // Gaps are taken off first: 320 wide with three columns and gaps of 10 gives cells of 100.
        float cellW = std::max(0.f, (inner.w - L.gap * static_cast<float>(cols - 1)) / static_cast<float>(cols));
        float y = inner.y;
        size_t i = 0;
        while (i < kids.size()) {
            // One row: up to `cols` items in the flow.
            size_t end = i;
            int count = 0;
            float rowH = L.cellHeight;
            // Children outside the flow are stepped over without using up a column, so the range
            // may span more than `cols` children.
            while (end < kids.size() && count < cols) {
                if (InFlow(*kids[end])) {
                    if (L.cellHeight <= 0) rowH = std::max(rowH, Measure(*kids[end]).y);
                    ++count;
                }
                ++end;
            }
            int col = 0;
            for (size_t k = i; k < end; ++k) {
                const Widget& c = *kids[k];
                if (!InFlow(c)) continue;
                float x = inner.x + static_cast<float>(col++) * (cellW + L.gap);
                if (L.align == Align::Stretch) {
                    out[k] = Rect{x, y, cellW, rowH};
                } else {
                    Vec2 m = Measure(c);
                    out[k] = Rect{AlignIn(L.align, x, cellW, m.x), AlignIn(L.align, y, rowH, m.y), m.x, m.y};
                }
            }
            // A last range holding only hidden or ignored children has no items and must not add a
            // row.
            if (count > 0) y += rowH + rowGap;
            i = end;
        }
    }

    // The shift comes last and applies to every child, including those that ignore the layout.
    // Visit adds the offset back when it measures the content.
    if (auto* scroll = dynamic_cast<const ScrollView*>(&node))
        for (Rect& r : out) {
            r.x -= scroll->offset.x;
            r.y -= scroll->offset.y;
        }
}

namespace {
// One buffer per tree depth, so that arranging a child's children does not overwrite the
// rectangles its parent is still going through. They are kept between passes to save allocations.
thread_local std::vector<std::vector<Rect>> g_scratch;
}  // namespace

namespace {
// An empty rectangle adds nothing, so a default one can start a running union. Otherwise its
// corner at 0,0 would stretch the result to the origin.
Rect Union(Rect a, Rect b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return Rect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// A changed area joins the one it overlaps; one far from the others stays apart, up to a
// few (then it joins the one it grows least).
void AddDamage(std::vector<Rect>& list, Rect area) {
    for (Rect& r : list)
        if (Intersect(r, area).w > 0 && Intersect(r, area).h > 0) {
            r = Union(r, area);
            return;
        }
    if (list.size() < LayoutPass::kDamageRects) {
        list.push_back(area);
        return;
    }
    size_t best = 0;
    float growth = 1e30f;
    for (size_t i = 0; i < list.size(); ++i) {
        Rect u = Union(list[i], area);
        // The cost of joining is the area added: two 10 by 10 squares with 10 units between them
        // in a row make 30 by 10, which is 200 more than the first.
        float g = u.w * u.h - list[i].w * list[i].h;
        if (g < growth) {
            growth = g;
            best = i;
        }
    }
    list[best] = Union(list[best], area);
}
}  // namespace

float& LayoutPass::PixelsPerUnit() {
    static float ppu = 1;
    return ppu;
}

int64_t& LayoutPass::PulseStep() {
    static int64_t step = 0;
    return step;
}

namespace {
// An opaque panel over all of its parent's rectangle: nothing drawn before it shows.
bool Covers(const Widget& c, Rect r, Rect parent) {
    auto* p = dynamic_cast<const Panel*>(&c);
    // Each test rules out something that would let the content below show through: transparency,
    // rounded corners or a half-transparent border.
    if (!p || !c.visible || c.opacity < 1 || p->color.a < 1 || p->radius > 0 || (p->border.a > 0 && p->border.a < 1))
        return false;
    return r.x <= parent.x && r.y <= parent.y && r.x + r.w >= parent.x + parent.w && r.y + r.h >= parent.y + parent.h;
}
}  // namespace

size_t LayoutPass::FirstShownChild(const Widget& node) {
    const auto& kids = node.children_;
    // Goes from the topmost child down, so the last cover wins, and stops before index 0, which
    // has nothing below it. It reads stored rectangles, so a pass must have run.
    for (size_t i = kids.size(); i-- > 1;)
        if (Covers(*kids[i], kids[i]->world, node.world)) return i;
    return 0;
}

bool LayoutPass::Visit(Widget& node, Rect rect, Rect clip, size_t depth, Widget& root, bool covered) {
    // Both are set before Fingerprint is called, because it hashes them; a moved or newly clipped
    // node is noticed that way.
    node.world = rect;
    node.clip = clip;
    bool changed = false;
    bool pulsing = node.visible && !node.animator.flags.empty() && node.animator.GetBool("Focus") &&
                   node.drawnPulse_ != PulseStep();
    node.drawnPulse_ = PulseStep();
    uint64_t print = node.Fingerprint();
    // Hidden now and at the last pass, or under a page that hides it: nothing of it shows.
    bool self = (print != node.drawnPrint_ || pulsing) && (node.visible || node.drawnVisible_) && !covered;
    // Stored even when nothing is reported. A node shown again still counts as changed, since its
    // visibility is part of the hash.
    node.drawnPrint_ = print;
    node.drawnVisible_ = node.visible;

    Rect bounds = node.visible ? rect : Rect{};
    if (node.visible && !node.children_.empty()) {
        // Growing this vector moves the inner ones, so `rects` must not be used once the first
        // child has been visited.
        if (g_scratch.size() <= depth) g_scratch.resize(depth + 1);
        std::vector<Rect>& rects = g_scratch[depth];
        Arrange(node, rect, rects);
        if (auto* scroll = dynamic_cast<ScrollView*>(&node)) {
            // The content's extent, unscrolled, from the view's corner.
            Vec2 extent;
            for (size_t i = 0; i < rects.size(); ++i) {
                if (!node.children_[i]->visible) continue;
                // Adding the offset undoes the shift made by Arrange: in a view at 0 scrolled by
                // 100, an item at -40 that is 200 tall gives an extent of 260.
                extent.x = std::max(extent.x, rects[i].x + scroll->offset.x + rects[i].w - rect.x);
                extent.y = std::max(extent.y, rects[i].y + scroll->offset.y + rects[i].h - rect.y);
            }
            // Must be set before ScrollTo, which clamps against it. If content in a view of 300
            // shrinks from 500 to 350, an offset of 200 becomes 50.
            scroll->content_ = extent;
            Vec2 before = scroll->offset;
            scroll->ScrollTo(before);  // the content may have shrunk
            if (before.x != scroll->offset.x || before.y != scroll->offset.y) {
                Arrange(node, rect, rects);
                // The fingerprint above was taken with the old offset, so the change has to be
                // marked here.
                self = true;
            }
        }
        Rect childClip = node.clipChildren ? Intersect(clip, rect) : clip;
        // A page that covers the node hides the children before it (its rectangle is the
        // one this pass gives it).
        size_t shown = 0;
        for (size_t i = rects.size(); i-- > 1 && !shown;)
            if (Covers(*node.children_[i], rects[i], rect)) shown = i;
        for (size_t i = 0; i < node.children_.size(); ++i) {
            // rects may be reallocated by deeper levels; copy the one we need first.
            Rect r = g_scratch[depth][i];
            Widget& c = *node.children_[i];
            // Runs for every child, even after a change was found or under a covering page,
            // because it also brings the stored rectangles up to date.
            if (Visit(c, r, childClip, depth + 1, root, covered || i < shown)) changed = true;
            if (c.visible) bounds = Union(bounds, c.bounds_);
        }
    }
    if (self) {
        // What it covered before and covers now, with room for glows and shadows.
        Rect area = Union(node.bounds_, bounds);
        area = {area.x - 16, area.y - 16, area.w + 32, area.h + 32};
        AddDamage(root.damage_, area);
        changed = true;
    }
    node.bounds_ = bounds;
    return changed;
}

bool LayoutPass::Run(Widget& root) {
    Rect r{root.pos.x, root.pos.y, root.size.x, root.size.y};
    bool changed = Visit(root, r, r, 0, root, false);
    // Only ever set here, so a change seen by one pass survives later passes that see none.
    if (changed) root.pendingRedraw_ = true;
    return changed;
}

bool LayoutPass::TakeDamage(Widget& root, std::vector<Rect>& areas) {
    areas = std::move(root.damage_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly. Both TakeDamage
    // forms drain this same list; whichever is called first gets the areas.
    root.damage_.clear();
    return !areas.empty();
}

// Separate from the damage list, which stays in place. The flag starts out true, so the first call
// on a new root asks for a redraw.
bool LayoutPass::TakeRedraw(Widget& root) {
    bool r = root.pendingRedraw_;
    root.pendingRedraw_ = false;
    return r;
}

bool LayoutPass::TakeDamage(Widget& root, Rect& area) {
    area = {};
    for (const Rect& r : root.damage_) area = Union(area, r);
    bool had = !root.damage_.empty();
    root.damage_.clear();
    return had;
}

// ---- hit testing ----

namespace {
Widget* HitTestNode(Widget& node, Vec2 p) {
    if (!node.visible) return nullptr;
    if (!node.clip.Contains(p)) return nullptr;  // clipped away by an ancestor
    const auto& children = node.Children();
    // Children are tried before the node itself and from last to first, so the topmost wins.
    // Without clipping, a child sticking out of its parent can still be hit.
    if (!node.clipChildren || node.world.Contains(p))
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (Widget* hit = HitTestNode(**it, p)) return hit;
    // A node that does not catch taps lets the point through to the siblings below it and then to
    // its parent.
    if (node.raycastTarget && node.world.Contains(p)) return &node;
    return nullptr;
}
}  // namespace

Widget* HitTest(Widget& root, Vec2 canvasPoint, bool layOut) {
    // Changes found by this pass stay pending on the root, so hit testing between two frames loses
    // no redraw.
    if (layOut) LayoutPass::Run(root);
    return HitTestNode(root, canvasPoint);
}

}  // namespace engine
