#pragma once
#include <string>
#include <vector>

#include "platform/basics.h"
#include "platform/behaviour.h"

// A shared drawer of dotted lines (the way between the level map's levels). It keeps the
// dots as positions and pictures; a view draws them in the coordinates they were given.
class LineRender : public engine::Behaviour {
public:
    static LineRender* Instance();

    struct Dot {
        engine::Vec2 pos;
        float size = 0;
        std::string sprite;
    };

    float Delta = 40;  // the spacing of the dots
    float Size = 14;   // a dot's side
    std::string greenDot = "battle/dot_green.svg";
    std::string greyDot = "battle/dot_grey.svg";
    std::vector<Dot> dots;
    std::vector<engine::Vec2> points;  // the points of the line being drawn
    unsigned revision = 0;             // counts changes of the dots

    // Dots from start towards end every Delta while nearer start than end is.
    void DrawDottedLine(engine::Vec2 start, engine::Vec2 end, bool green);
    void DestroyAllDots();
    void FixedUpdate() override { points.clear(); }
    nlohmann::ordered_json Dump() const override;
};
