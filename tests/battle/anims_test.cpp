#include "battle/battle_anims.h"
#include "battle/wall_creator.h"
#include "battle_fixture.h"

namespace {

TEST_F(BattleTest, AProjectileLandsOnArrivalAndOnlyOnALivingTarget) {
    UnitObject* archer = Spawn(Record(true, {10, 0, 0, 0}, false), Cell(0, 0));
    UnitObject* far = Spawn(Record(false, {}, true, 100), Cell(0, 9));
    UnitsActions::Attack(far, true, archer);
    EXPECT_EQ(far->curHp, 100);
    Advance(0.5);  // 9 units at 10 u/s: not there yet
    EXPECT_EQ(far->curHp, 100);
    Advance(0.6);
    EXPECT_EQ(far->curHp, 90);

    UnitObject* doomed = Spawn(Record(false, {}, true, 100), Cell(3, 9));
    UnitsActions::Attack(doomed, true, archer);
    doomed->Destroy();  // gone before the arrow arrives
    Advance(1.5);
    EXPECT_EQ(far->curHp, 90);
}

TEST_F(BattleTest, SwingsLandAfterATenthAndTheWaveEndCancelsAThrust) {
    for (Weapon::WeaponType type : {Weapon::SWORD, Weapon::AXE, Weapon::CLAWS, Weapon::MECH_WEAPON}) {
        Unit rec = Record(true, {10, 0, 0, 0}, true, 100, 0, {}, 1.0f, type);
        UnitObject* a = Spawn(rec, Cell(2, 2));
        UnitObject* t = Spawn(Record(false, {}, true, 100), Cell(2, 3));
        UnitsActions::Attack(t, true, a);
        Frame();
        EXPECT_EQ(t->curHp, 100) << type;  // not at once
        Advance(0.2);
        EXPECT_EQ(t->curHp, 90) << type;
        core->ClearBattle(true);
        Frame();
    }
    // A spear thrust still on its way does no damage once the wave has ended.
    UnitObject* a = Spawn(Record(true, {10, 0, 0, 0}, true), Cell(2, 2));
    UnitObject* t = Spawn(Record(false, {}, true, 100), Cell(3, 3));
    Spawn(Record(false, {}, true, 100), Cell(7, 9));
    UnitsActions::Attack(t, true, a);
    core->unitsList.clear();
    core->unitsList.push_back(t);
    core->RunTick();  // no character in the list: the wave ends and its animations stop
    ASSERT_TRUE(core->isEnded);
    Advance(1);
    EXPECT_EQ(t->curHp, 100);
}

// A tower fights with a weapon of its own level; the catalogue's tower weapon stays as it
// was built, so a wall of another level (the enemy's) does not restat this one.
TEST_F(BattleTest, TowersHoldTheirOwnWeaponAndGatesOpenForTheirSide) {
    auto tower = WeaponItemsManager::Instance()->FindWeaponById(ItemCodes::kTowerWeapon);
    ASSERT_TRUE(tower);
    const Weapon::Damage built = tower->damage;
    auto wall = WallCreator::InitWall(4, true);
    auto enemyWall = WallCreator::InitWall(9, false);
    ASSERT_EQ(wall.size(), 8u);
    ASSERT_EQ(enemyWall.size(), 8u);
    for (auto& [piece, lvl] : {std::pair{wall[2], 4.f}, {wall[5], 4.f}, {enemyWall[2], 9.f}}) {
        EXPECT_EQ(piece->weapon.Code(), ItemCodes::kTowerWeapon);
        EXPECT_FALSE(piece->weapon == tower);
        EXPECT_FLOAT_EQ(piece->weapon->damage.slash, lvl);
        EXPECT_FLOAT_EQ(piece->weapon->damage.smash, lvl);
        EXPECT_FLOAT_EQ(piece->weapon->damage.pure, 0);
        EXPECT_FLOAT_EQ(piece->weapon->attackSpeed, 1.5f);
    }
    EXPECT_FLOAT_EQ(tower->damage.slash, built.slash);
    EXPECT_FLOAT_EQ(tower->damage.piersing, built.piersing);
    EXPECT_FLOAT_EQ(tower->damage.smash, built.smash);
    EXPECT_EQ(wall[0]->armor->itemCode, ItemCodes::kWallArmor);
    core->ClearBattle(true);
    core->InitBattle({}, false, 4, true);
    UnitObject* gate = core->CellAt(19)->gateUnit.get();
    ASSERT_TRUE(gate);
    EXPECT_FALSE(gate->IsOpened());
    core->UpdateCellStates(true);
    core->CheckPathForGate({3, 1}, {3, 2});
    EXPECT_TRUE(gate->IsOpened());
    core->UpdateCellStates(true);
    core->CheckPathForGate({3, 2}, {3, 3});
    EXPECT_FALSE(gate->IsOpened());
}

}  // namespace
