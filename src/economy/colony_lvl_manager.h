#pragma once
#include <array>

#include "core/colony_economy.h"
#include "platform/behaviour.h"

class BuildingsManager;

// The colony level's rewards and the colony's bonus points. This holds the bonus
// values the economy reads and the level-up's building caps; the bonus dialog
// comes with the colony level screen.
class ColonyLvlManager : public engine::Behaviour, public IColonyLevelUp {
public:
    struct BattleBonus {
        int damageBonus = 0;
        int defenceBonus = 0;
        int towerDamage = 0;
        int wallDefence = 0;
    };

    static ColonyLvlManager* Instance();

    int healthBonus = 0;
    int workCountBonus = 0;
    int workTapBonus = 0;
    int buildSpeedBonus = 0;
    int craftSpeedBonus = 0;
    int toolIncomeBonus = 0;
    int selectedOption = 0;
    int freePoints = 0;
    int spendPoints = 0;
    BuildingsManager* buildingsManager = nullptr;

    void Start() override;
    nlohmann::ordered_json Dump() const override;

    void OnGetLevel(int lvl) override;
    // Level caps of the six buildings at colony level `lvl`.
    std::array<int, 6> GetMaxLvls(int lvl) const;
    const BattleBonus* GetBattleBonus() const { return nullptr; }
};
