#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/colony_model.h"
#include "core/game_time.h"
#include "core/misc_func.h"
#include "platform/behaviour.h"
#include "platform/date_time.h"

class LocalizationManager;

// The colony as a whole while the colony screen is open: the main clock, colony
// health, experience and level, coins, the catch-up of the clock after an absence,
// the periodic save and the first-start offers.
class GameManager : public engine::Behaviour {
public:
    static GameManager* Instance();

    GameManager();

    // The colony's counters live in ColonyModel; these read them under the saved names.
    const int& colonyExp = ColonyModel::Instance().Exp();
    const int& colonyLvl = ColonyModel::Instance().Lvl();
    const int& coinCount = ColonyModel::Instance().Coins();
    int timePassed = 0;
    int timePassedTrue = 0;
    std::string startTime;
    std::string saveTime;
    bool isNewGame = false;
    const int& maxHealth = ColonyModel::Instance().MaxHealth();
    int maxHealthTemp = 0;  // the maximum at which health was last scaled
    const int& health = ColonyModel::Instance().Health();
    bool essenceBonusTaken = false;
    bool vkReward = false;
    GameTime oldTime;
    GameTime mainGameTime;
    int timeScale = 0;
    engine::DateTime boostTime = engine::DateTime::MinValue();
    LocalizationManager* loc = nullptr;
    int timeMove = 0;
    MiscFunc::AwayMark pauseTime;  // taken on going to the background
    // The latest wall-clock moment the colony has seen, as its own reckoning: taken from the
    // save (or the clock) when the colony starts, then moved on by the program's running time
    // (`latestSeenAt` is the running clock's reading then), never by reading the wall clock,
    // so a clock that jumps while the game runs is not taken for time lived. It stands still
    // in the background, until the catch-up on coming back.
    engine::DateTime latestSeenTime = engine::DateTime::MinValue();
    double latestSeenAt = 0;
    bool latestSeenHeld = false;
    bool ready = false;
    bool trigger = true;

    // What the colony's shell shows (its view reads these; the manager holds no widget).
    // The first-start cards waiting to be shown: the view shows one at a time, in this order.
    bool offerBetaReward = false;
    bool showNews = false;
    bool showWelcome = false;
    // The social group's card: whether it shows, and whether it is on its way out (the view
    // fades it in while it shows and out while it leaves).
    bool vkCardShown = false;
    bool vkCardLeaving = false;
    bool newGameAsked = false;  // the new-game confirmation is open

    // The social group's page; a setting, not part of the rules.
    std::string vkGroupUrl = "https://vk.com/";
    // Resources of a new game come from the screen's data.
    std::vector<int> newGameResources;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    nlohmann::ordered_json Dump() const override;

    void StartFromLoadedData(float timePassed);
    // The real seconds an absence earns since the save (MiscFunc::CreditAway), from its time
    // and the reckoning it kept; a save time that cannot be read counts from the reckoning
    // alone, and with neither nothing is paid. A gap beyond what an int holds earns the capped
    // day. `seen` becomes the colony's reckoning after the absence.
    static int SecondsAway(const std::string& timeOfSave, const std::optional<engine::DateTime>& latestSeen,
                           const engine::DateTime& now, engine::DateTime& seen);
    // The colony's reckoning of now: what a save or a pause records as the latest moment seen.
    engine::DateTime LatestSeen();
    // The reckoning starts again from `moment`, now.
    void SetLatestSeen(const engine::DateTime& moment);
    // One level-up step when the experience reaches the level's need: at most one level a
    // frame, the next step on the next frame while the surplus lasts. Runs when experience or
    // the level changes, not every frame.
    void CheckForLvlUp();
    // The maximum health follows the hideout (a building level changed); health keeps its share
    // when the maximum grows.
    void FollowMaxHealth();
    // How many times each ran, for the tests.
    int lvlUpChecks = 0;
    int maxHealthFollows = 0;
    float GetLevelProgress() const;
    float GetFloathHealth() const;
    float GetHealthInfluence() const { return 1.0f; }
    void OnNewDay();
    void StopTime();
    void ChangeTimeScale();
    // "exp/need" of the current level, as the level bar's pop-up shows it.
    std::string ExpText() const;
    void OnWelcomeBtClick(bool response);
    void GetBetaReward();
    void SkipBetaReward() { offerBetaReward = false; }
    void CloseNews() { showNews = false; }
    void GetEssenceBonus();
    void OnNewGameClick();
    void OnCloseNewGameDialog();
    void OnCloseNewGame();
    void OnAcceptNewGame();
    void OnVkBtClick();
    // The debug panel's grant: materials 0..9 or, for 10, coins.
    void OnGetResClick(int ind, int amount);

    // Maximum health from the hideout (BuildingsManager); with no buildings there is no
    // hideout, and the maximum is that of a hideout of level 0.
    static int MaxHealthNow();
    static constexpr int kNoHideoutMaxHealth = 5;
    // How long the social card takes to fade in or out, and how long it stays in between.
    static constexpr double kVkCardFadeSeconds = 0.1;
    static constexpr double kVkCardHoldSeconds = 5.0;

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void StartRoutineBody();
    engine::Connection startupStep_;
    engine::Connection modelChanged_;
    engine::Routine NextLvlUp();
    int64_t lvlUpFrame_ = -1;  // the frame of the last level-up step
    bool lvlUpQueued_ = false;
    engine::Routine ClockStep();
    engine::Routine SaveTimer();
    engine::Routine ReviewTimer();
    engine::Routine VkPrompt();
    void DestroyAttackTranslators();
    void ShowFirstStartPanels();
    void StartFirstQuest();
};
