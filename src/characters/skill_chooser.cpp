/*
 * Builds the cells of the skill dialog and carries out buying and choosing. Construct sorts the
 * manager's skills into class and general cells from their level, tier and the training ground. A
 * purchase raises the level on the shared record and runs Construct again, so the cells match; a
 * choice is handed to the manager and closes the dialog.
 */
#include "characters/skill_chooser.h"

#include <algorithm>

#include "characters/skill_manager.h"
#include "economy/buildings_manager.h"
#include "platform/log.h"

namespace {

bool Chosen(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

void SkillChooserGUI::Construct(Skill::ClassType t, int c, int cell, const std::vector<int>& selected) {
    type = t;
    charInd = c;
    cellInd = cell;
    selectedSkills = selected;
    ++revision;
    int tg = manager_.TrainingGroundLvl();
    // At training ground level 3 the notice for 2 is hidden, and those for 4 and 6 show.
    for (size_t i = 0; i < 3; ++i) reqVisible[i] = tg < 2 * static_cast<int>(i + 1);
    classCells.clear();
    generalCells.clear();
    std::array<int, 4> activeInTier{};
    for (const auto& skill : manager_.skillList) {
        CellState state = skill->lvl > 0 ? LEARNED : NOT_BOUGHT;
        if (skill->classType == type && type != Skill::GENERAL) {
            Cell cellOf{skill, state, std::clamp(skill->tier, 0, 3), 2};
            // Each two training ground levels open one tier: level 3 gives 3 / 2 = 1, so tier 2 is
            // closed. This overrides LEARNED, so a learned skill in a closed tier also shows as
            // closed.
            if (skill->tier > tg / 2) cellOf.state = CLOSED;
            // Counted per tier, so the first active skill goes to column 0, the second to 1 and a
            // third to 0 again.
            if (skill->skillType == Skill::ACTIVE) cellOf.column = activeInTier[static_cast<size_t>(cellOf.tier)]++ % 2;
            classCells.push_back(cellOf);
        }
        if (skill->classType == Skill::GENERAL) generalCells.push_back({skill, state, 0, 0});
    }
    shown = true;
}

void SkillChooserGUI::OnSkillClisk(const std::shared_ptr<Skill>& skill) {
    detail = skill;
    message.clear();
}

int SkillChooserGUI::DetailPrice() const {
    if (!DetailHasPrice()) return 0;
    // The entry at the current level is the price of the next one: cost[0] buys level 1 and
    // cost[2] buys level 3.
    return detail->cost[static_cast<size_t>(std::clamp(detail->lvl, 0, 2))];
}

bool SkillChooserGUI::CanUpgrade() const { return DetailHasPrice() && manager_.Essence() >= DetailPrice(); }

bool SkillChooserGUI::CanSelect() const {
    if (!detail || detail->lvl <= 0) return false;
    // Relies on charInd being 0 to 2, which SkillManager::OnSkillSelect checks before Construct.
    const CharacterStats& c = manager_.charStats[static_cast<size_t>(charInd)];
    return !Chosen(c.skillInds, detail->id);
}

bool SkillChooserGUI::OnSkillBuyClick(const std::shared_ptr<Skill>& skill) {
    if (!skill) return false;
    // Also keeps the price lookup below within the three entries of cost.
    if (skill->lvl >= 3 || skill->lvl < 0) {
        message = "skill_max_level";
        return false;
    }
    // Only what the chooser offers: the general skills and the open tiers of the character's class.
    Skill::ClassType cls = manager_.charStats[static_cast<size_t>(charInd)].classType;
    bool general = skill->classType == Skill::GENERAL;
    if (!general && (skill->classType != cls || skill->tier > manager_.TrainingGroundLvl() / 2)) {
        message = "skill_closed";
        return false;
    }
    int price = skill->cost[static_cast<size_t>(skill->lvl)];
    if (manager_.Essence() < price) {
        message = "not_enough_essence";
        return false;
    }
    manager_.Pay(price);
    skill->lvl += 1;
    // Rebuilds the cells, since a first purchase turns NOT_BOUGHT into LEARNED. Choosing the skill
    // again afterwards refreshes the detail and clears the last refusal.
    Construct(type, charInd, cellInd, manager_.charStats[static_cast<size_t>(charInd)].skillInds);
    OnSkillClisk(skill);
    manager_.UpdateMidCanvas(charInd);
    return true;
}

bool SkillChooserGUI::OnSkillSelectClick(const std::shared_ptr<Skill>& skill, int c) {
    if (!skill || skill->lvl <= 0 || c < 0 || c > 2) return false;
    Skill::ClassType cls = manager_.charStats[static_cast<size_t>(c)].classType;
    if (skill->classType != Skill::GENERAL && skill->classType != cls) return false;
    if (Chosen(manager_.charStats[static_cast<size_t>(c)].skillInds, skill->id)) {
        message = "skill_already_chosen";
        return false;
    }
    // The manager picks the slot by the skill's type, so cellInd plays no part here.
    manager_.OnSkillSelected(skill, c);
    shown = false;
    return true;
}

void SkillChooserGUI::ClearCanvas() {
    classCells.clear();
    generalCells.clear();
    detail = nullptr;
}
