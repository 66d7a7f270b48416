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
        Unit rec = Record(true, {10, 0, 0, 0}, true);
        rec.weapon->waponType = type;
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

TEST_F(BattleTest, TowersShareTheCatalogueWeaponAndGatesOpenForTheirSide) {
    auto wall = WallCreator::InitWall(4, true);
    ASSERT_EQ(wall.size(), 8u);
    auto tower = WeaponItemsManager::Instance()->FindWeaponById(ItemCodes::kTowerWeapon);
    EXPECT_EQ(wall[2]->weapon, tower);
    EXPECT_FLOAT_EQ(tower->damage.slash, 4);
    EXPECT_FLOAT_EQ(tower->attackSpeed, 1.5f);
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
