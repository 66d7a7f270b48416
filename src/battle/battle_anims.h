#pragma once
#include "battle/point.h"
#include "battle/unit_ref.h"
#include "items/item.h"
#include "platform/routine.h"

// The attack and move animations. They run as routines of the battle engine, so the end
// of a wave cancels them together with any damage they have not dealt yet.
class BattleAnims {
public:
    static constexpr float kProjectileSpeed = 10;

    // Hit mark on the target for 0.5 s (no damage).
    static engine::Routine AttckUnitAnim(UnitRef target);
    // Spear, dagger: the weapon's picture thrusts at 5 u/s, lands on reaching the target, returns at 3 u/s.
    static engine::Routine MeleeAttckUnitAnim(UnitRef attacker, UnitRef target, Weapon::Damage damage, bool crit);
    // SWORD (AXE and MACE mirrored): the swing lands 0.1 s after the start.
    static engine::Routine SwordAttckUnitAnim(UnitRef attacker, UnitRef target, Weapon::Damage damage, bool crit,
                                              bool mirrored);
    // CLAWS: a slash, 0.1 s.
    static engine::Routine SlashAttckUnitAnim(UnitRef attacker, UnitRef target, Weapon::Damage damage, bool crit);
    // MECH_WEAPON: a mechanical hit, 0.1 s.
    static engine::Routine MechAttckUnitAnim(UnitRef attacker, UnitRef target, Weapon::Damage damage, bool crit);
    // Every ranged weapon: a projectile at 10 u/s; lands on arrival when both units still exist.
    static engine::Routine RangeAttckUnitAnim(UnitRef attacker, UnitRef target, Weapon::Damage damage, bool crit);
    // A step: 0.8 s along a smooth step towards the cell.
    static engine::Routine MoveUnitAnim(UnitRef unit, engine::Vec2 targetWorld);
    static engine::Routine HealUnitAnim(UnitRef target);

    // The projectile picture of a ranged weapon.
    static std::string ProjectileSprite(const Weapon& weapon);
};
