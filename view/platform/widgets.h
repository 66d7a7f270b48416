#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/basics.h"

namespace engine {

// Animation flags and triggers as plain state; the renderer may turn them into tweens.
struct Animator {
    std::map<std::string, bool> flags;
    std::set<std::string> triggers;
    void SetBool(const std::string& name, bool v) { flags[name] = v; }
    bool GetBool(const std::string& name) const {
        auto it = flags.find(name);
        return it != flags.end() && it->second;
    }
    void SetTrigger(const std::string& name) { triggers.insert(name); }
    bool ConsumeTrigger(const std::string& name) { return triggers.erase(name) > 0; }
};

// Opt-in layout of a node's children. With kind None the children keep their own
// anchored placement; a row, column or grid places every visible child itself.
enum class LayoutKind { None, Row, Column, Grid };
enum class Align { Start, Center, End, Stretch };  // across the main axis
enum class Justify { Start, Center, End, SpaceBetween };  // along the main axis

struct LayoutSpec {
    LayoutKind kind = LayoutKind::None;
    Insets padding;
    float gap = 0;          // between items (a grid: between columns)
    float rowGap = -1;      // a grid's gap between rows; below 0 the same as gap
    Align align = Align::Start;
    Justify justify = Justify::Start;
    int columns = 1;        // a grid's columns; cells share the width
    float cellHeight = 0;   // a grid's row height; 0: the tallest item of the row
    bool fitContent = false;  // the container's main-axis size follows its items
};

// Edges of the parent a node is pinned to (opt-in); a pinned pair stretches the node.
enum Edge : unsigned { kNoEdge = 0, kLeft = 1, kTop = 2, kRight = 4, kBottom = 8,
                       kHorizontal = kLeft | kRight, kVertical = kTop | kBottom, kAllEdges = 15 };

// A node of the retained widget tree, in canvas units (1080 wide, y down; the height
// follows the screen). Its position is relative to the anchor point of its parent; its
// pivot is the point of itself that sits there. A parent with a layout, or pins on the
// node, place it instead. The layout pass stores the result in `world`.
class Widget {
public:
    explicit Widget(std::string name) : name(std::move(name)) {}
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    std::string name;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 pos;
    Vec2 size{100, 100};
    bool visible = true;
    float opacity = 1;
    bool raycastTarget = false;  // catches taps (buttons, dialog backgrounds)
    Animator animator;

    // ---- layout (opt-in) ----
    LayoutSpec layout;          // how this node places its children
    unsigned pins = kNoEdge;    // edges of the parent this node keeps `margin` from (pos is then ignored on that axis)
    Insets margin;
    float grow = 0;             // inside a row or column: share of the room left over
    bool ignoreLayout = false;  // inside a container: placed the anchored way all the same
    bool clipChildren = false;  // children draw and take taps only inside this node
    bool noOverlap = false;     // the layout check reports any other noOverlap widget that overlaps it
                                // (a sibling, or a part of another panel: a header over a bar)
    bool overhangs = false;     // sticks out of its parent on purpose (a badge): the layout check lets it
    bool covers = false;        // hides what lies under it: the layout check reports anything else drawn over it

    // Written by the layout pass: the node's rectangle in canvas units and the clip it
    // draws inside (the intersection of its ancestors' clips).
    Rect world;
    Rect clip;

    // Something drawn changed that the fingerprint cannot see (a custom drawing).
    void MarkDirty() { ++revision_; }
    uint64_t Revision() const { return revision_; }

    template <typename T, typename... Args>
    T* Add(Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = child.get();
        raw->parent_ = this;
        children_.push_back(std::move(child));
        ++revision_;
        return raw;
    }
    void RemoveChild(Widget* child);
    void ClearChildren();
    void BringToFront();
    const std::vector<std::unique_ptr<Widget>>& Children() const { return children_; }
    Widget* Parent() const { return parent_; }

    // Finds a descendant by a "/"-separated path of names ("works/row0/tap").
    Widget* Find(const std::string& path) const;
    template <typename T>
    T* FindAs(const std::string& path) const {
        return dynamic_cast<T*>(Find(path));
    }
    std::string Path() const;  // names from the root down, the root's own name first

