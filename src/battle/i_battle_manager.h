#pragma once
#include <array>

// What the battle engine reports to the screen's battle manager, and asks of it.
class IBattleManager {
public:
    virtual ~IBattleManager() = default;
    virtual void OnNewWave() = 0;
    virtual void OnExitBattle(bool win) = 0;
    virtual void OnWaveEnd(bool win, std::array<float, 3> health) = 0;
    virtual void OnUnitKilled(int unitId) = 0;
    virtual void OnAdEnded() = 0;
    // The characters' health fractions at the start of the wave; 0 means the character is out.
    virtual std::array<float, 3> GetCurrentHp() = 0;
    // The share of the missing health restored before the wave.
    virtual float GetHpRegen() = 0;
};
