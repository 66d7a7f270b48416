#pragma once
// Plain values and handler lists that rules may use without seeing the widgets.
#include <functional>
#include <vector>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    static Insets All(float v) { return {v, v, v, v}; }
    static Insets Sym(float horizontal, float vertical) { return {horizontal, vertical, horizontal, vertical}; }
};

// The part of two rectangles they share (empty when they do not meet).
Rect Intersect(Rect a, Rect b);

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

}  // namespace engine