    // Placement helpers.
    Widget& At(float x, float y) { pos = {x, y}; return *this; }
    Widget& Size(float w, float h) { size = {w, h}; return *this; }
    Widget& Anchor(float ax, float ay) { anchor = {ax, ay}; pivot = {ax, ay}; return *this; }
    // Pins to the given edges with margins; all four edges fill the parent.
    Widget& Pin(unsigned edges, Insets m = {}) { pins = edges; margin = m; return *this; }
    Widget& Fill(Insets m = {}) { return Pin(kAllEdges, m); }
    Widget& Row(float gap = 0, Insets padding = {}) { return SetLayout(LayoutKind::Row, gap, padding); }
    Widget& Column(float gap = 0, Insets padding = {}) { return SetLayout(LayoutKind::Column, gap, padding); }
    Widget& Grid(int columns, float gap = 0, Insets padding = {}) {
        layout.columns = columns < 1 ? 1 : columns;
        return SetLayout(LayoutKind::Grid, gap, padding);
    }

    // The node's rectangle computed now from its ancestors (the same maths as the pass).
    Rect WorldRect() const;
    bool VisibleInTree() const;
    float OpacityInTree() const;

    // Touches, sent by the engine to the widget a touch began on.
    virtual bool TakesDrag() const { return false; }  // moves go to it, not to a scroll view around it
    virtual void OnPress(Vec2) {}
    virtual void OnDrag(Vec2 /*point*/, Vec2 /*delta*/) {}
    virtual void OnRelease(Vec2 /*point*/, bool /*overSelf*/) {}
    virtual void OnCancel() {}
    // What the drawing shows, folded into a number; a change asks for a redraw.
    virtual uint64_t Fingerprint() const;

protected:
    Widget& SetLayout(LayoutKind kind, float gap, Insets padding) {
        layout.kind = kind;
        layout.gap = gap;
        layout.padding = padding;
        return *this;
    }

private:
    friend class LayoutPass;
    Widget* parent_ = nullptr;
    std::vector<std::unique_ptr<Widget>> children_;
    uint64_t revision_ = 0;
    uint64_t drawnPrint_ = 0;  // the fingerprint at the last pass
    bool drawnVisible_ = false;  // shown at the last pass (a node hidden then and now draws no change)
    int64_t drawnPulse_ = -1;    // the highlight's step at the last pass
    Rect bounds_;              // what the visible subtree covered at the last pass
    bool pendingRedraw_ = true;
    std::vector<Rect> damage_;  // on a root: the parts that changed since TakeDamage
};

class Panel : public Widget {
public:
    using Widget::Widget;
    Color color = Color::Rgb(38, 42, 54);
    Color border{0, 0, 0, 0};
    float radius = 24;
    uint64_t Fingerprint() const override;
};

class Text : public Widget {
public:
    enum class Align { Left, Center, Right };
    explicit Text(std::string name, std::string text = "") : Widget(std::move(name)), text(std::move(text)) {}
    std::string text;
    float fontSize = 40;
    Color color = Color::Rgb(235, 235, 240);
    Align align = Align::Center;
    bool bold = false;
    bool wrap = true;  // wrap to the box; what still does not fit is shrunk, never below the smallest size
    uint64_t Fingerprint() const override;

