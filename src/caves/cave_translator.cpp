/*
 * Stores copies of the cave, battle bonus, character data and starting coins in an object that
 * survives the change of screen.
 */
#include "caves/cave_translator.h"

#include "platform/engine.h"

CaveTranslator* CaveTranslator::Instance() { return engine::Instance<CaveTranslator>(); }

void CaveTranslator::Awake() {
    tag = kTag;
    engine::E().DontDestroyOnLoad(this);
}

// Result fields such as isWin and currentWave are left as they are.
void CaveTranslator::PrepareAttackTranslatorToBattle(const Cave& c, AttackTranslator::BattleBonus bonus,
                                                     const std::array<CharacterStatsData, 3>& stats, int coins) {
    cave = c;
    battleBonus = bonus;
    charStats = stats;
    startCoins = coins;
}

nlohmann::ordered_json CaveTranslator::Dump() const { return {{"workLvl", workLvl}}; }
