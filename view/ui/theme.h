#pragma once
#include "platform/widgets.h"

// The look's named values in one place: spacing, type sizes, control heights, corner
// radii and colours. Views take every number from here instead of writing their own;
// the accessibility settings switch the palette and the scale.
struct Theme {
    struct Spacing {
        float xs = 8, s = 16, m = 24, l = 40, xl = 64;
    } space;
    // A small type scale: nothing is drawn smaller than caption.
    struct Fonts {
        float caption = 28, body = 36, title = 48, heading = 72;
    } font;
    struct Heights {
        float small = 80, normal = 110, large = 140, row = 120, bar = 28;
    } height;
    struct Radii {
        float small = 12, normal = 24, large = 36, round = 999;
    } radius;
    struct Colours {
        engine::Color background = engine::Color::Rgb(22, 24, 31);
        engine::Color panel = engine::Color::Rgb(38, 42, 54);
        engine::Color panelLight = engine::Color::Rgb(54, 60, 77);
        engine::Color panelDark = engine::Color::Rgb(29, 32, 41);
        engine::Color accent = engine::Color::Rgb(64, 112, 196);
        engine::Color good = engine::Color::Rgb(72, 160, 88);
        engine::Color bad = engine::Color::Rgb(196, 70, 64);
        engine::Color gold = engine::Color::Rgb(232, 182, 56);
        engine::Color text = engine::Color::Rgb(235, 235, 240);
        engine::Color textDim = engine::Color::Rgb(160, 165, 180);
        engine::Color disabled = engine::Color::Rgb(58, 60, 68);
        engine::Color backdrop{0, 0, 0, 0.6f};
        // The battle: the two sides' tints (a unit's cell, its name) and the floating numbers.
        engine::Color ally = engine::Color::Rgb(56, 112, 200, 0.55f);
        engine::Color enemy = engine::Color::Rgb(196, 64, 60, 0.55f);
        engine::Color allyText = engine::Color::Rgb(120, 170, 255);
        engine::Color enemyText = engine::Color::Rgb(255, 120, 110);
        engine::Color damage = engine::Color::Rgb(255, 176, 72);
        engine::Color crit = engine::Color::Rgb(255, 64, 64);
        engine::Color heal = engine::Color::Rgb(96, 230, 120);
        engine::Color pure = engine::Color::Rgb(110, 220, 255);
    } colour;
    float scale = 1;  // the UI scale the sizes above were multiplied by
    bool colourBlind = false;
    unsigned revision = 0;  // counts Apply calls: a view that lives across screens builds again

    // The theme every view reads.
    static Theme& Current();
    // The defaults, then the palette and scale asked for; tells the engine the smallest text size.
    static void Apply(bool colourBlindPalette, float uiScale);
};
