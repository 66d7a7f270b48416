/*
 * Runs the choice of one character's class: Open records which classes are taken, a click picks a
 * free one, and accepting checks essence and availability again before the manager sets the class
 * and is asked for the price.
 */
#include "characters/class_chooser.h"

#include "characters/skill_manager.h"
#include "platform/log.h"

Skill::ClassType ClassChooser::ClassOf(int ind) {
    switch (ind) {
        case 0: return Skill::WARRIOR;
        case 1: return Skill::RANGER;
        case 2: return Skill::SUPPORT;
        default: return Skill::GENERAL;
    }
}

// The entry order differs from the enum's numbers (RANGER is 3 but entry 1, SUPPORT is 2 and also
// entry 2), so the two need this mapping and no cast.
int ClassChooser::EntryOf(Skill::ClassType type) {
    switch (type) {
        case Skill::WARRIOR: return 0;
        case Skill::RANGER: return 1;
        case Skill::SUPPORT: return 2;
        default: return -1;
    }
}

void ClassChooser::Open(int id) {
    // A class is taken once; only the skill reset gives it back.
    if (id < 0 || id > 2 || manager_.charStats[static_cast<size_t>(id)].classType != Skill::GENERAL) return;
    charId = id;
    choice = -1;
    message.clear();
    // Rebuilt at each opening from the characters' present classes, so a class freed by a reset is
    // open again.
    closed = {};
    for (const CharacterStats& c : manager_.charStats)
        if (int entry = EntryOf(c.classType); entry >= 0) closed[static_cast<size_t>(entry)] = true;
    acceptEnabled = false;
    shown = true;
}

void ClassChooser::OnClassClick(int ind) {
    if (!shown || ind < 0 || ind > 2 || closed[static_cast<size_t>(ind)]) return;
    choice = ind;
    acceptEnabled = true;
}

bool ClassChooser::OnAcceptClick() {
    if (!shown || choice < 0 || charId < 0) return false;
    // The button follows the stock, but the stock may have moved since: check at paying.
    if (manager_.Essence() < kPrice) {
        message = "not_enough_essence";
        return false;
    }
    if (closed[static_cast<size_t>(choice)] || manager_.charStats[static_cast<size_t>(charId)].classType != Skill::GENERAL) {
        message = "class_taken";
        return false;
    }
    manager_.SetCharClass(choice, charId);
    manager_.Pay(kPrice);
    shown = false;
    return true;
}
