#pragma once
#include <array>

#include "battle/attack_translator.h"
#include "caves/cave.h"
#include "characters/character_stats_data.h"
#include "platform/behaviour.h"

// The hand-over between the colony and the cave screen: the colony fills it before it leaves,
// the cave writes the result into it, and the colony reads (and destroys) it when it opens
// again. It outlasts the change of screen; nothing of it is saved.
class CaveTranslator : public engine::Behaviour {
public:
    static constexpr const char* kTag = "CaveTranslator";
    static CaveTranslator* Instance();

    Cave cave;
    AttackTranslator::BattleBonus battleBonus;  // none for caves
    bool isWin = false;
    bool isBack = false;
    int startCoins = 0;
    int currentWave = 0;  // from 0
    int expGained = 0;
    int takenDamage = 0;
    std::array<float, 3> currentHp{1, 1, 1};
    bool newWave = false;
    std::array<CharacterStatsData, 3> charStats{};
    int workLvl = 0;  // 1-based number of the cave: the mine work it guards

    void Awake() override;
    nlohmann::ordered_json Dump() const override;

    void PrepareAttackTranslatorToBattle(const Cave& c, AttackTranslator::BattleBonus bonus,
                                         const std::array<CharacterStatsData, 3>& stats, int coins);
};
