#pragma once
#include "platform/basics.h"

// Grid coordinates of a battle cell: column x, row y (row 0 is the colony's side).
struct Point {
    int x = 0;
    int y = 0;
    Point() = default;
    Point(int x, int y) : x(x), y(y) {}
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
    engine::Vec2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};
