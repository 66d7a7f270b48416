#pragma once
#include "items/colony_equipment.h"
#include "items/item.h"
#include "platform/signal.h"

// The class part of a character's stats bonus. The characters' skill manager answers it
// (the classes live there); without one a character counts as having no class.
class ICharacterClassRules {
public:
    virtual ~ICharacterClassRules() = default;
    // The class of character `charInd` as the save stores it (0 no class).
    virtual int CharClass(int charInd) const = 0;
    // Adds what character `charInd`'s class gives with `weapon` in hand to a cleared `bonus`.
    virtual void ApplyClassBonus(int charInd, const Weapon* weapon, StatsBonus& bonus) const = 0;
    // A character's class changed (its index, -1 for all three): the worn kit's bonus follows.
    engine::Signal<int> classChanged;
};
