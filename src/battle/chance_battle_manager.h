#pragma once
#include <array>
#include <memory>

#include "battle/i_battle_manager.h"
#include "core/threat.h"
#include "platform/behaviour.h"

// Fights the threat of the hand-over record wave after wave on the battle engine, as the
// colony's battle does: the survivors carry their health into the next wave with the
// recovery, a character who fell stays out, the wall stands only against an event, and a
// lost wave ends the battle. It has no screen parts, so a battle simulated for the chance
// of victory and one shown on a battle screen follow the same steps.
class ChanceBattleManager : public engine::Behaviour, public IBattleManager {
public:
    static ChanceBattleManager* Instance();

    std::shared_ptr<Threat> threat;
    int currentWave = 0;
    std::array<float, 3> currentHp{1, 1, 1};
    float hpRegen = 0;
    bool finished = false;
    bool win = false;
    int expGained = 0;

    void Start() override;
    nlohmann::ordered_json Dump() const override;

    void OnNewWave() override;
    void OnExitBattle(bool) override {}
    void OnWaveEnd(bool win, std::array<float, 3> health) override;
    void OnUnitKilled(int) override {}
    void OnAdEnded() override {}
    std::array<float, 3> GetCurrentHp() override { return currentHp; }
    float GetHpRegen() override { return hpRegen; }

    // The characters' records 100..102 take what the colony wears and the chosen skills.
    static void EquipCharacters();

private:
    engine::Routine SetUp();
    void EndBattle(bool isWin);
};
