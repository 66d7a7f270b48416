#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/colony_economy.h"
#include "core/colony_model.h"
#include "core/constants.h"
#include "platform/behaviour.h"

struct Building;

// The six buildings, their bonus tables and the build-time reduction, derived again when a
// building level, the boosts' totals or the build-speed factor changes.
class BuildingsManager : public engine::Behaviour, public IColonyHealthCap {
public:
    enum BuildingsTypes : int { HIDEOUT = 0, WAREHOUSE = 1, WORKSHOP = 2, WALL = 3, MINE = 4, TRAINING_GROUND = 5 };

    static BuildingsManager* Instance();

    std::vector<Building> buildings;
    // Levels and build timers live in ColonyModel; these read them under the saved names.
    const std::array<int, 6>& buildsLvl = ColonyModel::Instance().BuildLvls();
    const std::vector<float>& buildTimes = ColonyModel::Instance().BuildTimes();  // saved as bildsTime
    std::array<std::string, 6> buildsDiscription;

    static const std::array<int, 7> hideoutColonyHealthBonus;
    static const std::array<int, 7> hideoutCharHealthBonus;
    static const std::array<int, 7> wallHealthBonus;
    static const std::array<int, 7> workshopBonus;
    static const std::array<int, 15> mineBonus;
    static const std::array<int, 4> tgBonus;
    static const std::array<std::string, 2> hideoutBonusText, workshopBonusText, wallBonusText, mineBonusText,
        tgBonusText;
    static const std::array<std::string, 6> nameKeys, discriptionKeys;

    bool namesReady = false;

    BuildingsManager();
    ~BuildingsManager() override;
    void Awake() override;
    void Start() override;
    nlohmann::ordered_json Dump() const override;

    int GetBuildLvl(BuildingsTypes type) const;
    int GetBuildLvl(int type) const { return GetBuildLvl(static_cast<BuildingsTypes>(type)); }
    // Maximum colony health from the hideout level: its colony health bonus + 5.
    static int MaxHealthForHideout(int hideoutLvl);
    int MaxColonyHealth() const override { return MaxHealthForHideout(GetBuildLvl(HIDEOUT)); }
    // The tower's damage per part (slash, piersing, smash), pure damage being 0.
    static int GetTowerDamagePart(int bonusLvl) { return 2 * bonusLvl; }
    std::array<int, 6> GetMaxLvls() const;
    void LoadMaxLvls(const std::vector<int>& lvls);
    void SetMaxLvls(std::array<int, 6> lvls);
    // The reduction of every building's next build time, from the build-speed factor, the
    // health influence and the build boost; run when one of them or a level changes.
    void RecalculateBonusTimes();
    // How many times the reductions were derived, for the tests.
    int bonusTimeCalculations = 0;
    // Resets a building's tables to those of its kind.
    void ApplyTables(int index);

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void StartRoutineBody();
    engine::Connection startupStep_;
    engine::Routine NamingRoutine();
    engine::Routine AnnounceMaxLvls(std::array<int, 6> lvls);
    engine::Connection levelsChanged_, boostsChanged_;
    void ConnectBoosts();
};

// One building of the colony.
struct Building {
    std::string name;
    std::vector<std::string> buildSprites;  // entry L-1 for level L
    Constants::PriceGrid cost{};
    int bonusTime = 0;
    Constants::BuildTimeTable buildTime{};
    Constants::LvlReqTable buildLvlReq{};
    std::array<std::string, 2> propNames;
    std::string discription;
    bool inBuild = false;
    // The model's level under its saved name, read-only: it changes through ColonyModel's
    // commands, and reads as an int.
    class Level {
    public:
        operator int() const { return *level_; }

    private:
        friend class BuildingsManager;
        static constexpr int kNone = 0;  // a record not bound to a building of the colony
        const int* level_ = &kNone;
    };
    Level lvl;
    int maxLvl = 0;
    BuildingsManager::BuildingsTypes type = BuildingsManager::HIDEOUT;

    Constants::PriceGrid& Cost() { return cost; }
    Constants::BuildTimeTable& BuildTime() { return buildTime; }
    std::array<std::string, 2>& PropNames() { return propNames; }
    std::string& Discription() { return discription; }
    bool& InBuild() { return inBuild; }
    int Lvl() const { return lvl; }
    int& MaxLvl() { return maxLvl; }
    BuildingsManager::BuildingsTypes& Type() { return type; }
    Constants::LvlReqTable& BuildLvlReq() { return buildLvlReq; }
    // The picture of the current level (entry 0 at level 0).
    std::string SpriteForLvl() const;
};
