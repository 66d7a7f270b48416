#include "ui/theme.h"

#include <algorithm>

using engine::Color;

Theme& Theme::Current() {
    static Theme theme = [] {
        Theme t;
        engine::Text::MinimumSize() = t.font.caption;
        return t;
    }();
    return theme;
}

void Theme::Apply(bool colourBlindPalette, float uiScale) {
    Theme t;
    t.scale = std::clamp(uiScale, 0.75f, 1.5f);
    t.colourBlind = colourBlindPalette;
    if (colourBlindPalette) {
        // Blue and orange instead of green and red: told apart with every common colour blindness.
        t.colour.good = Color::Rgb(0, 114, 178);
        t.colour.bad = Color::Rgb(213, 94, 0);
        t.colour.accent = Color::Rgb(86, 180, 233);
        t.colour.gold = Color::Rgb(240, 228, 66);
        // The sides and the numbers from the same pairs; the battle views add a shape or a
        // sign to each (an enemy's square cell, a "−" before damage), so nothing rests on hue.
        t.colour.ally = Color::Rgb(0, 114, 178, 0.6f);
        t.colour.enemy = Color::Rgb(213, 94, 0, 0.6f);
        t.colour.allyText = Color::Rgb(86, 180, 233);
        t.colour.enemyText = Color::Rgb(230, 159, 0);
        t.colour.damage = Color::Rgb(230, 159, 0);
        t.colour.crit = Color::Rgb(213, 94, 0);
        t.colour.heal = Color::Rgb(86, 180, 233);
        t.colour.pure = Color::Rgb(240, 240, 245);
    }
    auto scaleAll = [&](float& v) { v *= t.scale; };
    for (float* v : {&t.space.xs, &t.space.s, &t.space.m, &t.space.l, &t.space.xl, &t.font.caption, &t.font.body,
                     &t.font.title, &t.font.heading, &t.height.small, &t.height.normal, &t.height.large, &t.height.row,
                     &t.height.bar})
        scaleAll(*v);
    t.revision = Current().revision + 1;
    Current() = t;
    engine::Text::MinimumSize() = t.font.caption;
}
