#include "battle/battle_setup.h"

#include <algorithm>

#include "battle/battle_effects.h"
#include "battle/core_battle_manager.h"
#include "battle/skill_behaviour.h"
#include "battle/unit.h"
#include "battle/units_manager.h"
#include "characters/skill_manager.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "ui/localization_manager.h"

namespace {
// A copy of the chosen skill `id` of the catalogue (none for 0 or an unknown id). A chosen
// skill is one the colony has bought, so it fights at least at level 1.
template <typename T>
std::shared_ptr<T> ChosenSkill(const std::vector<std::shared_ptr<T>>& catalogue, int id, int charInd) {
    if (id == 0) return nullptr;
    for (const auto& s : catalogue)
        if (s && s->id == id) {
            auto copy = std::make_shared<T>(*s);
            copy->lvl = std::max(1, copy->lvl);
            return copy;
        }
    engine::Log::Error("Battle: character " + std::to_string(charInd) + " chose the unknown skill " +
                       std::to_string(id) + "; it fights without it");
    return nullptr;
}
}  // namespace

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

void GiveChosenSkills(Unit& rec, const CharacterStatsData& stats, const SkillCatalogue& skills, int c) {
    // The colony's skill manager outlasts the change of screen and knows the levels bought;
    // without it (a battle opened on its own) the catalogue's records stand in.
    if (auto* chosen = SkillManager::Instance()) {
        rec.activeSkill = chosen->ActiveCopy(stats.ActiveSkillId());
        rec.passiveSkill = chosen->PassiveCopy(stats.PassiveSkillId());
    } else {
        rec.activeSkill = ChosenSkill(skills.activeSkills, stats.ActiveSkillId(), c);
        rec.passiveSkill = ChosenSkill(skills.passiveSkills, stats.PassiveSkillId(), c);
    }
}
