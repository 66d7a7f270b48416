#include "battle/battle_setup.h"

#include "battle/battle_effects.h"
#include "battle/core_battle_manager.h"
#include "battle/skill_behaviour.h"
#include "battle/units_manager.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/scene.h"
#include "ui/localization_manager.h"

CoreBattleManager* AddBattleObjects(engine::Scene& s) {
    s.Add<LocalizationManager>();
    s.Add<WeaponItemsManager>();
    s.Add<ArmorItemManager>();
    s.Add<UnitsManager>();
    s.Add<SkillBehaviour>();
    s.Add<BattleEffects>();
    return s.Add<CoreBattleManager>();
}
