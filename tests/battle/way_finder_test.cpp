/*
 * Checks grid path finding on drawn maps with known answers and on random maps against a slow
 * reference. A grid cell holds -1 when free, -2 when blocked, and otherwise its distance from the
 * start, where a straight step costs 1 and a diagonal one 1.5. GetWayValue floods a whole grid in
 * place, FindWave searches towards one target, and RecoveryWay walks the distances back from the
 * target to give a path. ScanFlood and ScanWave repeat the two searches by plain scanning, so a
 * change to the rules has to be made on both sides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "battle/way_finder.h"

namespace {

// A grid drawn row by row from the top (the highest y) down: '.' free, '#' blocked.
ValueGrid Draw(const std::vector<std::string>& rows) {
    // The first row sets the width for all, so there must be at least one row and none may be
    // shorter than the first.
    int Y = static_cast<int>(rows.size()), X = static_cast<int>(rows[0].size());
    ValueGrid g(X, Y, -1);
    // Row 0 becomes y = Y - 1. For {"#.", ".#"} the blocked cells are therefore (0,1) and (1,0),
    // which leaves the diagonal from (0,0) to (1,1) free.
    for (int r = 0; r < Y; ++r)
        for (int x = 0; x < X; ++x) g(x, Y - 1 - r) = rows[static_cast<size_t>(r)][static_cast<size_t>(x)] == '#' ? -2 : -1;
    return g;
}

std::vector<Point> Points(const WayFinder::Path& path) {
    std::vector<Point> out;
    for (auto& e : path) out.push_back(e.point);
    return out;
}

TEST(WayFinder, PathCases) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Point start, target;
        bool reachable;
        std::vector<Point> path;  // from next to the target back to the start
    } cases[] = {
        {"occupied target cell is still reached", {"....", ".#..", "...."}, {0, 0}, {1, 1}, true, {{0, 0}}},
        {"straight corridor", {"....."}, {0, 0}, {4, 0}, true, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {"start next to target gives just the start", {"...", "..."}, {1, 0}, {2, 0}, true, {{1, 0}}},
        {"walled-off target", {".#.", ".##", "..."}, {0, 0}, {2, 2}, false, {}},
        // Between two blocked straight cells the diagonal is taken.
        {"diagonal between blocked cells", {"#.", ".#"}, {0, 0}, {1, 1}, true, {{0, 0}}},
        {"diagonal squeeze to reach beyond", {"..#.", "#.#.", ".#.."}, {0, 0}, {3, 2}, true,
         {{3, 1}, {2, 0}, {1, 1}, {0, 0}}},
        // Ties are broken by the walk-back order: (x-1,y-1) first, then (x+1,y+1), ...
        {"tie prefers the first neighbour in order", {"...", "...", "..."}, {0, 0}, {2, 2}, true, {{1, 1}, {0, 0}}},
        {"straight beats two diagonals", {"...", "...", "..."}, {1, 0}, {1, 2}, true, {{1, 1}, {1, 0}}},
        {"equal sides: the left one comes first", {"...", "...", ".#.", "..."}, {1, 0}, {1, 3}, true,
         {{0, 2}, {0, 1}, {1, 0}}},
    };
    // Costs decide the expected paths. In the squeeze case three diagonals and one straight step
    // make 5.5, cheaper than going through (3,0), which costs 6. The target itself is not part of
    // a path.
    for (const auto& c : cases) {
        ValueGrid g = Draw(c.rows);
        auto wave = WayFinder::FindWave(c.start, c.target, g);
        EXPECT_EQ(wave.has_value(), c.reachable) << c.what;
        auto path = WayFinder::FindWay(c.start, c.target, g);
        EXPECT_EQ(path.has_value(), c.reachable) << c.what;
        if (!path) continue;
        auto pts = Points(*path);
        EXPECT_EQ(pts.size(), c.path.size()) << c.what;
        // A wrong length does not stop the test, so the loop is bounded by both lists.
        for (size_t i = 0; i < pts.size() && i < c.path.size(); ++i)
            EXPECT_TRUE(pts[i] == c.path[i]) << c.what << " step " << i << ": (" << pts[i].x << "," << pts[i].y << ")";
        // A case needs a start different from its target: an equal pair gives an empty path, which
        // has no back().
        EXPECT_TRUE(pts.back() == c.start) << c.what;
    }
}

TEST(WayFinder, StartEqualToTargetGivesAnEmptyPath) {
    ValueGrid g(8, 10, -1);
    WayFinder::GetWayValue({3, 3}, g);
    auto path = WayFinder::RecoveryWay(g, {3, 3}, {3, 3});
    // An empty path means already there, while no value at all means no route; the two must stay
    // distinct.
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->empty());
    EXPECT_FALSE(WayFinder::WayGrid::GetMaxWayPointByDistance(*path, 1).has_value());
    EXPECT_FALSE(WayFinder::RecoveryWay(std::nullopt, {0, 0}, {1, 1}).has_value());
}

TEST(WayFinder, FirstStepAlongThePath) {
    ValueGrid g(8, 10, -1);
    auto path = WayFinder::FindWay({0, 0}, {0, 5}, g);
    ASSERT_TRUE(path);
    auto next = WayFinder::WayGrid::GetMaxWayPointByDistance(*path, 1);
    ASSERT_TRUE(next);
    EXPECT_TRUE(*next == Point(0, 1));
    auto far = WayFinder::WayGrid::GetMaxWayPointByDistance(*path, 3);
    // A larger limit picks an entry further along the path, here (0,3) at distance 3, although the
    // path is stored from the target's side.
    EXPECT_TRUE(*far == Point(0, 3));
    // Next to the target, the only entry is the start itself.
    auto near = WayFinder::FindWay({2, 2}, {3, 3}, g);
    ASSERT_TRUE(near && near->size() == 1);
    EXPECT_TRUE(*WayFinder::WayGrid::GetMaxWayPointByDistance(*near, 1) == Point(2, 2));
}

TEST(WayFinder, FloodGivesExactDistances) {
    ValueGrid g(8, 10, -1);
    WayFinder::GetWayValue({3, 3}, g);
    struct Case {
        Point p;
        float d;
    } cases[] = {{{3, 3}, 0},   {{3, 4}, 1},   {{4, 3}, 1},   {{4, 4}, 1.5f}, {{2, 2}, 1.5f}, {{3, 5}, 2},
                 {{4, 5}, 2.5f}, {{5, 5}, 3},   {{7, 9}, 8},   {{0, 0}, 4.5f}};
    // On an open grid the distance is the longer side plus half the shorter one: from (3,3) to
    // (7,9) that is 6 + 4 / 2 = 8.
    for (auto& c : cases) EXPECT_FLOAT_EQ(g[c.p], c.d) << c.p.x << "," << c.p.y;

    ValueGrid walled = Draw({"..#..", "..#..", "..#.."});
    WayFinder::GetWayValue({0, 0}, walled);
    EXPECT_FLOAT_EQ(walled(4, 0), -1);  // unreachable free cell
    EXPECT_FLOAT_EQ(walled(2, 1), -2);  // blocked
    EXPECT_FLOAT_EQ(walled(1, 2), 2.5f);
}

// The wave and the flood as the rules state them, step by step over whole-grid scans:
// the queued versions must give the same numbers on any grid.
void Neighbours(int x, int y, const ValueGrid& g, auto&& f) {
    // The four straight steps must stay first, because k < 4 picks the cost of 1. Nothing looks at
    // the cells beside a diagonal, so it passes between two blocked ones.
    const int d[8][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int k = 0; k < 8; ++k)
        if (g.Inside(x + d[k][0], y + d[k][1])) f(x + d[k][0], y + d[k][1], k < 4 ? 1.0f : 1.5f);
}
bool Relax(float& cell, float v, float c) {
    // A blocked cell is never entered, a free one takes any value, and a reached one only a
    // strictly smaller value: 2.5 gives way to 1 + 1 = 2, but an equal 2 reports no change.
    if (cell == -2 || !(cell == -1 || cell > v + c)) return false;
    cell = v + c;
    return true;
}
void ScanFlood(Point start, ValueGrid& g) {
    g[start] = 0;
    for (int a = 0; a <= g.X() * g.Y(); ++a)
        for (int x = 0; x < g.X(); ++x)
            for (int y = 0; y < g.Y(); ++y) {
                float v = g(x, y);
                // Distances go in halves, so each pass takes a and a + 0.5. Both are final by
                // then, since a step costs at least 1 and this pass can only write a + 1 or more.
                if (v == static_cast<float>(a) || v == static_cast<float>(a) + 0.5f)
                    Neighbours(x, y, g, [&](int nx, int ny, float c) { Relax(g(nx, ny), v, c); });
            }
}
std::optional<ValueGrid> ScanWave(Point start, Point target, ValueGrid g) {
    // Holds the round in which a cell last improved. A cell improved again gets a later round and
    // so spreads its better value once more.
    ValueGrid step(g.X(), g.Y(), -1);
    // Clearing the target lets an occupied cell be reached. The start is set afterwards, so when
    // both are the same cell it stays 0, the test for a value above 0 never passes, and the result
    // is empty.
    g[target] = -1;
    g[start] = 0;
    step[start] = 0;
    for (int i = 0;; ++i) {
        for (int x = 0; x < g.X(); ++x)
            for (int y = 0; y < g.Y(); ++y)
                if (step(x, y) == static_cast<float>(i))
                    Neighbours(x, y, g, [&](int nx, int ny, float c) {
                        if (Relax(g(nx, ny), g(x, y), c)) step(nx, ny) = static_cast<float>(i + 1);
                    });
        // Tested after a full round, so the cheapest arrival of that round counts; longer routes
        // that might lower it further are not awaited.
        if (g[target] > 0) return g;
        if (i + 1 > g.X() * g.Y()) return std::nullopt;
    }
}

TEST(WayFinder, QueuedSearchesMatchFullScansOnRandomGrids) {
    // The fixed seed repeats the same grids on each run of a build, so the round number in a
    // failure message is enough to find the case again.
    std::mt19937 gen(2024);
    for (int round = 0; round < 300; ++round) {
        const int X = round % 3 == 0 ? 8 : 2 + static_cast<int>(gen() % 9);
        const int Y = round % 3 == 0 ? 10 : 1 + static_cast<int>(gen() % 11);
        const unsigned blockedPercent = static_cast<unsigned>(round % 5) * 15;  // 0 .. 60 %
        ValueGrid input(X, Y, -1);
        for (int x = 0; x < X; ++x)
            for (int y = 0; y < Y; ++y)
                if (gen() % 100 < blockedPercent) input(x, y) = -2;
        // A few grids carry distances already (they seed the flood as the start does).
        if (round % 7 == 0) input(static_cast<int>(gen() % X), static_cast<int>(gen() % Y)) = 2.5f;
        // Start and target may fall on blocked cells or on each other; both versions have to agree
        // there too.
        Point start(static_cast<int>(gen() % X), static_cast<int>(gen() % Y));
        Point target(static_cast<int>(gen() % X), static_cast<int>(gen() % Y));
        ValueGrid expected = input, got = input;
        ScanFlood(start, expected);
        WayFinder::GetWayValue(start, got);
        // Exact comparison is fine because multiples of 0.5 of this size have no rounding in a
        // float.
        for (int x = 0; x < X; ++x)
            for (int y = 0; y < Y; ++y)
                ASSERT_EQ(got(x, y), expected(x, y)) << "flood, round " << round << " cell " << x << "," << y;
        auto expectedWave = ScanWave(start, target, input);
        auto wave = WayFinder::FindWave(start, target, input);
        ASSERT_EQ(wave.has_value(), expectedWave.has_value()) << "wave, round " << round;
        if (!wave) continue;
        for (int x = 0; x < X; ++x)
            for (int y = 0; y < Y; ++y)
                ASSERT_EQ((*wave)(x, y), (*expectedWave)(x, y)) << "wave, round " << round << " cell " << x << "," << y;
    }
}

TEST(WayFinder, MinPointAndValueByPoint) {
    std::vector<WayFinder::WayGrid> list{{{0, 0}, -2}, {{1, 0}, 3}, {{2, 0}, 3}, {{3, 0}, 2}};
    // The negative codes are not distances: -2 is the smallest number in the list, yet the 2 at
    // (3,0) wins.
    EXPECT_TRUE(WayFinder::GetMinPoint(list).point == Point(3, 0));
    std::vector<WayFinder::WayGrid> tie{{{0, 0}, 2}, {{1, 0}, 2}};
    EXPECT_TRUE(WayFinder::GetMinPoint(tie).point == Point(0, 0));
    std::vector<WayFinder::WayGrid> none{{{5, 5}, -1}, {{1, 0}, -2}};
    EXPECT_TRUE(WayFinder::GetMinPoint(none).point == Point(5, 5));  // nothing qualifies: the first

    ValueGrid g(3, 3, -1);
    WayFinder::GetWayValue({0, 0}, g);
    // The list only decides which points count, and the value comes from the grid: (1,0) gives 1,
    // not the 3 listed. (2,2) has a distance in the grid but is not listed, hence NaN.
    EXPECT_FLOAT_EQ(WayFinder::WayGrid::GetWayValueByPoint(list, g, {1, 0}), 1);
    EXPECT_TRUE(std::isnan(WayFinder::WayGrid::GetWayValueByPoint(list, g, {2, 2})));
}

}  // namespace
