#pragma once
#include "items/item.h"

// A fighter's battle bonuses: what a character's class and the colony give (the character
// equipment fills it for the three characters), copied into the battle record.
struct StatsBonus {
    float asRangeBonus = 1;
    float asMeeleBonus = 1;
    float dmgBonus = 1;
    float msBonus = 1;
    int heatlhBonus = 0;
    int armorBonus = 0;

    void Clear() { *this = StatsBonus(); }
    bool operator==(const StatsBonus&) const = default;
    float GetAsBonus(bool meele) const { return meele ? asMeeleBonus : asRangeBonus; }
    // The attack interval with `weapon`: its seconds between attacks over the factor of its kind.
    float GetAs(const Weapon& weapon) const { return weapon.attackSpeed / GetAsBonus(weapon.melee); }
    Weapon::Damage GetDamage(const Weapon& weapon) const {
        Weapon::Damage d = weapon.damage;
        d.Multiply(dmgBonus);
        return d;
    }
};
