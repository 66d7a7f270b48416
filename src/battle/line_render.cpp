/*
 * Turns a line into evenly spaced dots. DrawDottedLine adds to the dots already there until
 * DestroyAllDots clears them, and a drawn line and a clearing both raise revision.
 */
#include "battle/line_render.h"

#include <cmath>

#include "platform/engine.h"

LineRender* LineRender::Instance() { return engine::Instance<LineRender>(); }

void LineRender::DrawDottedLine(engine::Vec2 start, engine::Vec2 end, bool green) {
    float dx = end.x - start.x, dy = end.y - start.y;
    float length = std::sqrt(dx * dx + dy * dy);
    // A spacing of nothing would never get anywhere.
    if (!(Delta > 0) || length <= 0) {
        points.clear();
        return;
    }
    engine::Vec2 step{dx / length * Delta, dy / length * Delta};
    engine::Vec2 p = start;
    // Length 100 with Delta 40 gives dots at 0, 40 and 80. Each point is computed from start, so
    // rounding errors do not add up.
    for (int i = 0; std::hypot(p.x - start.x, p.y - start.y) < length && i < 100000; ++i) {
        points.push_back(p);
        p = {start.x + step.x * static_cast<float>(i + 1), start.y + step.y * static_cast<float>(i + 1)};
    }
    for (const engine::Vec2& at : points) dots.push_back({at, Size, green ? greenDot : greyDot});
    points.clear();
    ++revision;
}

void LineRender::DestroyAllDots() {
    dots.clear();
    ++revision;
}

nlohmann::ordered_json LineRender::Dump() const { return {{"dots", dots.size()}}; }
