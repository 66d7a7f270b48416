#pragma once
#include <memory>
#include <string>

#include "characters/skill.h"
#include "items/item.h"
#include "items/stats_bonus.h"

// The authored or catalogue record of a fighter: a character (100..102) or an enemy (0..59).
class Unit {
public:
    std::string name;
    int health = 0;
    int ind = 0;
    int powerCost = 0;
    int exp = 0;
    float moveSpeed = 1;
    HeldWeapon weapon;
    HeldArmor armor;
    std::string sprite;
    ActiveSkillPtr activeSkill;
    PassiveSkillPtr passiveSkill;
    bool ally = false;
    std::shared_ptr<StatsBonus> statsBonus = std::make_shared<StatsBonus>();
};

using UnitPtr = std::shared_ptr<Unit>;
