// The practice battle fights with what the colony wears; the starter kit fills only what the
// colony left empty, slot by slot.
#include <gtest/gtest.h>

#include "app/screens.h"
#include "battle/sandbox_battle_manager.h"
#include "battle/units_manager.h"
#include "items/armor_item_manager.h"
#include "items/colony_equipment.h"
#include "items/weapon_items_manager.h"
#include "platform/engine_fixture.h"

namespace {

class SandboxKitTest : public EngineTest {
protected:
    void OpenPracticeBattle() {
        engine->LoadScene("TestBattleScene");
        Advance(1.5);
        ASSERT_TRUE(SandboxBattleManager::Instance() && SandboxBattleManager::Instance()->Ready());
    }
    // The weapon and armour codes a character's battle record carries.
    static void ExpectCarries(int id, int weaponCode, int armorCode, const std::string& what) {
        SCOPED_TRACE(what + ", character " + std::to_string(id));
        UnitPtr rec = UnitsManager::Instance()->FindUnitById(id);
        ASSERT_TRUE(rec);
        ASSERT_TRUE(rec->weapon);
        ASSERT_TRUE(rec->armor);
        EXPECT_EQ(rec->weapon->itemCode, weaponCode);
        EXPECT_EQ(rec->armor->itemCode, armorCode);
    }
};

TEST_F(SandboxKitTest, ThePracticeBattleFightsWithWhatTheColonyWears) {
    RegisterScreens(*engine, {{"battle-sandbox", "1"}});
    // The catalogues live on the battle screen: open it once to take the colony's things from them.
    OpenPracticeBattle();
    auto* weapons = WeaponItemsManager::Instance();
    auto* armors = ArmorItemManager::Instance();
    ASSERT_TRUE(weapons && armors);
    // Starter kit of characters 100 and 101: weapons 11 and 51, armours 2011 and 2001.
    const int kitWeapon0 = 11, kitArmor0 = 2011, kitWeapon1 = 51, kitArmor1 = 2001;
    const int worn = 33, wornArmor = 2023;  // neither is in the starter kit
    WeaponPtr weapon = weapons->FindWeaponById(worn), bare = weapons->FindWeaponById(ItemCodes::kBareHands);
    ArmorPtr armor = armors->FindToolById(wornArmor), none = armors->FindToolById(ItemCodes::kNoArmor);
    ASSERT_TRUE(weapon && bare && armor && none);

    struct Case {
        const char* what;
        WeaponPtr weapon;
        ArmorPtr armor;
        int weaponCode, armorCode;  // what character 100 fights with
    };
    const Case cases[] = {
        {"weapon and armour worn", weapon, armor, worn, wornArmor},
        {"bare hands", bare, armor, kitWeapon0, wornArmor},
        {"no armour", weapon, none, worn, kitArmor0},
        {"nothing handed over", nullptr, nullptr, kitWeapon0, kitArmor0},
    };
    for (const Case& c : cases) {
        auto& slots = ColonyEquipment::Of(*engine).worn;
        slots = {};
        slots[0].weapon = c.weapon;
        slots[0].armor = c.armor;
        slots[0].set = true;
        OpenPracticeBattle();
        ExpectCarries(100, c.weaponCode, c.armorCode, c.what);
        ExpectCarries(101, kitWeapon1, kitArmor1, c.what);  // the colony left this one unset
    }
}

}  // namespace
