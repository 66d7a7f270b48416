// The dotted line: dots every Delta from the start while nearer the start than the end is.
#include <gtest/gtest.h>

#include "battle/line_render.h"
#include "platform/engine_fixture.h"

namespace {

TEST_F(EngineTest, DottedLinesStopShortOfTheirEnd) {
    engine->RegisterScene("Map", [](engine::Scene& s) { s.Add<LineRender>(); });
    engine->LoadScene("Map");
    Frame();
    LineRender* line = LineRender::Instance();
    ASSERT_NE(line, nullptr);
    line->Delta = 25;
    struct Case {
        engine::Vec2 start, end;
        bool green;
        std::vector<engine::Vec2> dots;
    } cases[] = {{{0, 0}, {100, 0}, true, {{0, 0}, {25, 0}, {50, 0}, {75, 0}}},  // 100 itself is not nearer
                 {{10, 10}, {10, 60}, false, {{10, 10}, {10, 35}}},
                 {{0, 0}, {30, 40}, true, {{0, 0}, {15, 20}}},
                 {{5, 5}, {5, 5}, true, {}}};
    for (const Case& c : cases) {
        line->DestroyAllDots();
        line->DrawDottedLine(c.start, c.end, c.green);
        ASSERT_EQ(line->dots.size(), c.dots.size()) << c.end.x << "," << c.end.y;
        for (size_t i = 0; i < c.dots.size(); ++i) {
            EXPECT_NEAR(line->dots[i].pos.x, c.dots[i].x, 1e-3);
            EXPECT_NEAR(line->dots[i].pos.y, c.dots[i].y, 1e-3);
            EXPECT_EQ(line->dots[i].sprite, c.green ? line->greenDot : line->greyDot);
            EXPECT_EQ(line->dots[i].size, line->Size);
        }
        EXPECT_TRUE(line->points.empty());
    }
    // Two lines keep both sets of dots until they are all destroyed.
    line->DestroyAllDots();
    line->DrawDottedLine({0, 0}, {50, 0}, true);
    line->DrawDottedLine({0, 0}, {0, 50}, false);
    EXPECT_EQ(line->dots.size(), 4u);
    line->DestroyAllDots();
    EXPECT_TRUE(line->dots.empty());
    // A spacing of nothing draws nothing rather than running on.
    line->Delta = 0;
    line->DrawDottedLine({0, 0}, {50, 0}, true);
    EXPECT_TRUE(line->dots.empty());
}

}  // namespace
