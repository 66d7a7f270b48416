#pragma once
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/colony_model.h"
#include "core/colony_ticker.h"
#include "economy/economy_bonus_source.h"
#include "items/item.h"
#include "items/item_bonus_source.h"
#include "platform/behaviour.h"
#include "core/misc_func.h"
#include "platform/date_time.h"

class CharacterInventory;
class ColonyLvlManager;
class ResoursesManager;
class ToolItemsManager;

// Turns buildings and colony bonus points into the factors that crafting, building
// and tools use; holds the production state and runs it every frame; recovers
// colony health over time; pays the income gathered while the game was away.
class SkillsAndBonusManager : public engine::Behaviour, public IItemBonusSource, public IEconomyBonusSource {
public:
    static SkillsAndBonusManager* Instance();
    SkillsAndBonusManager();

    std::array<CharacterInventory*, 3> inventories{};
    float bonusCraftSpeed = 0;
    float bonusBuildSpeed = 0;
    float bonusToolsIncome = 1;
    int bonusWorkReward = 0;
    int healthRecovery = 0;
    // The production state lives in ColonyModel; these read it under the saved names.
    const float& healthTimer = ColonyModel::Instance().HealthTimer();
    const std::array<int, 10>& resActiveIncoming = ColonyModel::Instance().Rate(ColonyModel::Income::Active);
    const std::array<int, 10>& resIdleIncoming = ColonyModel::Instance().Rate(ColonyModel::Income::Idle);
    const std::array<int, 10>& resTapIncoming = ColonyModel::Instance().Rate(ColonyModel::Income::Tap);
    const std::array<int, 10>& resWorkIncoming = ColonyModel::Instance().Rate(ColonyModel::Income::Work);
    const std::vector<float>& resTimer = ColonyModel::Instance().ResTimer();  // saved
    std::array<int, 12> idleIncomeresult{};
    // The dialog of what came in while away: open or not, and its lines (material, whole units).
    bool idleIncomeDialogOpen = false;
    std::vector<std::pair<int, int>> idleIncomeItems;
    MiscFunc::AwayMark pauseTime;  // taken on going to the background
    ColonyLvlManager* colonyLvlManager = nullptr;
    ResoursesManager* resoursesManager = nullptr;
    bool started = false;

    void Start() override;
    void FixedUpdate() override { ColonyTicker::Instance().FixedStep(); }
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

    // IItemBonusSource, read by the item catalogues every frame.
    float BonusCraftSpeed() const override { return bonusCraftSpeed; }
    float BonusToolsIncome() const override { return bonusToolsIncome; }
    int CraftBoost() const override;
    // IEconomyBonusSource, read by the buildings and the works.
    float BonusBuildSpeed() const override { return bonusBuildSpeed; }
    int ResWorkIncoming(int r) const override { return resWorkIncoming[static_cast<size_t>(r)]; }
    int ResActiveIncoming(int r) const override { return resActiveIncoming[static_cast<size_t>(r)]; }
    int ResIdleIncoming(int r) const override { return resIdleIncoming[static_cast<size_t>(r)]; }
    int ResTapIncoming(int r) const override { return resTapIncoming[static_cast<size_t>(r)]; }

    void CalculateCraftAndBuildSpeed() override;
    void Recalculate() override;
    void CalculateWorks();
    void CalculateToolWork(const Tool& tool, int charInd);
    // The ticker's production and health stages: `seconds` of play.
    void Produce(float seconds);
    void RecoverHealth(float seconds);
    void UpdateSliders();
    // The health recovery the top bar shows: whether health recovers at all, whether it is
    // full, the seconds to the next point (at least one) and the share of the point gathered.
    bool HealthRecovers() const { return healthRecovery != 0; }
    bool HealthFull() const;
    int SecondsToNextHealthPoint() const;
    float HealthRecoveryFill() const;
    void StartFromLoadedData(float timePassed);
    void SetIdleIncome();
    // Opens the dialog of what came in while away (materials of two units or more); true when it opened.
    bool SetIdleIncomeDialog();
    const std::array<int, 12>& GetIdleIncome() const { return idleIncomeresult; }
    void CloseIdleIncomeDialog();
    // The aggregator's frame. The rates are no longer derived here: they follow the signals of
    // what they are made of (a character's kit, a building level, the works' availability), and
    // production itself runs on the colony ticker.
    void FrameStep();
    // How many times the rates were derived (Recalculate), for the tests and the dump.
    int recalculations = 0;
    // bonus = bonusToolsIncome x count - count, rounded half to even.
    static int ToolBonus(float bonusToolsIncome, int count);

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void StartRoutineBody();
    engine::Connection startupStep_;
    void RefreshToolBonuses();
    // The objects it works with, found once at start rather than by a scan every frame.
    void FindReferences();
    bool startupCatchUp_ = false;
    engine::Connection productionStage_, healthStage_;
    std::array<engine::Connection, 3> kitChanged_;
    engine::Connection modelChanged_, worksChanged_;
    void ConnectSources();
    // The tools' rates while Recalculate adds them up, before they go to the model.
    ColonyModel::Rates toolActive_{}, toolIdle_{}, toolTap_{};
    ToolItemsManager* toolCatalogue_ = nullptr;
};