    // The smallest size a text may be shrunk to (the theme sets it).
    static float& MinimumSize();
};

class Image : public Widget {
public:
    enum class Fill { None, Horizontal, Vertical };
    explicit Image(std::string name, std::string sprite = "") : Widget(std::move(name)), sprite(std::move(sprite)) {}
    // "emoji:<glyphs>" draws colour emoji; otherwise a file under the sprites folder.
    std::string sprite;
    Color color{1, 1, 1, 1};  // tint; a blank sprite draws a plain rectangle of this colour
    Fill fill = Fill::None;
    float fillAmount = 1;
    bool preserveAspect = true;
    float radius = 0;
    // The picture turned clockwise by this many degrees about its centre (kept inside the
    // rectangle, shrunk as needed), and mirrored across its vertical or horizontal axis first.
    float rotation = 0;
    bool flipX = false;
    bool flipY = false;
    uint64_t Fingerprint() const override;
};

class Button : public Widget {
public:
    explicit Button(std::string name) : Widget(std::move(name)) { raycastTarget = true; }
    Listeners<> onClick;
    bool interactable = true;
    Color color = Color::Rgb(64, 112, 196);
    Color disabledColor = Color::Rgb(58, 60, 68);  // a disabled button is flat grey, its caption faded
    float radius = 28;
    Text* label = nullptr;    // optional caption child
    Image* picture = nullptr; // optional picture child
    bool pressed = false;     // held down under a finger
    virtual void Click() {
        if (interactable) onClick.Invoke();
    }
    void OnPress(Vec2) override { pressed = true; }
    void OnRelease(Vec2, bool overSelf) override {
        pressed = false;
        if (overSelf) Click();
    }
    void OnCancel() override { pressed = false; }
    uint64_t Fingerprint() const override;
};

// A button that keeps an on/off state.
class Toggle : public Button {
public:
    explicit Toggle(std::string name) : Button(std::move(name)) {}
    bool isOn = false;
    Color onColor = Color::Rgb(72, 160, 88);
    Listeners<bool> onValueChanged;
    void SetIsOn(bool on);  // notifies on change
    void Click() override {
        if (interactable) SetIsOn(!isOn);
        Button::Click();
    }
    uint64_t Fingerprint() const override;
};

// Reports the finger's moves while held (placing, reordering, panning).
class DragHandle : public Widget {
public:
    explicit DragHandle(std::string name) : Widget(std::move(name)) { raycastTarget = true; }
    Listeners<Vec2> onDragBegin;  // canvas point
    Listeners<Vec2> onDrag;       // movement since the last report
    Listeners<Vec2> onDragEnd;    // canvas point
    bool dragging = false;
    bool TakesDrag() const override { return true; }
    void OnPress(Vec2 p) override {
        dragging = true;
        onDragBegin.Invoke(p);
    }
    void OnDrag(Vec2, Vec2 delta) override { onDrag.Invoke(delta); }
    void OnRelease(Vec2 p, bool) override {
        dragging = false;
        onDragEnd.Invoke(p);
    }
    void OnCancel() override { dragging = false; }
};

class Slider : public Widget {
public:
    explicit Slider(std::string name) : Widget(std::move(name)) { raycastTarget = true; }
    float minValue = 0, maxValue = 1, value = 0;
    bool interactable = true;
    Color track = Color::Rgb(70, 74, 90);
    Color fill = Color::Rgb(92, 184, 92);
    Listeners<float> onValueChanged;
    void SetValue(float v);  // clamps and notifies on change
    // The knob is a disc as tall as this share of the slider, centred on the value: at either
    // end half of it stands out of the slider's rectangle.
    static constexpr float kKnobShare = 0.9f;
    // What the slider draws in `r` (its rectangle), the knob at either end included.
    static Rect Drawn(Rect r) {
        float half = r.h * kKnobShare / 2;
        return {r.x - half, r.y + r.h * (1 - kKnobShare) / 2, r.w + 2 * half, r.h * kKnobShare};
    }
    bool TakesDrag() const override { return true; }
    void OnPress(Vec2 p) override { Follow(p); }
    void OnDrag(Vec2 p, Vec2) override { Follow(p); }
    uint64_t Fingerprint() const override;

private:
    void Follow(Vec2 p);
};

// A closed box showing the chosen option; a tap opens the list (the engine shows it
// above everything, on the modal stack) and a tap on an option picks it.
class Dropdown : public Widget {
public:
    explicit Dropdown(std::string name) : Widget(std::move(name)) { raycastTarget = true; }
    std::vector<std::string> options;
    int value = 0;
    bool interactable = true;
    Listeners<int> onValueChanged;
    void SetValue(int v);  // notifies on change; out of range is ignored
    bool wantsList = false;  // tapped: the engine opens the list
    void OnRelease(Vec2, bool overSelf) override {
        if (overSelf && interactable && !options.empty()) wantsList = true;
    }
    uint64_t Fingerprint() const override;
};

// A whole number: a tap on its left part takes a step off, on its right part adds one,
// on the middle gives it the keyboard (typed digits, backspace, enter).
class NumberField : public Widget {
public:
    explicit NumberField(std::string name) : Widget(std::move(name)) { raycastTarget = true; }
    std::string text;
    int minValue = 0, maxValue = 999999, step = 1;
    bool interactable = true;
    bool editing = false;  // has the keyboard
    Listeners<int> onValueChanged;
    int IntValue() const;  // 0 when the text is no number
    void SetValue(int v);  // clamps and notifies on change
    void Type(const std::string& typed);  // digits append, '\b' deletes, '\n' ends the edit
    void EndEdit();
    void OnRelease(Vec2 p, bool overSelf) override;
    uint64_t Fingerprint() const override;
};

// Shows a part of its children that may be larger than itself: drag to move the
// content, flick for momentum; with `snap` the content settles on multiples of it.
// Children are laid out as usual (a column child that fits its content is typical),
// then moved by -offset.
class ScrollView : public Widget {
public:
    explicit ScrollView(std::string name) : Widget(std::move(name)) {
        raycastTarget = true;
        clipChildren = true;
    }
    bool horizontal = false, vertical = true;
    Vec2 offset;        // how far the content is moved, canvas units
    Vec2 velocity;      // units a second, after a flick
    float snap = 0;     // settle on multiples of this (0: stop where momentum ends)
    float deceleration = 5;  // how fast a flick slows (per second)
    bool dragging = false;
    Vec2 ContentSize() const { return content_; }
    Vec2 MaxOffset() const;
    void ScrollTo(Vec2 o);  // clamped
    // The engine moves the content with a finger that began anywhere inside.
    void BeginDrag();
    void DragBy(Vec2 delta, double dt);
    void EndDrag();
    // Momentum and snap; true while still moving.
    bool Tick(double dt);
    uint64_t Fingerprint() const override;

private:
    friend class LayoutPass;
    Vec2 content_;
};

// The layout pass: one walk per drawn frame that measures containers that fit their
// content, places every node (anchors, pins, rows, columns, grids, scrolling), stores
// `world` and `clip` on each, and tells whether anything drawn changed since the last
// pass. Drawing and hit testing read the rectangles it stores.
class LayoutPass {
public:
    // root's rectangle is its own pos and size. Returns true when something drawn
    // changed since the last pass; the change also stays pending on the root until TakeRedraw.
    static bool Run(Widget& root);
    // Whether a pass since the last call saw a change (and forgets it).
    static bool TakeRedraw(Widget& root);
    // The canvas area the changes since the last call cover, before and after (the
    // renderer redraws only that); false when nothing changed.
    static bool TakeDamage(Widget& root, Rect& area);
    // The same as a few rectangles: changes far apart stay apart, so two small ones in
    // opposite corners do not repaint everything between them.
    static bool TakeDamage(Widget& root, std::vector<Rect>& areas);
    static constexpr size_t kDamageRects = 4;
    // What a node and its visible descendants covered at the last pass.
    static Rect Bounds(const Widget& node) { return node.bounds_; }
    // The rectangles of a node's children inside the given rectangle of the node.
    static void Arrange(const Widget& node, Rect rect, std::vector<Rect>& out);
    // A node's size as its parent sees it (containers that fit their content grow).
    static Vec2 Measure(const Widget& node);
    // Screen pixels per canvas unit (the engine sets it): a bar's fingerprint follows the
    // pixel its fill ends on, so a bar that creeps by less than a pixel draws nothing new.
    static float& PixelsPerUnit();
    // The step of the tutorial's pulsing highlight (the engine counts a few a second from
    // its real time): a highlighted node redraws when the step moves on, not every frame.
    static int64_t& PulseStep();
    static constexpr double kPulseStepsPerSecond = 2;
    // The first child drawn at all: the children before it lie under an opaque panel that
    // covers the whole node (a full-screen page), so nothing of theirs shows.
    static size_t FirstShownChild(const Widget& node);

private:
    static bool Visit(Widget& node, Rect rect, Rect clip, size_t depth, Widget& root, bool covered);
};

// The topmost visible widget that catches taps under a canvas point, or null.
// Reads the rectangles of the last layout pass (runs one when `layOut`).
Widget* HitTest(Widget& root, Vec2 canvasPoint, bool layOut = true);
// The scroll view around a widget (itself included), or null.
ScrollView* EnclosingScrollView(Widget* w);

}  // namespace engine
