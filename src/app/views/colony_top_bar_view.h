#pragma once
#include <string>

#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

// The colony's top bar: coins, health with its recovery timer, the colony level bar
// (a tap shows the experience over it), the clock, settings and "new game" with its
// confirmation. Reads GameManager and SkillsAndBonusManager; calls their commands.
class ColonyTopBarView : public engine::Behaviour {
public:
    // The experience pop-up covers the level bar it explains, under the level's caption.
    static constexpr float kExpPopupSeconds = 1.5f;
    // The level bar moves to a new share over this long (its background takes the share at once);
    // a share that changes meanwhile is taken once the move has ended.
    static constexpr double kLvlBarSeconds = 0.5;

    // Screen objects the colony shows (names as the game calls them).
    engine::Panel* top = nullptr;
    engine::Text* coinText = nullptr;
    engine::Widget* coinAdSlot = nullptr;  // beside the coins: the coin advert's button
    engine::Text* lvlText = nullptr;
    engine::Text* clockText = nullptr;
    engine::Image* healthBar = nullptr;
    engine::Text* healthText = nullptr;
    engine::Image* healthIcone = nullptr;  // the recovery of the next health point
    engine::Image* lvlBar = nullptr;
    engine::Image* lvlBarBg = nullptr;
    engine::Button* expLineBt = nullptr;
    engine::Panel* healthAlertCanvas = nullptr;
    engine::Text* healthTimerLabel = nullptr;
    engine::Text* healthTimerText = nullptr;

    void Awake() override;
    void Update() override;
    void OnExpLineClick();
    nlohmann::ordered_json Dump() const override;

private:
    void OpenNewGameDialog();
    // Moves the level bar towards `share` (below 0: past the last level, both bars empty).
    void StepLevelBar(float share);
    struct LevelBar {
        float from = 0, to = 0;
        double startedAt = -1e9;  // real seconds
        float Fill(double now) const;
    } levelBar_;
    engine::Panel* expPopup_ = nullptr;
    double expPopupUntil_ = 0;
    engine::Panel* newGameDialog_ = nullptr;
    // What the texts show now (a change rebuilds them).
    struct Shown {
        int health = -1, maxHealth = -1, coins = -1, clockMinutes = -1, lvl = -1000, timerSeconds = -2;
    } shown_;
    // Health and coins are rewritten when the colony's model tells they changed.
    void ShowHealth();
    void ShowCoins();
    engine::Connection modelChanged_;
};
