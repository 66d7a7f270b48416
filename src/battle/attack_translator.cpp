/*
 * Keeps one object alive across the change of scene, so a battle can be set up on one screen and
 * reported back on the next. PrepareAttackTranslatorToBattle fills the inputs, and Dump shows
 * inputs and results as JSON.
 */
#include "battle/attack_translator.h"

#include "platform/engine.h"

AttackTranslator* AttackTranslator::Instance() { return engine::Instance<AttackTranslator>(); }

void AttackTranslator::Awake() {
    tag = kTag;
    engine::E().DontDestroyOnLoad(this);
}

// Only the inputs are replaced. Results and progress such as isWin, currentWave and restart keep
// their values, so on a used object a spent restart stays spent.
void AttackTranslator::PrepareAttackTranslatorToBattle(std::shared_ptr<Threat> t, BattleBonus bonus, int wall,
                                                       const std::array<CharacterStatsData, 3>& stats,
                                                       float recovery) {
    threat = std::move(t);
    battleBonus = bonus;
    wallLvl = wall;
    charStats = stats;
    hpRecovery = recovery;
}

nlohmann::ordered_json AttackTranslator::Dump() const {
    nlohmann::ordered_json j;
    j["hasThreat"] = threat != nullptr;
    if (threat) {
        j["threatType"] = static_cast<int>(threat->type);
        j["power"] = threat->power;
        j["waves"] = threat->stack.size();
    }
    j["isWin"] = isWin;
    j["isBack"] = isBack;
    j["expGained"] = expGained;
    // Counted from 0, unlike the battle manager's Dump, which adds 1.
    j["currentWave"] = currentWave;
    j["takenDamage"] = takenDamage;
    j["wallLvl"] = wallLvl;
    j["hpRecovery"] = hpRecovery;
    j["restart"] = restart;
    j["newWave"] = newWave;
    j["addChest"] = addChest;
    auto& chars = j["charStats"] = nlohmann::ordered_json::array();
    for (const auto& c : charStats)
        chars.push_back({{"classType", static_cast<int>(c.classType)}, {"skillInds", c.skillInds}});
    return j;
}
