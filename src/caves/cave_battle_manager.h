#pragma once
#include <array>
#include <memory>
#include <string>

#include "battle/i_battle_manager.h"
#include "battle/unit.h"
#include "caves/cave.h"
#include "core/battle_ad.h"
#include "core/colony_model.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

class CaveInventoryLogic;
class CaveMarketLogic;
class CaveStashLogic;
class CaveTranslator;
class CoreBattleManager;

// The cave battle: the cave's waves one after another on the battle engine, the characters
// bare-handed and unarmoured at the start, never a wall, no recovery between waves, cave coins
// per wave and per kill, the cave menu (market, stash, inventory) between waves, and the result
// written into the hand-over for the colony. No widget: the cave views read the fields below.
class CaveBattleManager : public engine::Behaviour, public IBattleManager, public IExpAdReceiver {
public:
    static CaveBattleManager* Instance();

    Cave cave;
    CoreBattleManager* coreBattleManager = nullptr;
    CaveTranslator* caveTranslator = nullptr;
    CaveMarketLogic* caveMarketLogic = nullptr;
    CaveInventoryLogic* caveInventoryLogic = nullptr;
    CaveStashLogic* caveStashLogic = nullptr;
    int coinCount = 0;
    bool win = false;
    int expGained = 0;
    std::array<float, 3> currentHp{1, 1, 1};  // health fractions for the next wave
    bool inMenu = false;                      // the cave menu is open: placement ignores touches

    // ---- what the screen shows ----
    bool waveShown = false;
    std::string wavePassedText;
    unsigned wavePassedPlays = 0;
    bool ended = false;  // the end panel is open
    unsigned endRevision = 0;
    bool doubleExpBtShown = false, noDamageBtShown = false;
    bool rewardDoubled = false;
    bool loading = false;
    bool autoPlace = false;  // characters placed at random each wave (runs without a player)
    std::string startError;
    // Coins, health, the menu or the wave changed: the cave views refresh on it.
    engine::Signal<> changed;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

    // ---- IBattleManager ----
    void OnNewWave() override;
    void OnExitBattle(bool reward) override;
    void OnWaveEnd(bool win, std::array<float, 3> healths) override;
    void OnUnitKilled(int unitId) override;
    void OnAdEnded() override;
    std::array<float, 3> GetCurrentHp() override { return currentHp; }
    float GetHpRegen() override { return 0; }

    // ---- the cave's wallet and the characters' health, for the cave panels ----
    // Takes `price` coins; refused (nothing taken) when the coins are short or the price negative.
    ColonyResult Pay(int price);
    void Earn(int coins);
    // Sets character c's health fraction (0..1) for the next wave.
    ColonyResult SetHealth(int c, float fraction);

    // ---- buttons ----
    void ClearCharsItems();
    // The cave menu, between waves only (MenuAvailable); while open the placement takes no touch.
    void OnOpenCaveUIClick();
    void OnCloseCaveUIClick();
    // A character was revived (its health already set above 0): the placement opens again with it.
    void OnResurect();
    void OnBattleStartClick() {}
    void OnExitBattleClick();
    void OnExitBattleClickRewarded();  // the double-experience and the no-damage adverts

    std::string WaveLabel() const;  // "wave N/M"
    int CurrentWave() const;        // from 0
    int WaveCount() const { return cave.waveCount; }
    bool Ready() const { return ready_; }
    // The cave menu may open: the placement of a wave is up and the expedition goes on.
    bool MenuAvailable() const;
    void EndBattle(bool isWin, int exp);

    static constexpr int kStartDamage = 100;  // what the hand-over says a loss costs until an advert spares it
    // Cave coins for the end of wave `wave` (from 0), won or lost, and for a kill.
    static int WaveCoins(int wave) { return 2 * wave + 10; }
    static int KillCoins(int powerCost) { return 2 * powerCost; }

private:
    // What a character's record (100..102) wore before the cave, put back when the screen goes.
    struct Worn {
        UnitPtr record;
        HeldWeapon weapon;
        HeldArmor armor;
        ActiveSkillPtr activeSkill;
        PassiveSkillPtr passiveSkill;
        std::shared_ptr<StatsBonus> statsBonus;
        StatsBonus bonus;
        std::string sprite;
    };
    engine::Routine SetUp();
    engine::Routine NextWaveLater();
    void GiveCharacters();
    void InitWave();
    void Place();
    void BlockPlacement(bool blocked);
    std::array<Worn, 3> before_{};
    bool ready_ = false;
    bool adPaid_ = false;
};
