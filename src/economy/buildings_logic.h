#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/colony_model.h"
#include "core/colony_ticker.h"
#include "platform/behaviour.h"
#include "core/misc_func.h"
#include "platform/date_time.h"

class BuildingsManager;
class GameManager;
class ResoursesManager;
class IEconomyBonusSource;
class Works;
class LocalizationManager;
struct Building;

// The advert progress of a building under construction: one dot per advert
// needed, green once watched; when every dot is green the upgrade finishes.
class CreateAdBtController : public engine::Behaviour {
public:
    std::vector<bool> dots;  // green or grey
    int points = 0;
    std::string greenDot = "emoji:🟢";
    std::string greyDot = "emoji:⚪";
    std::string id;

    void Update() override;
    nlohmann::ordered_json Dump() const override;
};

// Construction: starting, finishing at once, cancelling, progress over game time,
// catch-up after an absence and advert progress. The colony view shows it.
class BuildingsLogic : public engine::Behaviour {
public:
    static BuildingsLogic* Instance();

    std::vector<CreateAdBtController*> adBts;
    // Per building: an upgrade can start now (not running, not capped, materials enough).
    std::array<bool, 6> upgradeMarks{};
    // Dots on the three kinds of advert button: short, medium and long upgrades.
    std::array<int, 3> adBtDots{2, 3, 4};
    Works* works = nullptr;
    bool pause = false;
    IEconomyBonusSource* skillsAndBonusManager = nullptr;
    BuildingsManager* buildingsManager = nullptr;
    GameManager* gameManager = nullptr;
    ResoursesManager* resoursesManager = nullptr;
    LocalizationManager* locManager = nullptr;
    bool ready = false;
    MiscFunc::AwayMark pauseTime;  // taken on going to the background

    void Start() override;
    void FixedUpdate() override { ColonyTicker::Instance().FixedStep(); }
    void OnApplicationPause(bool paused) override;
    nlohmann::ordered_json Dump() const override;

    void OnBuildClick(int buildInd);
    void OnInstantBuildClick(int buildInd);
    void OnBuildCancelClick(int buildInd);
    void OnAdCompleted(const std::string& id);
    void OnAdContruct(int buildInd);
    void StartFromLoadedData(float timePassed);
    // Coins for finishing the next level at once.
    static int InstantPrice(int lvl) { return 2 * lvl + 2; }
    // 0, 1 or 2: the advert button kind for an upgrade of `tableTime` seconds.
    static int AdButtonKind(int tableTime);
    bool CanPay(const Building& b) const;
    // The price of a building's next level.
    static ColonyModel::Amounts CostOf(const Building& b);
    // The share of a running upgrade done, 0 to 1 (0 when none runs).
    float BuildProgress(int buildInd) const;
    // The advert progress of a running upgrade, or null.
    CreateAdBtController* AdFor(int buildInd) const;

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void StartRoutineBody();
    engine::Connection startupStep_;
    engine::Routine UpgradeMarks();
    void OnBuild(int ind);
    void StartProcessView(int ind);
    void OnBuildEnd(int ind);
    void RemoveAdButtons(int ind);
    // The ticker's construction stage.
    void Progress(float seconds);
    engine::Connection constructionStage_;
};
