#pragma once
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The skill records the characters carry into battle. A skill without a picture counts as absent.
class Skill {
public:
    enum ClassType : int { GENERAL = 0, WARRIOR = 1, SUPPORT = 2, RANGER = 3 };
    enum SkillType : int { ACTIVE = 0, PASSIVE = 1 };
    virtual ~Skill() = default;

    int id = 0;
    std::string sprite;
    std::string name, description;  // localization keys until localized
    std::array<int, 3> cost{0, 0, 0};
    int tier = 0;
    ClassType classType = GENERAL;
    SkillType skillType = ACTIVE;
    int lvl = 0;
};

class ActiveSkill : public Skill {
public:
    enum TargetType : int { ENEMY = 0, SELF = 1, ALLY = 2 };
    int manaCost = 0;
    TargetType targetType = ENEMY;
    bool melle = false;
};

class PassiveSkil : public Skill {};

using ActiveSkillPtr = std::shared_ptr<ActiveSkill>;
using PassiveSkillPtr = std::shared_ptr<PassiveSkil>;

// The authored skill catalogue (assets/data/skills.json): the active skills, then the passive ones.
struct SkillCatalogue {
    std::vector<ActiveSkillPtr> activeSkills;
    std::vector<PassiveSkillPtr> passiveSkills;

    static SkillCatalogue Parse(const nlohmann::json& data);
    static SkillCatalogue Load();  // from the packaged assets; empty with a logged error when unreadable
    std::shared_ptr<Skill> GetSkillById(int id) const;
    ActiveSkillPtr GetActive(int id) const;
    PassiveSkillPtr GetPassive(int id) const;
};

inline bool SkillPresent(const std::shared_ptr<Skill>& s) { return s && !s->sprite.empty(); }
