#include "battle/way_finder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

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
    for (int x = 0; x < X; ++x)
        for (int y = 0; y < Y; ++y) work[static_cast<size_t>(x * Y + y)].value = input(x, y);
    auto at = [&](int x, int y) -> FinderGrid& { return work[static_cast<size_t>(x * Y + y)]; };
    at(target.x, target.y).value = -1;  // an occupied target cell can still be reached
    at(start.x, start.y).value = 0;
    at(start.x, start.y).step = 0;
    // Only the cells of the current step are visited, in the order of a column-by-column scan
    // (the cell index x * Y + y), so equal paths are chosen as a full scan would choose them.
    std::vector<int> current{start.x * Y + start.y}, next;
    for (int i = 0;; ++i) {
        next.clear();
        for (int index : current) {
            FinderGrid& cell = work[static_cast<size_t>(index)];
            if (cell.step != i) continue;  // improved earlier in this scan: its turn is the next step
            const int x = index / Y, y = index % Y;
            for (const Step& s : kWaveOrder) {
                int nx = x + s.dx, ny = y + s.dy;
                if (nx < 0 || ny < 0 || nx >= X || ny >= Y) continue;
                FinderGrid& n = at(nx, ny);
                if (Relax(n.value, cell.value, s.cost)) {
                    n.step = i + 1;
                    next.push_back(nx * Y + ny);
                }
            }
        }
        if (at(target.x, target.y).value > 0) {
            ValueGrid out(X, Y, 0);
            for (int x = 0; x < X; ++x)
                for (int y = 0; y < Y; ++y) out(x, y) = at(x, y).value;
            return out;
        }
        // Nothing left to expand: later steps would change nothing.
        if (i + 1 > X * Y || next.empty()) return std::nullopt;
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        current.swap(next);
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
    // Every distance is a multiple of 0.5. Counted in half steps a straight step costs 2 and a
    // diagonal one 3, so the cells waiting to be expanded fit in four rotating buckets, one per
    // half-step distance; cells are expanded in order of distance, each once, and the flood
    // ends when none waits. Cells further than X·Y + 0.5 are not expanded.
    const int last = 2 * X * Y + 1;
    auto halfSteps = [](float v) {
        float h = v * 2;
        return v >= 0 && h == std::floor(h) && h < 1e9f ? static_cast<int>(h) : -1;
    };
    // Cells that already hold a distance are expanded at their turn like the start.
    std::vector<std::pair<int, int>> seeds;
    for (int x = 0; x < X; ++x)
        for (int y = 0; y < Y; ++y)
            if (int h = halfSteps(grid(x, y)); h >= 0 && h <= last) seeds.emplace_back(h, x * Y + y);
    std::stable_sort(seeds.begin(), seeds.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::array<std::vector<int>, 4> bucket;
    size_t nextSeed = 0, waiting = 0;
    for (int d = 0; d <= last; ++d) {
        std::vector<int>& now = bucket[static_cast<size_t>(d & 3)];
        for (; nextSeed < seeds.size() && seeds[nextSeed].first == d; ++nextSeed, ++waiting)
            now.push_back(seeds[nextSeed].second);
        if (waiting == 0 && nextSeed == seeds.size()) break;
        // Cells reached from this bucket go to the buckets of d + 2 and d + 3, never to this one.
        for (int index : now) {
            const int x = index / Y, y = index % Y;
            const float v = grid(x, y);
            if (halfSteps(v) != d) continue;  // improved after it was queued
            for (const Step& s : kWaveOrder) {
                int nx = x + s.dx, ny = y + s.dy;
                if (nx < 0 || ny < 0 || nx >= X || ny >= Y) continue;
                if (Relax(grid(nx, ny), v, s.cost)) {
                    bucket[static_cast<size_t>((d + (s.cost == 1 ? 2 : 3)) & 3)].push_back(nx * Y + ny);
                    ++waiting;
                }
            }
        }
        waiting -= now.size();
        now.clear();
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
