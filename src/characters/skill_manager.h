#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "characters/character_stats.h"
#include "characters/skill.h"
#include "economy/skill_links.h"
#include "items/character_class_rules.h"
#include "platform/behaviour.h"

class SkillManager;

// A skill as a cell shows it: its icon and level dots, or an empty cell.
struct SkillCell {
    int skillId = 0;
    std::string sprite;
    int lvl = 0;
    bool empty = true;
};

// A character's middle panel: no class yet shows the choose-class group; with a class, the
// class frame and the two skill slots (0 active, 1 passive).
struct MidGUI {
    bool chooseClassGroup = true;
    int classFrame = -1;  // WARRIOR 0, RANGER 1, SUPPORT 2, none -1
    std::array<SkillCell, 2> cells{};
    bool canChooseClass = false;  // essence covers the class price, kept every frame
    unsigned revision = 0;        // counts rebuilds

    void ConstructGui(const SkillManager& manager, int charInd);
};

// The class dialog of one character: a class already taken in the colony is dimmed and
// ignores clicks; accepting pays the class price.
class ClassChooser {
public:
    static constexpr int kPrice = 25;
    explicit ClassChooser(SkillManager& m) : manager_(m) {}

    bool shown = false;
    int charId = -1;
    int choice = -1;
    std::array<bool, 3> closed{};
    std::array<float, 3> panelAlpha{0.8f, 0.8f, 0.8f};
    float acceptAlpha = 0.6f;
    bool acceptEnabled = false;
    std::string message;  // the key of the last refusal

    // Chooser entries in order: WARRIOR, RANGER, SUPPORT.
    static Skill::ClassType ClassOf(int ind);
    static int EntryOf(Skill::ClassType type);  // -1 for GENERAL
    void Open(int charId);
    void OnClassClick(int ind);
    bool OnAcceptClick();
    void OnCloseClick() { shown = false; }

private:
    SkillManager& manager_;
};

// The dialog that buys, upgrades and chooses skills for one character's slot: the class's
// tiers (closed above what the training ground opens), the general area, the detail.
class SkillChooserGUI {
public:
    enum CellState : int { CLOSED = 0, NOT_BOUGHT = 1, LEARNED = 2 };
    struct Cell {
        std::shared_ptr<Skill> skill;
        CellState state = CLOSED;
        int tier = 0;
        int column = 0;  // active class skills 0 and 1 by turns within a tier, passive 2
    };
    explicit SkillChooserGUI(SkillManager& m) : manager_(m) {}

    bool shown = false;
    Skill::ClassType type = Skill::GENERAL;
    int charInd = 0, cellInd = 0;
    std::vector<int> selectedSkills;
    std::vector<Cell> classCells, generalCells;
    std::array<bool, 3> reqVisible{};  // "needs training ground 2, 4, 6" while it is below
    std::shared_ptr<Skill> detail;      // none: the detail area is hidden
    std::string message;                // the key of the last refusal
    unsigned revision = 0;              // counts rebuilds

    void Construct(Skill::ClassType type, int charInd, int cellInd, const std::vector<int>& selectedSkills);
    void OnSkillClisk(const std::shared_ptr<Skill>& skill);
    bool OnSkillBuyClick(const std::shared_ptr<Skill>& skill);
    bool OnSkillSelectClick(const std::shared_ptr<Skill>& skill, int charInd);
    void ClearCanvas();
    void OnCloseClick() { shown = false; }

    // The detail's price (none at level 3), whether the colony can pay it, whether the skill can be chosen.
    bool DetailHasPrice() const { return detail && detail->lvl < 3; }
    int DetailPrice() const;
    bool CanUpgrade() const;
    bool CanSelect() const;
    std::string UpgradeKey() const { return detail && detail->lvl == 0 ? "abilBuy" : "abilUp"; }

private:
    SkillManager& manager_;
};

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
    void ApplyClassBonus(int charInd, const Weapon* weapon, CharacterBonus& bonus) const override;
    // ISkillReset
    void ResetClassesAndSkills() override;

private:
    engine::Routine StartSteps();
    bool primary_ = false;
};
