#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "characters/skill.h"

class SkillManager;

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
