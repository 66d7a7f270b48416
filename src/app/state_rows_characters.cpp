// The characters' share of the saved state: the bonus timers, the classes, chosen skills and skill levels.
#include <stdexcept>

#include "app/state_links.h"
#include "app/state_rows.h"
#include "characters/skill_manager.h"
#include "characters/skills_and_bonus_manager.h"
#include "persistence/game_state_creator.h"
#include "platform/log.h"

using K = SkillManager;

namespace {

// The save keeps two chosen skills per character (the active, the passive).
std::vector<int> Saved(const CharacterStats& c) { return {c.SkillAt(0), c.SkillAt(1)}; }

void Deliver(K& k, size_t c, const std::vector<int>& ids) {
    std::vector<int> inds = ids;
    if (inds.size() < 2) inds.resize(2, 0);
    for (int id : inds)
        if (id != 0 && !k.GetSkillById(id))
            engine::Log::Error("SkillManager: character " + std::to_string(c) + " has chosen skill " +
                               std::to_string(id) + ", which is no skill; it is kept and not used");
    k.charStats[c].skillInds = inds;
}

StateLink<K> CharSkills(std::vector<int> GameState::*member, size_t c) {
    return {nullptr, [member, c](const K& k, GameState& s) { s.*member = Saved(k.charStats[c]); },
            [member, c](K& k, const GameState& s) { Deliver(k, c, s.*member); }};
}

}  // namespace

// The links of the members list (persistence/game_state_fields.h) that need code of their own.

StateLink<SkillsAndBonusManager> ResTimersLink() {
    return {nullptr, [](const SkillsAndBonusManager& b, GameState& s) { s.resTimer = b.resTimer; },
            [](SkillsAndBonusManager&, const GameState& s) {
                // An empty array leaves the manager's own.
                if (s.resTimer.empty()) return;
                ColonyModel::Instance().SetResTimers(s.resTimer).OrThrow();
            }};
}

StateLink<K> Char1SkillsLink() { return CharSkills(&GameState::char1Skills, 0); }
StateLink<K> Char2SkillsLink() { return CharSkills(&GameState::char2Skills, 1); }
StateLink<K> Char3SkillsLink() { return CharSkills(&GameState::char3Skills, 2); }

// Delivered after the chosen skills (the order of the list); neither reads the other.
StateLink<K> CharClassesLink() {
    return {nullptr,
            [](const K& k, GameState& s) {
                s.charClasses.resize(std::max<size_t>(s.charClasses.size(), 3));
                for (size_t c = 0; c < 3; ++c) s.charClasses[c] = static_cast<int>(k.charStats[c].classType);
            },
            [](K& k, const GameState& s) {
                if (s.charClasses.size() < 3)
                    throw std::runtime_error("charClasses has " + std::to_string(s.charClasses.size()) +
                                             " entries, fewer than 3");
                for (size_t c = 0; c < 3; ++c) k.charStats[c].classType = static_cast<Skill::ClassType>(s.charClasses[c]);
            }};
}

StateLink<K> SkillStateLink() {
    return {nullptr,
            [](const K& k, GameState& s) {
                std::vector<int> classes;
                std::vector<std::optional<std::vector<int>>> inds;
                for (const CharacterStats& c : k.charStats) {
                    classes.push_back(static_cast<int>(c.classType));
                    inds.emplace_back(Saved(c));
                }
                std::vector<int> lvls;
                for (const auto& skill : k.skillList) lvls.push_back(skill->lvl);
                s.skillState = GameStateCreator::CreateSkillState(classes, inds, lvls);
            },
            [](K& k, const GameState& s) {
                k.SetSkills();
                // A colony saved before the skills were kept has none: every skill stays unlearned.
                if (!s.skillState) {
                    engine::Log::Info("SkillManager: the save keeps no skill levels; none is learned");
                    return;
                }
                k.RestoreLevels(s.skillState->skillLvls);
                k.RefreshMidCanvas();
            }};
}

void AddCharactersStateRows(StateRowTable& table) {
    table.Add(RowOf<SkillsAndBonusManager, 16>("SkillsAndBonusManager"));
    table.Add(RowOf<K, 21>("SkillManager", [](K& k) { k.OnNewGame(); }));
    table.Add(RowOf<K, 22>("SkillManager"));
}
