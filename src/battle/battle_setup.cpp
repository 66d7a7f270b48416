#include "battle/battle_setup.h"

#include "battle/battle_effects.h"
#include "battle/core_battle_manager.h"
#include "battle/skill_behaviour.h"
#include "battle/unit.h"
#include "battle/units_manager.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/scene.h"
#include "ui/localization_manager.h"

void WearColonyKit(Unit& rec, const ColonyEquipment::Worn& worn) {
    rec.weapon = worn.weapon && worn.weapon->itemCode != ItemCodes::kBareHands ? worn.weapon : nullptr;
    rec.armor = worn.armor && worn.armor->itemCode != ItemCodes::kNoArmor ? worn.armor : nullptr;
    if (!rec.statsBonus) rec.statsBonus = std::make_shared<StatsBonus>();
    *rec.statsBonus = worn.bonus;
}

CoreBattleManager* AddBattleObjects(engine::Scene& s) {
    s.Add<LocalizationManager>();
    s.Add<WeaponItemsManager>();
    s.Add<ArmorItemManager>();
    s.Add<UnitsManager>();
    s.Add<SkillBehaviour>();
    s.Add<BattleEffects>();
    return s.Add<CoreBattleManager>();
}
