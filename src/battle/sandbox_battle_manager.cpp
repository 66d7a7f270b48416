/*
 * Plays a practice battle of several waves on CoreBattleManager and answers its questions about
 * the characters' health. Start waits for the catalogues, equips the three characters, hands
 * itself to the core and opens the first wave through OnNewWave. The core reports back through
 * OnWaveEnd, which carries the health over and decides whether the battle is finished; NextWave
 * and Restart clear the core's board before OnNewWave fills it again. The wave number, the health
 * and the wall flag carry the state between these calls.
 */
#include "battle/sandbox_battle_manager.h"
#include "battle/battle_setup.h"
#include "items/json_read.h"

#include <algorithm>

#include "battle/char_placer.h"
#include "battle/core_battle_manager.h"
#include "battle/units_manager.h"
#include "characters/skill_manager.h"
#include "items/armor_item_manager.h"
#include "items/colony_equipment.h"
#include "items/item_catalogue.h"
#include "items/weapon_items_manager.h"
#include "persistence/save_notice.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/safe_json.h"

SandboxBattleManager* SandboxBattleManager::Instance() { return engine::Instance<SandboxBattleManager>(); }

void SandboxBattleManager::Start() { StartRoutine(StartSteps()); }

engine::Routine SandboxBattleManager::StartSteps() {
    // The catalogues build when they start; wait for them.
    while (true) {
        auto* units = UnitsManager::Instance();
        auto* weapons = WeaponItemsManager::Instance();
        // Weapon 1 is the sign that the weapons are usable. While it is missing, a catalogue still
        // being built gets another frame, but one that is built without it ends the start with an
        // error.
        if (units && units->IsBuilt() && weapons && weapons->FindWeaponById(1)) break;
        if (weapons && weapons->IsBuilt() && !weapons->FindWeaponById(1)) {
            // A broken weapons file: the characters would have nothing to fight with. Say so
            // on the screen rather than leave an empty board.
            std::string problem = ItemCatalogue::ReadProblem("data/items_weapons.json");
            if (problem.empty()) problem = "data/items_weapons.json has no starter weapon";
            startError = problem;
            engine::Log::Error("Battle: the practice battle cannot start: " + problem);
            SaveNotice::Show("battle_data_unreadable", problem, 30);
            co_return;
        }
        co_await engine::NextFrame();
    }
    EquipCharacters();
    ready_ = true;
    if (auto* core = CoreBattleManager::Instance()) {
        // Set before the first wave, because InitBattle asks battleManager for the characters'
        // health and without one takes full health and no recovery.
        core->battleManager = this;
        core->CreateBattleGround();
    }
    OnNewWave();
}

void SandboxBattleManager::EquipCharacters() {
    // The characters fight with what the colony gave them; starter equipment and skills
    // authored for the sandbox fill in where the colony has given nothing.
    nlohmann::json data;
    std::string error;
    auto text = engine::E().Files().ReadAsset("data/characters.json");
    if (!text || !engine::ParseJsonLimited(*text, data, error) || !data.is_object()) {
        engine::Log::Error("Characters: cannot read data/characters.json (" + error + "); the characters fight unequipped");
        return;
    }
    nlohmann::json sb = JsonGet(data, "sandbox", nlohmann::json::object());
    auto* units = UnitsManager::Instance();
    auto* weapons = WeaponItemsManager::Instance();
    auto* armors = ArmorItemManager::Instance();
    SkillCatalogue skills = SkillCatalogue::Load();
    int lvl = JsonGet(sb, "skillLvl", 1);
    ColonyEquipment* colony = ColonyEquipment::Find();
    SkillManager* chosen = SkillManager::Instance();
    for (int c = 0; c < 3; ++c) {
        UnitPtr rec = units->FindUnitById(100 + c);
        if (!rec) continue;
        // What the colony wears comes first; the starter kit fills only what it leaves empty
        // (bare hands, no armour).
        if (colony && colony->worn[static_cast<size_t>(c)].set) WearColonyKit(*rec, colony->worn[static_cast<size_t>(c)]);
        // Gives entry c of an array in the sandbox section, or null when the key is missing, is
        // not an array or is too short. Null fails the type tests below, so that slot of the
        // record is left as it is.
        auto at = [&](const char* key) -> nlohmann::json {
            auto it = sb.find(key);
            if (it == sb.end() || !it->is_array() || it->size() <= static_cast<size_t>(c)) return nullptr;
            return (*it)[static_cast<size_t>(c)];
        };
        // Only what the colony has not set: a record that arrives equipped keeps its things.
        if (auto w = at("weapons"); !rec->weapon && w.is_number_integer() && weapons)
            rec->weapon = weapons->FindWeaponById(w.get<int>());
        if (auto a = at("armors"); !rec->armor && a.is_number_integer() && armors)
            rec->armor = armors->FindToolById(a.get<int>());
        // The colony's choices when there is a colony (even none chosen); the sandbox's own
        // skills only when the battle was opened without one.
        if (chosen) {
            rec->activeSkill = chosen->BattleActive(c);
            rec->passiveSkill = chosen->BattlePassive(c);
        } else if (auto s = at("skills"); !rec->activeSkill && !rec->passiveSkill && s.is_array() && s.size() == 2) {
            // The pair holds the active skill's id, then the passive one's. An entry that is not
            // an integer, or an id for which no skill comes back, leaves that skill empty.
            if (s[0].is_number_integer())
                if (auto active = skills.GetActive(s[0].get<int>())) {
                    active->lvl = lvl;
                    rec->activeSkill = active;
                }
            if (s[1].is_number_integer())
                if (auto passive = skills.GetPassive(s[1].get<int>())) {
                    passive->lvl = lvl;
                    rec->passiveSkill = passive;
                }
        }
    }
}

