#pragma once

#include "characters/character_stats_data.h"
#include "characters/skill.h"
#include "items/colony_equipment.h"

namespace engine {
class Scene;
}
class CoreBattleManager;
class Unit;

// Puts on a screen what every battle needs, in the order they must wake: the texts,
// the weapon and armour catalogues, the enemy catalogue, the skills, the short-lived
// pictures and the battle engine. The screen adds its own battle manager after it.
CoreBattleManager* AddBattleObjects(engine::Scene& scene);

// A character's record (100..102) takes what the colony has it wear: weapon and armour (none
// for bare hands and no armour) and the bonus its class and equipment give.
void WearColonyKit(Unit& record, const ColonyEquipment::Worn& worn);

// A character's record takes the skills the player chose for it (none for an id of 0): the
// colony's skill manager's copies with the levels bought when it is there, else the
// catalogue's records at level 1 or more (a battle opened on its own).
void GiveChosenSkills(Unit& record, const CharacterStatsData& stats, const SkillCatalogue& catalogue, int charInd);
