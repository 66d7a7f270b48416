#pragma once
#include "platform/widgets.h"

class UnitObject;

// One unit's picture on the grid with its bars: armour, health, mana, the weapon's
// cooldown and, for those that walk, the stun. Everything is read from the unit.
struct UnitFigureView {
    engine::Widget* root = nullptr;
    engine::Panel* bg = nullptr;
    engine::Panel* selectPointer = nullptr;
    engine::Image* unitImage = nullptr;
    engine::Image* armorSlider = nullptr;
    engine::Image* heathSlider = nullptr;
    engine::Image* manaSlider = nullptr;
    engine::Image* attackSlider = nullptr;
    engine::Image* stunSlider = nullptr;
    engine::Image* effectObject = nullptr;
    engine::Image* stunEffect = nullptr;
    float px = 0;
    int gateAnims = 0;

    void Build(engine::Widget& parent, const UnitObject& u, float cellPx);
    void Sync(const UnitObject& u, engine::Vec2 canvas, bool selected);
    void Remove();
};
