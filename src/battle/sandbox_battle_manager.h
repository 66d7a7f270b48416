#pragma once
#include <array>
#include <string>
#include <vector>

#include "battle/i_battle_manager.h"
#include "characters/skill.h"
#include "platform/behaviour.h"
#include "platform/basics.h"

// The battle manager of the sandbox battle (reached with --battle-sandbox until the colony
// hands the battle screen a threat): waves of enemies composed by strength, the wall of a
// chosen level, the characters with starter equipment and skills.
class SandboxBattleManager : public engine::Behaviour, public IBattleManager {
public:
    static SandboxBattleManager* Instance();

    int firstWave = 1;   // strength of the first wave (1 = the weakest enemies)
    int wallLvl = 3;
    int waveCount = 4;
    int waveSize = 8;
    int currentWave = 0;  // 0-based index of the wave being fought
    bool autoPlace = false;  // place at random and run every wave on its own (benchmarks, tests)
    bool fightEveryWave = false;  // characters come back whole for each wave and a loss does not end the battle
    std::array<float, 3> health{1, 1, 1};
    float hpRegen = 0.2f;
    int kills = 0;
    bool finished = false;
    bool lastWin = false;
    std::vector<bool> results;
    std::string startError;  // why the battle could not start (shown to the player), empty once it runs

    engine::Listeners<bool> onWaveEnded;  // the screen shows its end panel
    engine::Listeners<> onWaveStarted;

    void Start() override;
    nlohmann::ordered_json Dump() const override;

    void OnNewWave() override;
    void OnExitBattle(bool win) override;
    void OnWaveEnd(bool win, std::array<float, 3> health) override;
    void OnUnitKilled(int unitId) override;
    void OnAdEnded() override {}
    std::array<float, 3> GetCurrentHp() override { return health; }
    float GetHpRegen() override { return hpRegen; }

    // The enemy ids of wave `index` (0-based).
    std::vector<int> ComposeWave(int index);
    // The screen's buttons.
    void NextWave();
    void Restart();
    bool Ready() const { return ready_; }

private:
    engine::Routine StartSteps();
    engine::Routine NextWaveLater();
    void EquipCharacters();
    bool ready_ = false;
    bool wallBuilt_ = false;
};
