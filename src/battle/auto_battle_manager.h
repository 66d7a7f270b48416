#pragma once
#include <array>
#include <memory>
#include <string>

#include "battle/i_battle_manager.h"
#include "core/battle_ad.h"
#include "platform/behaviour.h"

class AttackTranslator;
class CoreBattleManager;
class Threat;

// The colony's battle against a threat (a level of the map or an event): its waves one after
// another on the battle engine, health carried from wave to wave with a partial recovery, the
// end with one restart or an advert-paid bonus, and the result written into the hand-over for
// the colony screen. No widget here: the battle views read the fields below.
class AutoBattleManager : public engine::Behaviour, public IBattleManager, public IExpAdReceiver {
public:
    static AutoBattleManager* Instance();

    std::shared_ptr<Threat> threat;
    CoreBattleManager* coreBattleManager = nullptr;
    AttackTranslator* attackTranslator = nullptr;
    bool win = false;
    int expGained = 0;
    std::array<float, 3> currentHp{1, 1, 1};
    float hpRegen = 0;

    // ---- what the screen shows ----
    bool waveShown = false;        // the wave label, hidden between the waves
    std::string wavePassedText;    // the banner after a wave, with the number of the wave just passed
    unsigned wavePassedPlays = 0;  // counts the banner's showings (the view plays it on a change)
    bool ended = false;            // the end panel is open
    unsigned endRevision = 0;      // counts the end panel's openings
    bool rewardBtShown = false, restartBtShown = false, noDamageBtShown = false;
    bool rewardDoubled = false;    // the end panel's numbers show twice their value
    bool loading = false;          // the loading screen on the way home
    bool autoPlace = false;        // characters placed at random each wave (runs without a player)
    std::string startError;        // why the battle could not start, empty once it runs

    void Awake() override;
    void Start() override;
    nlohmann::ordered_json Dump() const override;

    // ---- IBattleManager ----
    void OnNewWave() override;
    void OnExitBattle(bool reward) override;
    void OnWaveEnd(bool win, std::array<float, 3> healths) override;
    void OnUnitKilled(int) override {}
    void OnAdEnded() override;
    std::array<float, 3> GetCurrentHp() override { return currentHp; }
    float GetHpRegen() override { return hpRegen; }

    // ---- buttons ----
    void OnExitBattleClickRewarded();  // the double-reward and the no-damage adverts
    void OnRestart();
    void OnWaveStarted() { waveShown = true; }
    // The end panel's way home: past the interstitial when one is loaded.
    void OnExitBattleClick();
    void OnBattleStartClick() {}

    // "wave" and the number of the current wave, counted from 1.
    std::string WaveLabel() const;
    int CurrentWave() const;  // from 0
    int WaveCount() const;
    bool Ready() const { return ready_; }
    bool Finished() const { return ended; }

    void EndBattle(bool isWin, int exp);

private:
    engine::Routine SetUp();
    engine::Routine NextWaveLater();
    void GiveCharacters();
    void InitFirstWave();
    void Place();
    bool ready_ = false;
    bool adPaid_ = false;  // one advert per battle end
};
