#include "battle/way_finder.h"

#include <limits>

namespace {

struct Step {
    int dx, dy;
    float cost;
};

// Order of the wave and of the flood: straight up, left, down, right, then the diagonals.
constexpr Step kWaveOrder[8] = {{0, -1, 1}, {-1, 0, 1}, {0, 1, 1},      {1, 0, 1},
                                {-1, -1, 1.5f}, {-1, 1, 1.5f}, {1, 1, 1.5f}, {1, -1, 1.5f}};
// Order of the walk back from the target.
constexpr int kBackOrder[8][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};

bool Relax(float& cell, float v, float c) {
    if (cell == -2) return false;
    if (cell == -1 || cell > v + c) {
        cell = v + c;
        return true;
    }
    return false;
}

}  // namespace

std::optional<ValueGrid> WayFinder::FindWave(Point start, Point target, const ValueGrid& input) {
    const int X = input.X(), Y = input.Y();
    if (!input.Inside(start.x, start.y) || !input.Inside(target.x, target.y)) return std::nullopt;
    std::vector<FinderGrid> work(static_cast<size_t>(X * Y));
    auto at = [&](int x, int y) -> FinderGrid& { return work[static_cast<size_t>(x * Y + y)]; };
    for (int x = 0; x < X; ++x)
        for (int y = 0; y < Y; ++y) at(x, y).value = input(x, y);
    at(target.x, target.y).value = -1;  // an occupied target cell can still be reached
    at(start.x, start.y).value = 0;
    at(start.x, start.y).step = 0;
    for (int i = 0;; ++i) {
        for (int x = 0; x < X; ++x)
            for (int y = 0; y < Y; ++y) {
                FinderGrid& cell = at(x, y);
                if (cell.step != i) continue;
                for (const Step& s : kWaveOrder) {
                    int nx = x + s.dx, ny = y + s.dy;
                    if (nx < 0 || ny < 0 || nx >= X || ny >= Y) continue;
                    FinderGrid& n = at(nx, ny);
                    if (Relax(n.value, cell.value, s.cost)) n.step = i + 1;
                }
            }
        if (at(target.x, target.y).value > 0) {
            ValueGrid out(X, Y, 0);
            for (int x = 0; x < X; ++x)
                for (int y = 0; y < Y; ++y) out(x, y) = at(x, y).value;
            return out;
        }
        if (i + 1 > X * Y) return std::nullopt;
    }
}

std::optional<WayFinder::Path> WayFinder::RecoveryWay(const std::optional<ValueGrid>& grid, Point start,
                                                      Point target) {
    if (!grid) return std::nullopt;
    Path path;
    if (target == start) return path;
    Point p = target;
    while (true) {
        std::vector<WayGrid> around;
        around.reserve(8);
        for (const auto& d : kBackOrder) {
            int nx = p.x + d[0], ny = p.y + d[1];
            if (grid->Inside(nx, ny)) around.emplace_back(Point(nx, ny), (*grid)(nx, ny));
        }
        const WayGrid& best = GetMinPoint(around);
        path.push_back(best);
        p = best.point;
        if (p == start || path.size() >= 100) break;
    }
    return path;
}

std::optional<WayFinder::Path> WayFinder::FindWay(Point start, Point target, const ValueGrid& grid) {
    return RecoveryWay(FindWave(start, target, grid), start, target);
}

const WayFinder::WayGrid& WayFinder::GetMinPoint(const std::vector<WayGrid>& list) {
    float best = 100;
    size_t bestIndex = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].value >= 0 && list[i].value < best) {
            best = list[i].value;
            bestIndex = i;
        }
    return list[bestIndex];
}

ValueGrid& WayFinder::GetWayValue(Point start, ValueGrid& grid) {
    const int X = grid.X(), Y = grid.Y();
    if (!grid.Inside(start.x, start.y)) return grid;
    grid[start] = 0;
    for (int a = 0; a <= X * Y; ++a) {
        const float lo = static_cast<float>(a), hi = lo + 0.5f;
        for (int x = 0; x < X; ++x)
            for (int y = 0; y < Y; ++y) {
                float v = grid(x, y);
                if (v != lo && v != hi) continue;
                for (const Step& s : kWaveOrder) {
                    int nx = x + s.dx, ny = y + s.dy;
                    if (nx < 0 || ny < 0 || nx >= X || ny >= Y) continue;
                    Relax(grid(nx, ny), v, s.cost);
                }
            }
    }
    return grid;
}

std::optional<Point> WayFinder::WayGrid::GetMaxWayPointByDistance(const std::vector<WayGrid>& path, int distance) {
    if (path.empty()) return std::nullopt;
    float limit = distance == 1 ? 1.5f : static_cast<float>(distance);
    float best = -1;
    std::optional<Point> found;
    for (const auto& e : path)
        if (e.value > best && e.value <= limit) {
            best = e.value;
            found = e.point;
        }
    return found;
}

float WayFinder::WayGrid::GetWayValueByPoint(const std::vector<WayGrid>& path, const ValueGrid& valueGrid, Point p) {
    for (const auto& e : path)
        if (e.point == p) return valueGrid[p];
    return std::numeric_limits<float>::quiet_NaN();
}
