#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color Rgb(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
};

// A list of handlers that can be cleared and added to, as button listeners are.
template <typename... Args>
class Listeners {
public:
    using Handler = std::function<void(Args...)>;
    void AddListener(Handler h) { handlers_.push_back(std::move(h)); }
    void RemoveAllListeners() { handlers_.clear(); }
    void Invoke(Args... args) const {
        auto copy = handlers_;  // a handler may change the list
        for (auto& h : copy) h(args...);
    }
    size_t Count() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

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

// A node of the retained widget tree, in canvas units (1080 x 1920, y down).
// Its position is relative to the anchor point of its parent; its pivot is the
// point of itself that sits there.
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

    template <typename T, typename... Args>
    T* Add(Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = child.get();
        raw->parent_ = this;
        children_.push_back(std::move(child));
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

    Rect WorldRect() const;
    bool VisibleInTree() const;
    float OpacityInTree() const;

private:
    Widget* parent_ = nullptr;
    std::vector<std::unique_ptr<Widget>> children_;
};

class Panel : public Widget {
public:
    using Widget::Widget;
    Color color = Color::Rgb(38, 42, 54);
    Color border{0, 0, 0, 0};
    float radius = 24;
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
    bool wrap = true;  // wrap to the box; what still does not fit is shrunk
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
};

class Button : public Widget {
public:
    explicit Button(std::string name) : Widget(std::move(name)) { raycastTarget = true; }
    Listeners<> onClick;
    bool interactable = true;
    Color color = Color::Rgb(64, 112, 196);
    float radius = 28;
    Text* label = nullptr;    // optional caption child
    Image* picture = nullptr; // optional picture child
    void Click() const {
        if (interactable) onClick.Invoke();
    }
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
};

class Dropdown : public Widget {
public:
    explicit Dropdown(std::string name) : Widget(std::move(name)) { raycastTarget = true; }
    std::vector<std::string> options;
    int value = 0;
    Listeners<int> onValueChanged;
};

class NumberField : public Widget {
public:
    explicit NumberField(std::string name) : Widget(std::move(name)) { raycastTarget = true; }
    std::string text;
    int IntValue() const;  // 0 when the text is no number
};

// The topmost visible widget that catches taps under a canvas point, or null.
Widget* HitTest(Widget& root, Vec2 canvasPoint);

}  // namespace engine