// Draws waveSize enemies of random kinds. An id is ten times the kind's number plus the strength,
// capped at the kind's last entry: kind 4 at strength 3 gives 43, or 41 when the kind has two
// entries. A draw of an empty kind is skipped, so the wave can come out smaller than waveSize.
std::vector<int> SandboxBattleManager::ComposeWave(int index) {
    std::vector<int> stack;
    auto* units = UnitsManager::Instance();
    if (!units) return stack;
    // A kind's position here is the tens digit of its ids, so reordering the table would send
    // other units into battle.
    const std::vector<UnitPtr>* kinds[6] = {&units->zombies,     &units->skeleton_sword, &units->skeleton_bow,
                                            &units->meh_warrior, &units->meh_eye,        &units->wolf};
    // Rises by one with each wave: firstWave 3 and index 1 give 3. The lower bound keeps a small
    // firstWave from producing negative values.
    int strength = std::max(0, firstWave - 1 + index);
    for (int j = 0; j < waveSize; ++j) {
        int k = engine::E().Rand().Range(0, 6);
        int size = static_cast<int>(kinds[k]->size());
        if (size == 0) continue;
        stack.push_back(10 * k + std::min(strength, size - 1));
    }
    return stack;
}

void SandboxBattleManager::OnNewWave() {
    auto* core = CoreBattleManager::Instance();
    if (!core) return;
    // Only the first wave builds a wall. Later waves fight with what is left of it until Restart
    // clears the flag.
    bool firstOfBattle = !wallBuilt_;
    wallBuilt_ = true;
    core->InitBattle(ComposeWave(currentWave), false, wallLvl, firstOfBattle);
    onWaveStarted.Invoke();
    // Automatic placement comes last because InitBattle has to initialise the placer for this wave
    // first.
    if (autoPlace)
        if (auto* placer = CharPlacer::Instance()) placer->OnRandomClick();
}

void SandboxBattleManager::OnWaveEnd(bool win, std::array<float, 3> hp) {
    lastWin = win;
    results.push_back(win);
    // A character who fell stays out for the rest of the battle.
    for (size_t c = 0; c < 3; ++c) health[c] = health[c] == 0 ? 0 : hp[c];
    // Brings back the fallen as well, so each wave starts with three healthy characters.
    if (fightEveryWave) health = {1, 1, 1};
    // Waves count from 0, so with waveCount 3 the last one has currentWave 2. A defeat ends the
    // battle early unless fightEveryWave is set.
    finished = (!win && !fightEveryWave) || currentWave + 1 >= waveCount;
    onWaveEnded.Invoke(win);
    if (autoPlace && !finished) StartRoutine(NextWaveLater());
}

engine::Routine SandboxBattleManager::NextWaveLater() {
    // OnWaveEnd is called from inside the core's RunTick. Clearing the board right there would
    // reset isEnded before the tick routine has tested it, so the next wave waits a frame.
    co_await engine::NextFrame();
    NextWave();
}

void SandboxBattleManager::NextWave() {
    auto* core = CoreBattleManager::Instance();
    if (!core || finished) return;
    ++currentWave;
    // Keeps the wall; InitBattle puts its surviving pieces back on their cells.
    core->ClearBattle(false);
    OnNewWave();
}

void SandboxBattleManager::Restart() {
    auto* core = CoreBattleManager::Instance();
    if (!core) return;
    currentWave = 0;
    health = {1, 1, 1};
    finished = false;
    results.clear();
    // Goes together with ClearBattle(true): the flag makes OnNewWave build a new wall, and the old
    // pieces have to be destroyed first or they would stay in the scene.
    wallBuilt_ = false;
    core->ClearBattle(true);
    OnNewWave();
}

void SandboxBattleManager::OnExitBattle(bool) {}

void SandboxBattleManager::OnUnitKilled(int) { ++kills; }

nlohmann::ordered_json SandboxBattleManager::Dump() const {
    nlohmann::ordered_json j;
    // Stored from 0 but shown from 1.
    j["currentWave"] = currentWave + 1;
    j["waveCount"] = waveCount;
    j["wallLvl"] = wallLvl;
    j["kills"] = kills;
    j["finished"] = finished;
    j["lastWin"] = lastWin;
    j["results"] = results;
    j["health"] = health;
    if (!startError.empty()) j["startError"] = startError;
    return j;
}
