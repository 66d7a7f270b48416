#pragma once
#include <array>
#include <memory>
#include <vector>

#include "characters/character_stats_data.h"
#include "core/threat.h"
#include "platform/behaviour.h"

// The hand-over between the colony and its battle screen: the colony prepares it with the
// threat and the characters before it leaves, the battle writes the result into it, and the
// colony reads (and destroys) it when it opens again. It outlasts the change of screen.
class AttackTranslator : public engine::Behaviour {
public:
    static constexpr const char* kTag = "AttackTranslator";

    // The colony's battle bonus: the colony passes none and no battle reads it.
    struct BattleBonus {
        int damageBonus = 0;
        int defenceBonus = 0;
        int towerDamage = 0;
        int wallDefence = 0;
    };

    static AttackTranslator* Instance();

    std::shared_ptr<Threat> threat;  // none: a trip to the level map that has not chosen a level yet
    BattleBonus battleBonus;
    bool isWin = false;
    bool isBack = false;
    int expGained = 0;
    int currentWave = 0;
    int takenDamage = 0;
    int wallLvl = 0;
    std::vector<int> moveUnit;
    std::array<float, 3> currentHp{1, 1, 1};
    int enemyWallLvl = 0;
    float hpRecovery = 0;
    bool restart = true;
    bool newWave = false;
    std::array<CharacterStatsData, 3> charStats{};
    bool addChest = false;

    void Awake() override;
    nlohmann::ordered_json Dump() const override;

    void PrepareAttackTranslatorToBattle(std::shared_ptr<Threat> t, BattleBonus bonus, int wall,
                                         const std::array<CharacterStatsData, 3>& stats, float recovery);
};
