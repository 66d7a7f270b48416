/*
 * Runs a battle as a chain of waves on the core engine, without input from a screen. A start
 * routine waits for the catalogues, takes the threat and health from the hand-over record, equips
 * the three characters and opens wave 0. Each wave's result then either opens the next wave or
 * ends the battle, and health is carried between them in currentHp.
 */
#include "battle/chance_battle_manager.h"

#include "battle/attack_translator.h"
#include "battle/core_battle_manager.h"
#include "battle/units_manager.h"
#include "items/colony_equipment.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"

ChanceBattleManager* ChanceBattleManager::Instance() { return engine::Instance<ChanceBattleManager>(); }

void ChanceBattleManager::Start() {
    // Read here as well as in SetUp, so GetHpRegen already answers with the record's value while
    // the routine waits.
    if (auto* carrier = AttackTranslator::Instance()) hpRegen = carrier->hpRecovery;
    StartRoutine(SetUp());
}

engine::Routine ChanceBattleManager::SetUp() {
    co_await engine::WaitForSecondsRealtime(0.1);
    // The catalogues build on their first frame; a broken one leaves no battle to fight.
    while (true) {
        // Both managers are looked up again on each pass, so one that does not exist yet is simply
        // waited for.
        auto* units = UnitsManager::Instance();
        auto* weapons = WeaponItemsManager::Instance();
        if (units && units->IsBuilt() && weapons && weapons->IsBuilt()) break;
        co_await engine::NextFrame();
    }
    AttackTranslator* carrier = AttackTranslator::Instance();
    auto* core = CoreBattleManager::Instance();
    // This check also makes stack[0] below valid: a threat without waves ends as a lost battle
    // before the engine is touched.
    if (!carrier || !carrier->threat || carrier->threat->stack.empty() || !core) {
        EndBattle(false);
        co_return;
    }
    threat = carrier->threat;
    currentHp = carrier->currentHp;
    hpRegen = carrier->hpRecovery;
    carrier->takenDamage = threat->power / 7;
    EquipCharacters();
    // Set before the ground and the first wave are made, so the engine has its battle manager from
    // the start.
    core->battleManager = this;
    core->CreateBattleGround();
    bool allowWall = threat->type == Threat::ThreatType::EVENT;
    core->InitBattle(threat->stack[0], false, carrier->wallLvl, allowWall);
}

void ChanceBattleManager::EquipCharacters() {
    auto* units = UnitsManager::Instance();
    AttackTranslator* carrier = AttackTranslator::Instance();
    if (!units) return;
    SkillCatalogue skills = SkillCatalogue::Load();
    ColonyEquipment* colony = ColonyEquipment::Find();
    for (int c = 0; c < 3; ++c) {
        UnitPtr rec = units->FindUnitById(100 + c);
        if (!rec) continue;
        // A character whose kit was not set keeps the weapon, armour and bonus its catalogue
        // record already has.
        if (colony && colony->worn[static_cast<size_t>(c)].set) {
            const ColonyEquipment::Worn& worn = colony->worn[static_cast<size_t>(c)];
            rec->weapon = worn.weapon;
            rec->armor = worn.armor;
            if (!rec->statsBonus) rec->statsBonus = std::make_shared<StatsBonus>();
            StatsBonus& b = *rec->statsBonus;
            b.asRangeBonus = worn.bonus.asRangeBonus;
            b.asMeeleBonus = worn.bonus.asMeeleBonus;
            b.dmgBonus = worn.bonus.dmgBonus;
            b.msBonus = worn.bonus.msBonus;
            b.heatlhBonus = worn.bonus.heatlhBonus;
            b.armorBonus = worn.bonus.armorBonus;
        }
        if (!carrier) continue;
        const CharacterStatsData& stats = carrier->charStats[static_cast<size_t>(c)];
        // An id of 0 means no choice and leaves the record's own skill in place.
        if (stats.ActiveSkillId() != 0) rec->activeSkill = skills.GetActive(stats.ActiveSkillId());
        if (stats.PassiveSkillId() != 0) rec->passiveSkill = skills.GetPassive(stats.PassiveSkillId());
    }
}

// Health that was already 0 stays 0 whatever the engine reports: {0, 0.6, 1} with a report of
// {0.5, 0.3, 0} becomes {0, 0.3, 0}.
void ChanceBattleManager::OnWaveEnd(bool isWin, std::array<float, 3> health) {
    // A character who fell stays out for the rest of the battle.
    for (size_t c = 0; c < 3; ++c) currentHp[c] = currentHp[c] == 0 ? 0 : health[c];
    if (!isWin) return EndBattle(false);
    // Waves count from 0, so with three of them the battle is won when wave 2 ends: 2 + 1 >= 3.
    if (!threat || currentWave + 1 >= static_cast<int>(threat->stack.size())) return EndBattle(true);
    OnNewWave();
}

void ChanceBattleManager::OnNewWave() {
    auto* core = CoreBattleManager::Instance();
    if (!core || !threat || finished) return;
    ++currentWave;
    if (auto* carrier = AttackTranslator::Instance()) {
        carrier->currentWave = currentWave;
        carrier->newWave = true;
    }
    core->ClearBattle(false);
    // Later waves pass wall level 0 and no wall, even against an event; only the first wave can
    // have one.
    core->InitBattle(threat->stack[static_cast<size_t>(currentWave)], false, 0, false);
}

void ChanceBattleManager::EndBattle(bool isWin) {
    finished = true;
    win = isWin;
    if (auto* core = CoreBattleManager::Instance()) expGained = core->expGained;
}

nlohmann::ordered_json ChanceBattleManager::Dump() const {
    nlohmann::ordered_json j;
    j["currentWave"] = currentWave;
    j["currentHp"] = currentHp;
    j["hpRegen"] = hpRegen;
    j["finished"] = finished;
    j["win"] = win;
    j["expGained"] = expGained;
    return j;
}
