#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "characters/character_stats.h"
#include "characters/class_chooser.h"
#include "characters/skill_slots.h"
#include "characters/skill.h"
#include "characters/skill_chooser.h"
#include "economy/skill_links.h"
#include "items/character_class_rules.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

class SkillManager;

// The colony's skills and the survivors' classes and choices. Kept across screens: the
// battle takes the chosen skills by id from here.
class SkillManager : public engine::Behaviour, public ICharacterClassRules, public ISkillReset {
public:
    static constexpr const char* kTag = "SkillManager";
    static constexpr int kEssence = 10;
    static SkillManager* Instance();

    std::vector<ActiveSkillPtr> activeSkills;
    std::vector<PassiveSkillPtr> passiveSkills;
    std::vector<std::shared_ptr<Skill>> skillList;
    std::array<CharacterStats, 3> charStats{};
    std::array<MidGUI, 3> midGuis{};
    ClassChooser classChooser{*this};
    SkillChooserGUI skillChooser{*this};
    bool namesSet = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    void SetSkills();
    // Levels by position in skillList; entries beyond the list are skipped with a log line.
    void RestoreLevels(const std::vector<int>& skillLvls);
    std::shared_ptr<Skill> GetSkillById(int id) const;
    void OnSkillSelect(Skill::ClassType classType, int charInd, int cellInd);
    void OnSkillSelected(const std::shared_ptr<Skill>& skill, int charInd);
    void SetCharClass(int classInd, int charInd);
    void OnChooseClassClick(int charInd) { classChooser.Open(charInd); }
    void UpdateMidCanvas(int charInd);
    void RefreshMidCanvas();
    // A new colony: no class, no choice, nothing learned.
    void OnNewGame();
    void SetNames();

    // The battle's copy of character c's chosen active and passive skill (none where the id names no skill).
    ActiveSkillPtr BattleActive(int charInd) const;
    PassiveSkillPtr BattlePassive(int charInd) const;
    // A copy of the active (passive) skill `id` at the colony's level, for a battle carried by
    // CharacterStatsData; none (with a log line) when the id names no such skill, none for 0.
    ActiveSkillPtr ActiveCopy(int id) const;
    PassiveSkillPtr PassiveCopy(int id) const;
    // The three survivors as another screen carries them.
    std::array<CharacterStatsData, 3> GetCharDatas() const;

    int Essence() const;
    bool Pay(int essence);
    int TrainingGroundLvl() const;

    // ICharacterClassRules
    int CharClass(int charInd) const override;
    void ApplyClassBonus(int charInd, const Weapon* weapon, StatsBonus& bonus) const override;
    // ISkillReset
    void ResetClassesAndSkills() override;

private:
    engine::Routine NameSteps();
    bool primary_ = false;
    engine::Connection startupStep_;
};
