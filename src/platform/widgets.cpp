/*
 * Implements the widget operations that walk the tree: editing the child list, finding widgets by
 * a path of names, and working out place, visibility and opacity through the parent links. A
 * parent owns its children, so dropping one from the list destroys it with its subtree. The list's
 * order also decides taps, as the last sibling is tested first.
 */
#include "platform/widgets.h"

#include <algorithm>
#include <charconv>

namespace engine {

void Widget::RemoveChild(Widget* child) {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [child](const std::unique_ptr<Widget>& c) { return c.get() == child; }),
                    children_.end());
}

void Widget::ClearChildren() { children_.clear(); }

void Widget::BringToFront() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Widget>& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    // The pointer is moved out and its emptied slot erased before the push; pushing first could
    // reallocate the vector and leave the iterator dangling.
    std::unique_ptr<Widget> self = std::move(*it);
    siblings.erase(it);
    siblings.push_back(std::move(self));
}

Widget* Widget::Find(const std::string& path) const {
    const Widget* node = this;
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty part ends the search with null, so "", "/a" and "a/" find nothing.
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

std::string Widget::Path() const {
    std::string p = name;
    for (const Widget* w = parent_; w; w = w->parent_) p = w->name + "/" + p;
    return p;
}

Rect Widget::WorldRect() const {
    Rect parentRect = parent_ ? parent_->WorldRect() : Rect{0, 0, size.x, size.y};
    // A root is placed by pos alone, without anchor or pivot. A child with anchor and pivot 0.5,
    // pos 0 and size 100 in a 1080 x 1920 root at 0 gets x = 540 - 50 = 490 and y = 960 - 50 =
    // 910.
    if (!parent_) return Rect{pos.x, pos.y, size.x, size.y};
    float ax = parentRect.x + parentRect.w * anchor.x + pos.x;
    float ay = parentRect.y + parentRect.h * anchor.y + pos.y;
    return Rect{ax - size.x * pivot.x, ay - size.y * pivot.y, size.x, size.y};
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

void Slider::SetValue(float v) {
    v = std::clamp(v, minValue, maxValue);
    if (v == value) return;
    // Stored before the handlers run, so they read the new value, and a handler that sets the same
    // value again stops at the check above.
    value = v;
    onValueChanged.Invoke(v);
}

int NumberField::IntValue() const {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() ? v : 0;
}

namespace {
// Tries the children, last to first, before the node itself. A child is tested even where it
// sticks out of its parent, and a node without raycastTarget lets the tap through.
Widget* HitTestNode(Widget& node, Rect rect, Vec2 p) {
    if (!node.visible) return nullptr;
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Widget& c = **it;
        if (!c.visible) continue;
        Rect cr{rect.x + rect.w * c.anchor.x + c.pos.x - c.size.x * c.pivot.x,
                rect.y + rect.h * c.anchor.y + c.pos.y - c.size.y * c.pivot.y, c.size.x, c.size.y};
        if (Widget* hit = HitTestNode(c, cr, p)) return hit;
    }
    if (node.raycastTarget && rect.Contains(p)) return &node;
    return nullptr;
}
}  // namespace

Widget* HitTest(Widget& root, Vec2 canvasPoint) { return HitTestNode(root, root.WorldRect(), canvasPoint); }

}  // namespace engine
