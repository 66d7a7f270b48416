#pragma once
#include <optional>
#include <vector>

#include "battle/point.h"

// A value grid [X, Y] indexed [x, y]: -2 blocked, -1 free and not reached, 0 the start,
// above 0 the distance from the start in steps of 1 (straight) and 1.5 (diagonal).
class ValueGrid {
public:
    ValueGrid() = default;
    ValueGrid(int xSize, int ySize, float fill) : x_(xSize), y_(ySize), v_(static_cast<size_t>(xSize * ySize), fill) {}
    int X() const { return x_; }
    int Y() const { return y_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < x_ && y < y_; }
    float& operator()(int x, int y) { return v_[static_cast<size_t>(x * y_ + y)]; }
    float operator()(int x, int y) const { return v_[static_cast<size_t>(x * y_ + y)]; }
    float& operator[](Point p) { return (*this)(p.x, p.y); }
    float operator[](Point p) const { return (*this)(p.x, p.y); }

private:
    int x_ = 0, y_ = 0;
    std::vector<float> v_;
};

// The path finder: a wave over eight neighbours, a walk back from the target, and a
// full distance flood. The scan and neighbour orders decide which of several equal
// paths a unit takes.
class WayFinder {
public:
    struct WayGrid {
        Point point;
        float value = 0;
        WayGrid(Point p, float v) : point(p), value(v) {}
        // The point furthest along the path within `distance` (1 counts as 1.5).
        static std::optional<Point> GetMaxWayPointByDistance(const std::vector<WayGrid>& path, int distance);
        // valueGrid at p when the path passes p, else a quiet NaN.
        static float GetWayValueByPoint(const std::vector<WayGrid>& path, const ValueGrid& valueGrid, Point p);
    };
    struct FinderGrid {
        int step = -1;
        float value = 0;
    };
    using Path = std::vector<WayGrid>;

    // The filled value grid, or none when the target cannot be reached.
    static std::optional<ValueGrid> FindWave(Point start, Point target, const ValueGrid& inputGrid);
    // The path from next to the target back to the start, or none without a grid.
    static std::optional<Path> RecoveryWay(const std::optional<ValueGrid>& grid, Point start, Point target);
    static std::optional<Path> FindWay(Point start, Point target, const ValueGrid& grid);
    static const WayGrid& GetMinPoint(const std::vector<WayGrid>& list);
    // Fills `grid` in place with the exact distance of every reachable cell from `start`.
    static ValueGrid& GetWayValue(Point start, ValueGrid& grid);
};
