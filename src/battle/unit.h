#pragma once
#include <memory>
#include <string>

#include "characters/skill.h"
#include "items/item.h"

// Bonuses of a fighter record; the character equipment fills them for the three characters.
struct StatsBonus {
    float asRangeBonus = 1;
    float asMeeleBonus = 1;
    float dmgBonus = 1;
    float msBonus = 1;
    int heatlhBonus = 0;
    int armorBonus = 0;

    void Clear() { *this = StatsBonus(); }
    float GetAsBonus(bool meele) const { return meele ? asMeeleBonus : asRangeBonus; }
    float GetAs(const Weapon& weapon) const { return weapon.attackSpeed / GetAsBonus(weapon.melee); }
    Weapon::Damage GetDamage(const Weapon& weapon) const {
        Weapon::Damage d = weapon.damage;
        d.Multiply(dmgBonus);
        return d;
    }
};

// The authored or catalogue record of a fighter: a character (100..102) or an enemy (0..59).
class Unit {
public:
    std::string name;
    int health = 0;
    int ind = 0;
    int powerCost = 0;
    int exp = 0;
    float moveSpeed = 1;
    WeaponPtr weapon;
    ArmorPtr armor;
    std::string sprite;
    ActiveSkillPtr activeSkill;
    PassiveSkillPtr passiveSkill;
    bool ally = false;
    std::shared_ptr<StatsBonus> statsBonus = std::make_shared<StatsBonus>();
};

using UnitPtr = std::shared_ptr<Unit>;
