/*
 * Casts skills in a small battle and checks the hit points, stuns and states they leave behind. A
 * test builds records, places them with Spawn, then either hands a skill straight to UseSkill or
 * lets OnTick decide whether the unit casts. Passive skills travel on the unit's record instead
 * and take effect from the spawn or during later frames. Time passes only through Advance and
 * Frame, so an effect carried by a projectile needs time to arrive before it is checked. Tests
 * that reuse cells clear the battle and run a frame in between.
 */
#include <functional>

#include "battle_fixture.h"

namespace {

// The defaults suit tests that call UseSkill directly. A test that casts through OnTick passes its
// own reach and mana cost, because there they decide whether the cast happens.
ActiveSkillPtr Active(int id, int lvl, ActiveSkill::TargetType t = ActiveSkill::ENEMY, bool melle = false,
                      Skill::ClassType cls = Skill::WARRIOR, int mana = 10) {
    auto s = std::make_shared<ActiveSkill>();
    s->id = id;
    s->lvl = lvl;
    s->sprite = "emoji:✨";
    s->targetType = t;
    s->melle = melle;
    s->classType = cls;
    s->manaCost = mana;
    return s;
}

// The caster's weapon rolls 10, so the expected losses read as multiples of it: cleave takes 1.5 x
// 10 = 15, fireball at level 2 takes 14, and a split arrow takes 10 / 5 = 2.
TEST_F(BattleTest, ActiveSkillEffectsById) {
    struct Case {
        const char* what;
        int id, lvl;
        std::function<void(UnitObject* caster, UnitObject* target)> check;
        // Seconds to run between the cast and the check. At 0 no frame runs, so the effect must
        // already be there when UseSkill returns.
        double advance = 0;
    } cases[] = {
        {"1 cleave: 1.5 x roll at once", 1, 1, [](UnitObject*, UnitObject* t) { EXPECT_EQ(t->curHp, 100 - 15); }},
        {"2 shield raises max armour", 2, 2, [](UnitObject*, UnitObject* t) {
             // Current and maximum armour must rise together: a higher maximum alone would absorb
             // nothing.
             EXPECT_EQ(t->curArmor, 3);
             EXPECT_EQ(t->maxArmor, 3);
         }},
        {"5 heal never passes max", 5, 3, [](UnitObject*, UnitObject* t) { EXPECT_EQ(t->curHp, 100); }},
        {"6 fireball lands pure on arrival", 6, 2, [](UnitObject*, UnitObject* t) { EXPECT_EQ(t->curHp, 100 - 14); }, 2},
        {"7 stun 1.5 s at level 2", 7, 2, [](UnitObject*, UnitObject* t) { EXPECT_NEAR(t->maxStunTime, 1.5f, 0.011f); }},
        {"8 agro", 8, 1, [](UnitObject*, UnitObject* t) {
             EXPECT_EQ(t->priority, 1);
             EXPECT_FLOAT_EQ(t->defence, 0.5f);
         }},
        {"11 ice bolt stuns then hurts", 11, 1, [](UnitObject*, UnitObject* t) { EXPECT_EQ(t->curHp, 94); }, 2},
        {"14 invulnerable", 14, 1, [](UnitObject*, UnitObject* t) { EXPECT_TRUE(t->haveInvulnerability); }},
        {"14 invulnerability ends on the caster after L + 1 s", 14, 1,
         [](UnitObject*, UnitObject* t) { EXPECT_FALSE(t->haveInvulnerability); }, 2.2},
        {"15 toxic arrow poisons on arrival", 15, 1, [](UnitObject*, UnitObject* t) { EXPECT_TRUE(t->haveToxic); }, 0.8},
        {"3 fire shot: pure share of one roll plus the kinds of another", 3, 1,
         [](UnitObject*, UnitObject* t) { EXPECT_EQ(t->curHp, 100 - 13); }, 1},
        {"4 double shot: half a roll to the first enemies", 4, 1, [](UnitObject*, UnitObject* t) { EXPECT_EQ(t->curHp, 95); }, 1},
        {"9 split arrows: a fifth of a roll each", 9, 1, [](UnitObject*, UnitObject* t) { EXPECT_EQ(t->curHp, 98); }, 1},
        {"10 heavy shot stuns and hurts", 10, 1, [](UnitObject*, UnitObject* t) {
             // maxStunTime is the length of the stun, not what is left of it, so it still reads
             // 0.3 after 0.2 s have passed.
             EXPECT_EQ(t->curHp, 95);
             EXPECT_NEAR(t->maxStunTime, 0.3f, 0.011f);
         }, 0.2},
        {"12 bless every ally", 12, 1, [](UnitObject* c, UnitObject*) { EXPECT_TRUE(c->inBless); }},
        {"13 splash strikes the neighbours at once", 13, 1, [](UnitObject*, UnitObject* t) { EXPECT_EQ(t->curHp, 90); }},
        {"16 rooting arrows", 16, 1, [](UnitObject*, UnitObject* t) { EXPECT_NEAR(t->maxStunTime, 0.6f, 0.011f); }, 0.3},
        {"17 energy boost never passes max", 17, 1, [](UnitObject* c, UnitObject*) { EXPECT_EQ(c->curHp, 100); }},
        {"99 has no effect", 99, 1, [](UnitObject*, UnitObject* t) { EXPECT_EQ(t->curHp, 100); }},
    };
    for (auto& c : cases) {
        UnitObject* caster = Spawn(Record(true, {10, 0, 0, 0}, true), Cell(3, 3));
        UnitObject* target = Spawn(Record(false, {}, true, 100), Cell(3, 4));
        // Starting 5 below the maximum leaves room to see the heal work and to see it stop at 100.
        if (c.id == 5) target->curHp = 95;
        auto skill = Active(c.id, c.lvl);
        // Self-ending effects (agro, invulnerability) act on the caster: cast them on itself.
        UnitObject* on = (c.id == 14) ? caster : target;
        // The skill acts on whichever unit is passed, whatever its side: the heal here lands on an
        // enemy of the caster.
        skills->UseSkill(on, caster, *skill);
        if (c.advance > 0) Advance(c.advance);
        c.check(caster, on);
        // The next row spawns in the same two cells, so this row's units have to be gone first.
        core->ClearBattle(true);
        Frame();
    }
}

// A skill's projectile needs only its target; the ordinary ranged shots a skill sends need
// their shooter too.
TEST_F(BattleTest, SkillProjectilesLandAfterTheirCasterFalls) {
    // The expected values are those of a level 1 cast with a roll of 10. Double shot takes 5 hit
    // points while its caster lives, but leaves 100 here because its shots are lost with the
    // shooter.
    struct Case {
        const char* what;
        int id;
        int hpLeft;
        float stun;
    } cases[] = {
        {"3 fire shot", 3, 100 - 13, 0},      {"6 fireball", 6, 100 - 10, 0},
        {"10 heavy shot", 10, 100 - 5, 0.3f}, {"11 ice bolt", 11, 100 - 6, 0.5f},
        {"4 double shot (ordinary shots)", 4, 100, 0},
    };
    for (auto& c : cases) {
        // Nine cells lie between the two, so that the projectile is still under way when the
        // caster is destroyed.
        UnitObject* caster = Spawn(Record(true, {10, 0, 0, 0}, false), Cell(3, 0));
        UnitObject* target = Spawn(Record(false, {}, true, 100), Cell(3, 9));
        skills->UseSkill(target, caster, *Active(c.id, 1));
        Advance(0.2);  // in flight
        caster->Destroy();
        Advance(2);
        EXPECT_EQ(target->curHp, c.hpLeft) << c.what;
        // Comparing the stun's length rather than the time left lets this be read long after the
        // stun itself is over.
        EXPECT_FLOAT_EQ(target->maxStunTime, c.stun) << c.what;
        core->ClearBattle(true);
        Frame();
    }
}

// The same cast on the same unit is tried twice; only the number of enemies on the field differs.
// The check at 1.7 s sets an upper limit for the control at level 1, not its exact length.
TEST_F(BattleTest, MindControlNeedsTwoEnemiesAndWearsOff) {
    UnitObject* caster = Spawn(Record(true, {}, false), Cell(0, 0));
    UnitObject* e1 = Spawn(Record(false, {}, true), Cell(4, 8));
    auto skill = Active(18, 1, ActiveSkill::ENEMY, false, Skill::SUPPORT);
    skills->UseSkill(e1, caster, *skill);
    EXPECT_FALSE(e1->isAlly);  // one enemy: nothing
    Spawn(Record(false, {}, true), Cell(5, 8));
    skills->UseSkill(e1, caster, *skill);
    EXPECT_TRUE(e1->isAlly);
    Advance(1.7);
    EXPECT_FALSE(e1->isAlly);
}

TEST_F(BattleTest, CastingEmptiesManaAndWaitsForATarget) {
    Unit rec = Record(true, {10, 0, 0, 0}, true);
    // A melee skill costing 20: with 35 mana the unit can afford it, so only the missing target
    // holds the cast back.
    rec.activeSkill = Active(1, 1, ActiveSkill::ENEMY, true, Skill::WARRIOR, 20);
    UnitObject* u = Spawn(rec, Cell(0, 0));
    Spawn(Record(false, {}, true, 100), Cell(0, 8));
    u->curMana = 35;
    // A pending move cooldown keeps the unit from walking towards the distant enemy during the
    // first tick, which would change who is in reach.
    u->moveCd = 5;
    // No frame runs before OnTick is called by hand, so the cell states are brought up to date
    // here.
    core->UpdateCellStates(true);
    u->OnTick();
    EXPECT_EQ(u->curMana, 35);  // full, but nobody within reach of a melee skill
    // A diagonal neighbour counts as within melee reach. The cleave then takes 1.5 x 10 = 15 of
    // its 100 hit points.
    UnitObject* near = Spawn(Record(false, {}, true, 100), Cell(1, 1));
    u->OnTick();
    EXPECT_EQ(u->curMana, 0);  // the surplus is lost too
    EXPECT_EQ(near->curHp, 85);
    EXPECT_NEAR(u->weaponCd, u->attackSpeed, 0.011f);  // the reload has begun
}

// No frame runs between Spawn and the check, so these passives must be applied while spawning.
// Move and attack speed are seconds per action: a bonus divides them, as in 1.5 / 1.2 = 1.25 s per
// step.
TEST_F(BattleTest, PassivesById) {
    struct Case {
        int id, lvl;
        std::function<void(UnitObject*)> check;
    } cases[] = {
        {101, 1, [](UnitObject* u) { EXPECT_FLOAT_EQ(u->moveSpeed, 1.5f / 1.2f); }},
        {102, 2, [](UnitObject* u) { EXPECT_FLOAT_EQ(u->critChance, 0.15f); }},
        {104, 1, [](UnitObject* u) { EXPECT_FLOAT_EQ(u->attackSpeed, 1.0f / 1.15f); }},
        {106, 5, [](UnitObject* u) {
             EXPECT_TRUE(u->haveEnergyShiled);
             EXPECT_EQ(u->energyShiledMax, 0);  // every hit is reflected
         }},
        {108, 3, [](UnitObject* u) { EXPECT_FLOAT_EQ(u->acrobatic, 1.15f); }},
    };
    for (auto& c : cases) {
        Unit rec = Record(true, {}, true);
        auto p = std::make_shared<PassiveSkil>();
        p->id = c.id;
        p->lvl = c.lvl;
        p->sprite = "emoji:✨";
        rec.passiveSkill = p;
        // The rows share one battle without clearing it. The remainders 5, 6, 0, 2 and 4 give each
        // unit a cell of its own.
        UnitObject* u = Spawn(rec, Cell(c.id % 8, 0));
        c.check(u);
    }
}

// Seen in the sandbox: 56/55 after a regeneration step.
TEST_F(BattleTest, RegenerationAndRaisingStopAtMaximumHealth) {
    auto passive = [](int id, int lvl) {
        auto p = std::make_shared<PassiveSkil>();
        p->id = id;
        p->lvl = lvl;
        p->sprite = "emoji:✨";
        return p;
    };
    Unit regen = Record(true, {}, true, 55);
    regen.passiveSkill = passive(107, 1);  // 3 hit points every 3 s
    UnitObject* u = Spawn(regen, Cell(0, 0));
    // One step would give 53 + 3 = 56, so the first wait tests the cap on the way up and the
    // second tests it from full health.
    u->curHp = 53;
    Advance(3.1);
    EXPECT_EQ(u->curHp, 55);
    Advance(3.1);
    EXPECT_EQ(u->curHp, 55);

    Unit granter = Record(true, {}, true, 100);
    granter.passiveSkill = passive(109, 5);  // raises with 110 % of the maximum
    Spawn(granter, Cell(2, 0));
    UnitObject* ally = Spawn(Record(true, {}, true, 50), Cell(3, 0));
    // Death is handled during the frame, so the ally can be raised in the same frame that finds it
    // at 0. 110 % of 50 would be 55, which the maximum cuts to 50.
    ally->curHp = 0;
    Frame();
    EXPECT_FALSE(ally->isDestroyed);
    EXPECT_EQ(ally->curHp, 50);
}

TEST_F(BattleTest, FullReadinessRaisesAnAllyButNotItsOwner) {
    Unit rec = Record(true, {}, true, 100);
    auto p = std::make_shared<PassiveSkil>();
    p->id = 109;
    p->lvl = 1;
    p->sprite = "emoji:👼";
    rec.passiveSkill = p;
    UnitObject* granter = Spawn(rec, Cell(0, 0));
    UnitObject* ally = Spawn(Record(true, {}, true, 50), Cell(1, 0));
    // Spawning the granter is enough to register its entry; nobody has fallen yet.
    ASSERT_EQ(skills->ressurectionList.size(), 1u);

    granter->curHp = 0;  // its owner falls first: it stays dead, the entry is kept
    Frame();
    EXPECT_TRUE(granter->isDestroyed);
    EXPECT_EQ(skills->ressurectionList.size(), 1u);
    ally->curHp = 0;
    Frame();
    EXPECT_TRUE(ally->isDestroyed);  // the granter is gone: no resurrection

    core->ClearBattle(true);
    Frame();
    granter = Spawn(rec, Cell(0, 0));
    ally = Spawn(Record(true, {}, true, 50), Cell(1, 0));
    // The raise sets health rather than adding to it: from -4 the ally gets 15, not 11. The
    // granter then pays 7, the whole part of 7.5.
    ally->curHp = -4;
    Frame();
    EXPECT_FALSE(ally->isDestroyed);
    EXPECT_EQ(ally->curHp, 15);       // 30 % of 50
    EXPECT_EQ(granter->curHp, 93);    // pays 15 / 2 as pure damage
    // A raise uses up the entry, so one granter's entry does not serve a second fallen ally.
    EXPECT_TRUE(skills->ressurectionList.empty());
}

}  // namespace
