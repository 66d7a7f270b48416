#pragma once
#include <string>
#include <vector>

#include "characters/character_stats_data.h"
#include "characters/skill.h"
#include "platform/behaviour.h"

// One survivor's portrait, class and chosen skills (entry 0 the active skill, entry 1 the
// passive one, 0 none). The three live on the skill manager, which outlasts the screens.
struct CharacterStats {
    std::string charSprite;
    Skill::ClassType classType = Skill::GENERAL;
    std::vector<int> skillInds{0, 0};

    CharacterStatsData GetCharData() const { return {charSprite, classType, skillInds}; }
    // Entry i of skillInds, 0 when the array is shorter.
    int SkillAt(size_t i) const { return i < skillInds.size() ? skillInds[i] : 0; }
};

// The survivors' portraits by index (data/characters.json), the same whatever the emotion.
class ImageFactory : public engine::Behaviour {
public:
    static ImageFactory* Instance();
    std::vector<std::string> charSprites;

    void Awake() override;
    std::string GetCharImage(int charInd, int emotionType = 0) const;
    nlohmann::ordered_json Dump() const override { return {{"charSprites", charSprites}}; }
};
