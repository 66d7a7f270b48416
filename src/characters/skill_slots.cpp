/*
 * Rebuilds a survivor's middle panel as a snapshot of the choices held in the manager's charStats,
 * so it has to run again after a class, skill or level changes.
 */
#include "characters/skill_slots.h"

#include "characters/skill_manager.h"
#include "platform/log.h"

void MidGUI::ConstructGui(const SkillManager& manager, int charInd) {
    const CharacterStats& stats = manager.charStats[static_cast<size_t>(charInd)];
    ++revision;
    classFrame = ClassChooser::EntryOf(stats.classType);
    chooseClassGroup = classFrame < 0;
    for (size_t slot = 0; slot < cells.size(); ++slot) {
        SkillCell cell;
        int id = stats.SkillAt(slot);
        if (id != 0) {
            if (auto skill = manager.GetSkillById(id)) {
                cell = {id, skill->sprite, skill->lvl, false};
            } else {
                engine::Log::Error("SkillManager: character " + std::to_string(charInd) + " has chosen skill " +
                                   std::to_string(id) + ", which is no skill; the slot shows empty");
            }
        }
        // Written for an id of 0 or an unknown one too, so a slot loses the skill it showed
        // before.
        cells[slot] = cell;
    }
}

// ---- ClassChooser ----
