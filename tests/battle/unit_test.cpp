/*
 * Checks how a single unit takes and deals damage, reloads, moves, is stunned, finds targets and
 * dies. Tests place units with Spawn and then either call one step by hand, such as TakeDamage,
 * TakeStun or OnTick, or let frames run and look at the result. The two cooldowns, weaponCd and
 * moveCd, and the stun time are the shared state behind most turn checks: a step or a stun refills
 * the reload, and a stunned unit does not act. Setting a cooldown to 0 before OnTick makes that
 * action due at once.
 */
#include <functional>

#include "battle_fixture.h"

namespace {

// Armour may go below zero, and that marks it as spent. The first hit of 8 takes 5 armour to -3
// and passes the missing 3 on to hit points, 50 to 47. Further hits leave the -3 alone and cost
// their full 8, so the overshoot is not charged twice.
TEST_F(BattleTest, ArmourAbsorbsFirstThenHitPointsTakeTheRest) {
    UnitObject* target = Spawn(Record(false, {}, true, 50, 5), Cell(3, 5));
    UnitObject* attacker = Spawn(Record(true, {0, 0, 8, 0}, true), Cell(3, 4));
    target->TakeDamage({0, 0, 8, 0}, attacker, false);
    EXPECT_EQ(target->curArmor, -3);
    EXPECT_EQ(target->curHp, 47);
    target->TakeDamage({0, 0, 8, 0}, attacker, false);
    EXPECT_EQ(target->curArmor, -3);
    EXPECT_EQ(target->curHp, 39);
}

// Each kind is scaled by 1 minus its defence: 10 x (1 - 0.5) = 5, and 10 x (1 + 0.5) = 15 for a
// negative one. Blessing turns 4 + 3 + 3 into 10 pure, which the 0.9 defences do not touch. The
// loss is a whole number, with 2.5 going to 2.
TEST_F(BattleTest, DamageKindsDefenceRoundingAndAttackerStates) {
    struct Case {
        const char* what;
        Weapon::Damage weapon;
        Armor::Defence def;
        bool bless, toxic;
        int expectedLoss;
    } cases[] = {
        {"defence removes its share", {10, 0, 0, 0}, {0.5f, 0, 0}, false, false, 5},
        {"negative defence adds", {0, 10, 0, 0}, {0, -0.5f, 0}, false, false, 15},
        {"half rounds to even", {2.5f, 0, 0, 0}, {0, 0, 0}, false, false, 2},
        {"pure passes armour kinds", {0, 0, 0, 7}, {0.9f, 0.9f, 0.9f}, false, false, 7},
        {"blessed: the weapon's total as pure", {4, 3, 3, 0}, {0.9f, 0.9f, 0.9f}, true, false, 10},
        {"poisoned deals nothing", {10, 10, 10, 10}, {0, 0, 0}, false, true, 0},
    };
    for (const auto& c : cases) {
        UnitObject* target = Spawn(Record(false, {}, true, 100, 0, c.def), Cell(3, 6));
        UnitObject* attacker = Spawn(Record(true, c.weapon, false), Cell(3, 1));
        attacker->inBless = c.bless;
        attacker->haveToxic = c.toxic;
        // Starts as true to prove that GetDamage writes the flag in both directions and does not
        // merely set it on a critical hit.
        bool crit = true;
        Weapon::Damage d = attacker->GetDamage(target->position, crit);
        EXPECT_FALSE(crit) << c.what;
        target->TakeDamage(d, attacker, crit);
        EXPECT_EQ(100 - target->curHp, c.expectedLoss) << c.what;
        // Later rows use the same cells, so both units are removed and a frame is run before the
        // next spawn.
        target->Destroy();
        attacker->Destroy();
        Frame();
    }
}

TEST_F(BattleTest, EnergyShieldReflectsEveryFourthHitAfterArmourKinds) {
    UnitObject* target = Spawn(Record(false, {}, true, 100, 0, {0.5f, 0, 0}), Cell(3, 5));
    UnitObject* attacker = Spawn(Record(true, {}, true, 100), Cell(3, 4));
    target->haveEnergyShiled = true;
    // The counter is the number of hits let through before a reflection. Three hits of 10 at half
    // defence cost 15 and bring it to 0; the fourth is sent back and refills it to 3.
    target->energyShiledCur = target->energyShiledMax = 3;
    for (int hit = 1; hit <= 3; ++hit) target->TakeDamage({10, 0, 0, 0}, attacker, false);
    EXPECT_EQ(target->curHp, 85);
    EXPECT_EQ(target->energyShiledCur, 0);
    target->TakeDamage({10, 0, 0, 0}, attacker, false);
    EXPECT_EQ(target->curHp, 85);      // the fourth is reflected
    // The target's defence is applied before the reflection, so the attacker receives 5 and not
    // the 10 it dealt.
    EXPECT_EQ(attacker->curHp, 95);    // 10 x (1 - 0.5)
    EXPECT_EQ(target->energyShiledCur, 3);
}

TEST_F(BattleTest, ASecondShorterStunKeepsTheLongerOneAndStopsTurns) {
    UnitObject* u = Spawn(Record(true, {5, 0, 0, 0}, true), Cell(0, 0));
    Spawn(Record(false, {}, true), Cell(0, 9));
    u->TakeStun(1.0f);
    u->TakeStun(0.3f);
    EXPECT_FLOAT_EQ(u->maxStunTime, 1.0f);
    // A stun also refills the reload, so the unit cannot strike the moment it wakes.
    EXPECT_FLOAT_EQ(u->weaponCd, u->attackSpeed);
    Point before = u->position;
    // With the move due and an enemy to walk to, only the stun can keep the unit in place.
    u->moveCd = 0;
    u->OnTick();
    EXPECT_TRUE(u->position == before);
    // Half a second is past the shorter stun but within the longer one, so time left here shows
    // that 0.3 did not replace 1.0.
    Advance(0.5);
    EXPECT_GT(u->stunTime, 0);
    Advance(2.0);
    EXPECT_EQ(u->stunTime, 0);
}

// Runs frames of `step` seconds until `done` holds; the seconds that passed.
double SecondsUntil(engine::Engine& e, double step, const std::function<bool()>& done) {
    // The condition is tested before each frame, so one that already holds gives 0. The frame
    // limit ends a wait whose condition never comes true; the caller then sees a very long time
    // instead of a hang.
    double start = e.Time().unscaledTime;
    for (int i = 0; i < 100000 && !done(); ++i) e.RunFrame(step);
    return e.Time().unscaledTime - start;
}

// Each row starts a reload or a stun and measures how long it lasts in engine time. The rates
// include steps that are no round number of hundredths, such as 1 / 30 s, where a timer that
// rounds its steps would drift.
TEST_F(BattleTest, ReloadAndStunLastTheirSecondsAtAnyFrameRate) {
    // Skill 7 stuns for half a second per level plus another half: level 1 gives 1.0 s and level 3
    // gives 2.0 s.
    auto stunSkill = [](int lvl) {
        ActiveSkill s;
        s.id = 7;
        s.lvl = lvl;
        return s;
    };
    for (double fps : {30.0, 60.0, 100.0}) {
        const double step = 1 / fps;
        struct Case {
            const char* what;
            double seconds;
            std::function<void(UnitObject& u, UnitObject& enemy)> start;
            std::function<bool(UnitObject& u)> done;
            int frames = 1;  // it ends within this many frames after its time
        } cases[] = {
            {"reload after an attack (attack speed 1.0)", 1.0,
             [](UnitObject& u, UnitObject& enemy) { u.CheckUnitToAttack({&enemy}); },
             [](UnitObject& u) { return u.weaponCd == 0 && !u.inWeaponCd; }},
            {"reload after an attack (attack speed 1.8)", 1.8,
             [](UnitObject& u, UnitObject& enemy) {
                 // Set before the attack, because the reload takes its length from attackSpeed
                 // when it begins.
                 u.attackSpeed = 1.8f;
                 u.CheckUnitToAttack({&enemy});
             },
             [](UnitObject& u) { return u.weaponCd == 0 && !u.inWeaponCd; }},
            {"stun skill at level 1", 1.0,
             [&](UnitObject& u, UnitObject& enemy) { skills->UseSkill(&u, &enemy, stunSkill(1)); },
             [](UnitObject& u) { return u.stunTime == 0; }},
            {"stun skill at level 3", 2.0,
             [&](UnitObject& u, UnitObject& enemy) { skills->UseSkill(&u, &enemy, stunSkill(3)); },
             [](UnitObject& u) { return u.stunTime == 0; }},
            // Stunned half-way through a reload: the stun refills it and it stands still meanwhile,
            // so it ends 1.0 s after the stun (the frame in which the stun ends may count as stunned).
            {"reload stunned half-way for 1.0 s", 2.0,
             [&](UnitObject& u, UnitObject& enemy) {
                 u.CheckUnitToAttack({&enemy});
                 // Half of the reload is spent before the measurement begins. What is measured is
                 // the stun of 1.0 s and then a whole new reload of 1.0 s, together 2.0.
                 SecondsUntil(*engine, step, [&] { return u.weaponCd <= 0.5f; });
                 u.TakeStun(1.0f);
             },
             [](UnitObject& u) { return u.weaponCd == 0 && !u.inWeaponCd; }, 2},
        };
        for (auto& c : cases) {
            // With 1000 hit points and a weapon of 1, neither unit dies before its timing is over.
            UnitObject* u = Spawn(Record(true, {1, 0, 0, 0}, false, 1000), Cell(0, 0));
            UnitObject* enemy = Spawn(Record(false, {}, true, 1000), Cell(0, 9));
            c.start(*u, *enemy);
            // Read after the row's start function, which may itself run frames that must not
            // count.
            double start = engine->Time().unscaledTime;
            SecondsUntil(*engine, step, [&] { return c.done(*u); });
            double took = engine->Time().unscaledTime - start;
            // It ends on the first frame at or after its time.
            EXPECT_GE(took, c.seconds - 1e-6) << c.what << " at " << fps << " fps";
            // At 30 fps a reload of 1.0 s must end from 1.0 to just under 1.0333 s. The small
            // margin only absorbs floating-point error in the summed time.
            EXPECT_LT(took, c.seconds + c.frames * step + 1e-6) << c.what << " at " << fps << " fps";
            for (UnitObject* x : {u, enemy}) {
                x->Destroy();
            }
            Frame();
        }
    }
}

TEST_F(BattleTest, SteppingRestartsTheReloadAndAReloadWithoutTargetFinishesAtOnce) {
    UnitObject* u = Spawn(Record(true, {5, 0, 0, 0}, true, 100, 0, {}, 1.2f), Cell(0, 0));
    UnitObject* enemy = Spawn(Record(false, {}, true), Cell(0, 5));
    // Both actions are due, but the enemy is five cells away and out of melee reach, so the unit
    // steps instead of striking. That step sets the reload back to the full 1.2 s.
    u->weaponCd = 0;
    u->moveCd = 0;
    core->UpdateCellStates(true);
    u->OnTick();
    EXPECT_TRUE(u->position == Point(0, 1));  // stepped towards the enemy
    EXPECT_FLOAT_EQ(u->weaponCd, 1.2f);
    EXPECT_FLOAT_EQ(u->moveCd, u->moveSpeed);

    // In reload with the enemy in reach, then the enemy goes away: 0.01 s is left.
    UnitObject* ranged = Spawn(Record(true, {1, 0, 0, 0}, false), Cell(7, 0));
    ranged->OnTick();  // starts the cooldown: the enemy is in range
    EXPECT_TRUE(ranged->inWeaponCd);
    // This was the only enemy, and no frame runs before the next tick, so the shortened reload
    // comes from that tick and not from time passing.
    enemy->Destroy();
    ranged->OnTick();
    EXPECT_FLOAT_EQ(ranged->weaponCd, 0.01f);
}

TEST_F(BattleTest, RangeAndReach) {
    UnitObject* melee = Spawn(Record(true, {1, 0, 0, 0}, true), Cell(2, 2));
    UnitObject* ranged = Spawn(Record(true, {1, 0, 0, 0}, false), Cell(6, 0));
    UnitObject* near = Spawn(Record(false, {}, true), Cell(3, 3));
    UnitObject* far = Spawn(Record(false, {}, true), Cell(2, 9));
    // Melee reach takes in the diagonal neighbour but not the enemy seven rows away, while the
    // ranged unit reaches both.
    auto meleeReach = melee->GetUnitsInRange();
    ASSERT_EQ(meleeReach.size(), 1u);
    EXPECT_EQ(meleeReach[0], near);
    EXPECT_EQ(ranged->GetUnitsInRange().size(), 2u);
    // The farther unit is listed first, so simply returning the first entry would fail.
    EXPECT_EQ(melee->GetClosestUnit({far, near}), near);
    // Allies are not limited by reach: the other one stands four columns away from this melee
    // unit.
    EXPECT_EQ(melee->GetAllyUnitsInRange().size(), 2u);  // itself included
}

TEST_F(BattleTest, ADeadUnitKeepsItsCellForAFifthOfASecond) {
    UnitObject* attacker = Spawn(Record(true, {1, 0, 0, 0}, false), Cell(0, 0));
    UnitObject* victim = Spawn(Record(false, {}, true, 10), Cell(4, 6));
    victim->exp = 30;
    victim->curHp = 0;
    // Death is noticed during the frame, not when health is set. The experience and the list of
    // the killed are settled in that same frame, before the cell is released.
    Frame();
    EXPECT_TRUE(victim->isDestroyed);
    EXPECT_EQ(core->expGained, 30);
    ASSERT_EQ(manager->killed.size(), 1u);
    EXPECT_EQ(attacker->GetAllEnemyUnits().size(), 1u);  // still a target
    EXPECT_EQ(core->GetEnemyCount(), 0);                 // but out of the unit list
    Advance(0.25);
    EXPECT_TRUE(attacker->GetAllEnemyUnits().empty());
    EXPECT_FALSE(core->CellAt(Cell(4, 6))->unit);  // the cell is free without clearing
}

TEST_F(BattleTest, CritsAccuracyAndPassives) {
    UnitObject* u = Spawn(Record(true, {10, 0, 0, 0}, false), Cell(0, 0));
    Spawn(Record(false, {}, true), Cell(0, 2));
    // Accuracy makes damage depend on distance: at 0.1 a roll of 10 becomes 9.5 on the next cell
    // and 11.5 three cells away.
    u->accuracy = 0.1f;
    bool crit = false;
    struct Case {
        Point p;
        float factor;
    } cases[] = {{{0, 1}, 0.95f}, {{1, 1}, 1.0f}, {{0, 2}, 1.1f}, {{1, 2}, 1.1f}, {{0, 3}, 1.15f}};
    for (auto& c : cases) EXPECT_NEAR(u->GetDamage(c.p, crit).slash, 10 * c.factor, 1e-4) << c.p.x << "," << c.p.y;
    // Without accuracy the distance factor drops out, so the critical hit is exactly 2 x 10. A
    // chance of 1 takes the luck out of it.
    u->accuracy = 0;
    u->critChance = 1;
    EXPECT_FLOAT_EQ(u->GetDamage({0, 1}, crit).slash, 20);
    EXPECT_TRUE(crit);
}

}  // namespace
