#pragma once
#include <string>
#include <vector>

#include "characters/skill.h"

// A character as another screen needs it: portrait, class and chosen skill ids
// (entry 0 the active skill, entry 1 the passive one; 0 means none).
struct CharacterStatsData {
    std::string charSprite;
    Skill::ClassType classType = Skill::GENERAL;
    std::vector<int> skillInds{0, 0};

    int ActiveSkillId() const { return skillInds.size() > 0 ? skillInds[0] : 0; }
    int PassiveSkillId() const { return skillInds.size() > 1 ? skillInds[1] : 0; }
};
