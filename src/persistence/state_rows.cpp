// Which manager gives and receives which part of the saved state. Managers that the
// colony screen does not have yet add their rows here when they arrive.
#include <cmath>
#include <stdexcept>

#include "characters/skills_and_bonus_manager.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "economy/boost_manager.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "economy/works_gui_controller.h"
#include "persistence/game_state_creator.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

// Fetches an instance of T and returns it by reference, so the rows need no null check. When there
// is none it throws with the name in the message, before the calling row has changed the state or
// a manager.
template <typename T>
T& Need(const char* name) {
    T* m = engine::Instance<T>();
    if (!m) throw std::runtime_error(std::string("no ") + name + " on the screen");
    return *m;
}

// Guards loops that index one list by the length of another. Only a shorter list throws: with n =
// 6, five entries fail and seven pass.
template <typename V>
void NeedSize(const V& v, size_t n, const char* what) {
    if (v.size() < n)
        throw std::runtime_error(std::string(what) + " has " + std::to_string(v.size()) + " entries, fewer than " +
                                 std::to_string(n));
}

// ---- capture, in the fixed order (rows of managers still to come are left out) ----

void CaptureGameManager(GameState& s) {
    GameManager& gm = Need<GameManager>("GameManager");
    s.colonyExp = gm.colonyExp;
    s.colonyLvl = gm.colonyLvl;
    s.health = gm.health;
    s.essenceBonusTaken = gm.essenceBonusTaken;
    s.timeOfStart = gm.startTime;
    s.gameTime = gm.mainGameTime;
    s.coinCount = gm.coinCount;
    s.speedBoost = gm.timeScale;
    s.speedBoostStart = gm.boostTime;
    s.wkReward = gm.vkReward;
    // The saved value is what RenewLatestSeen returns for the clock's current reading, not a plain
    // copy of the manager's latestSeenTime.
    s.latestSeenTime = gm.RenewLatestSeen(engine::E().Clock().Now());
}

void CaptureResources(GameState& s) {
    ResoursesManager& rm = Need<ResoursesManager>("ResoursesManager");
    // The loop writes in place, so the state's list must already be as long as the manager's.
    // Entries beyond that length keep what they held.
    NeedSize(s.resoures, rm.resoursesCount.size(), "resoures");
    for (size_t i = 0; i < rm.resoursesCount.size(); ++i) s.resoures[i] = rm.resoursesCount[i];
}

void CaptureWorks(GameState& s) {
    Works& w = Need<Works>("Works");
    s.workFirstTap = w.firstTap;
    s.mineCaveCompleted.assign(w.mineCaveCompleted.begin(), w.mineCaveCompleted.end());
}

void CaptureBuildings(GameState& s) {
    BuildingsManager& bm = Need<BuildingsManager>("BuildingsManager");
    // Six is fixed here, while delivery runs over the whole building list. With a seventh building
    // this loop would still save six and delivery would demand seven entries, so the number must
    // change together with the list. The loop writes by index, so buildsLevels and buildsState
    // need their six slots beforehand.
    NeedSize(bm.buildings, 6, "the building list");
    for (size_t i = 0; i < 6; ++i) {
        s.buildsLevels[i] = bm.buildings[i].lvl;
        s.buildsState[i] = bm.buildings[i].inBuild;
    }
    s.bildsTime = bm.buildTimes;
    auto maxLvls = bm.GetMaxLvls();
    s.buildMaxLvl = std::vector<int>(maxLvls.begin(), maxLvls.end());
}

void CaptureColonyLvl(GameState& s) {
    ColonyLvlManager& c = Need<ColonyLvlManager>("ColonyLvlManager");
    s.colonyFreePoints = c.freePoints;
    s.colonySpendPoints = c.spendPoints;
    s.buildSpeedBonus = c.buildSpeedBonus;
    s.craftSpeedBonus = c.craftSpeedBonus;
    s.healthBonus = c.healthBonus;
    s.toolIncomeBonus = c.toolIncomeBonus;
    s.workCountBonus = c.workCountBonus;
    s.workTapBonus = c.workTapBonus;
}

void CaptureBonus(GameState& s) {
    SkillsAndBonusManager& b = Need<SkillsAndBonusManager>("SkillsAndBonusManager");
    s.healthTimer = b.healthTimer;
    s.resTimer = b.resTimer;
}

void CaptureBoosts(GameState& s) {
    BoostManager& b = Need<BoostManager>("BoostManager");
    // Without the clear, a state that is captured into twice would hold the earlier boosts in
    // front of the current ones.
    s.boostStates.clear();
    for (const auto& boost : b.activeBoost) s.boostStates.push_back({boost.boostId, boost.time});
}

void CaptureWorksGui(GameState& s) {
    // The cast drops the fraction: 12.9 is saved as 12 and delivered as 12.0.
    s.workBoostCd = static_cast<int>(Need<WorksGUIController>("WorksGUIController").workBoostCd);
}

// The order of the rows is the order of the returned list. A manager added here also needs a row
// in MakeDeliveryRows, or its part is saved but not handed back.
std::vector<StateRow> MakeCaptureRows() {
    return {
        {"GameManager", CaptureGameManager},
        {"ResoursesManager", CaptureResources},
        // EventManager, QuestManager, UnitsManager, EventGenerator: with their subsystems.
        {"Works", CaptureWorks},
        {"BuildingsManager", CaptureBuildings},
        // LevelGenerator, StatisticsLogic: with their subsystems.
        {"ColonyLvlManager", CaptureColonyLvl},
        // MainInventoryManager (characters and warehouse), CraftLogic, ChestManager: with their subsystems.
        {"SkillsAndBonusManager", CaptureBonus},
        // DailyRewardController: with its subsystem.
        {"BoostManager", CaptureBoosts},
        {"WorksGUIController", CaptureWorksGui},
        // MarketController, InventoryLogic with SkillManager: with their subsystems.
    };
}

// ---- delivery ----

void DeliverGameManager(GameState& s) {
    GameManager& gm = Need<GameManager>("GameManager");
    // timePassed is not stored in the state. It is worked out on delivery from the two saved
    // times, the clock's current reading and the manager's own latestSeenTime.
    gm.timePassed =
        GameManager::SecondsAway(s.timeOfSave, s.latestSeenTime, engine::E().Clock().Now(), gm.latestSeenTime);
    gm.vkReward = s.wkReward;
    gm.colonyExp = s.colonyExp;
    gm.colonyLvl = s.colonyLvl;
    gm.startTime = s.timeOfStart;
    gm.saveTime = s.timeOfSave;
    gm.health = s.health;
    gm.mainGameTime = s.gameTime;
    gm.coinCount = s.coinCount;
    gm.essenceBonusTaken = s.essenceBonusTaken;
    // Zero means that no boost was running, and the manager and the engine then keep their present
    // speed. Otherwise the engine gets the boost on top of normal speed: a saved speedBoost of 1
    // sets the time scale to 2.
    if (s.speedBoost != 0) {
        gm.timeScale = s.speedBoost;
        engine::E().SetTimeScale(static_cast<float>(s.speedBoost + 1));
        gm.boostTime = s.speedBoostStart;
    }
}

void DeliverResources(GameState& s) {
    ResoursesManager& rm = Need<ResoursesManager>("ResoursesManager");
    NeedSize(s.resoures, rm.resoursesCount.size(), "resoures");
    for (size_t i = 0; i < rm.resoursesCount.size(); ++i) rm.resoursesCount[i] = s.resoures[i];
}

void DeliverWorks(GameState& s) {
    Works& w = Need<Works>("Works");
    // The check comes before the first write, so a list that is too short leaves Works as it was.
    NeedSize(s.mineCaveCompleted, w.mineCaveCompleted.size(), "mineCaveCompleted");
    w.firstTap = s.workFirstTap;
    for (size_t i = 0; i < w.mineCaveCompleted.size(); ++i) w.mineCaveCompleted[i] = s.mineCaveCompleted[i];
}

void DeliverBuildings(GameState& s) {
    BuildingsManager& bm = Need<BuildingsManager>("BuildingsManager");
    // buildMaxLvl is optional: a state without it passes an empty list here instead of failing.
    bm.LoadMaxLvls(s.buildMaxLvl.value_or(std::vector<int>{}));
    // Both lists are checked before the loop, so no building gets its level without its inBuild
    // flag.
    NeedSize(s.buildsLevels, bm.buildings.size(), "buildsLevels");
    NeedSize(s.buildsState, bm.buildings.size(), "buildsState");
    for (size_t i = 0; i < bm.buildings.size(); ++i) {
        bm.buildings[i].lvl = s.buildsLevels[i];
        bm.buildings[i].inBuild = s.buildsState[i];
    }
    // An empty list keeps the manager's present times. Any other list must cover them all and then
    // replaces them whole, extra entries included.
    if (!s.bildsTime.empty()) {
        NeedSize(s.bildsTime, bm.buildTimes.size(), "bildsTime");
        bm.buildTimes = s.bildsTime;
    }
}

void DeliverColonyLvl(GameState& s) {
    ColonyLvlManager& c = Need<ColonyLvlManager>("ColonyLvlManager");
    c.freePoints = s.colonyFreePoints;
    c.spendPoints = s.colonySpendPoints;
    c.buildSpeedBonus = s.buildSpeedBonus;
    c.craftSpeedBonus = s.craftSpeedBonus;
    c.healthBonus = s.healthBonus;
    c.toolIncomeBonus = s.toolIncomeBonus;
    c.workCountBonus = s.workCountBonus;
    c.workTapBonus = s.workTapBonus;
}

void DeliverBonus(GameState& s) {
    SkillsAndBonusManager& b = Need<SkillsAndBonusManager>("SkillsAndBonusManager");
    b.healthTimer = s.healthTimer;
    if (!s.resTimer.empty()) {
        NeedSize(s.resTimer, b.resTimer.size(), "resTimer");
        b.resTimer = s.resTimer;
    }
}

void DeliverBoosts(GameState& s) {
    BoostManager& b = Need<BoostManager>("BoostManager");
    // The saved boosts replace the active ones. They are copied field by field because the manager
    // has a BoostState type of its own.
    b.activeBoost.clear();
    for (const BoostState& st : s.boostStates) {
        BoostManager::BoostState boost;
        boost.boostId = st.boostId;
        boost.time = st.time;
        b.activeBoost.push_back(boost);
    }
}

void DeliverWorksGui(GameState& s) {
    Need<WorksGUIController>("WorksGUIController").workBoostCd = static_cast<float>(s.workBoostCd);
}

std::vector<StateRow> MakeDeliveryRows() {
    return {
        {"GameManager", DeliverGameManager},
        {"ResoursesManager", DeliverResources},
        {"Works", DeliverWorks},
        {"BuildingsManager", DeliverBuildings},
        {"ColonyLvlManager", DeliverColonyLvl},
        {"SkillsAndBonusManager", DeliverBonus},
        {"BoostManager", DeliverBoosts},
        {"WorksGUIController", DeliverWorksGui},
    };
}

}  // namespace

// The rows are built on the first call, and later calls return the same list, so the reference
// stays good while the program runs.
const std::vector<StateRow>& CaptureRows() {
    static const std::vector<StateRow> rows = MakeCaptureRows();
    return rows;
}

const std::vector<StateRow>& DeliveryRows() {
    static const std::vector<StateRow> rows = MakeDeliveryRows();
    return rows;
}

// Does nothing when there is no GameManager, where the rows above would throw. The startTime text
// set here is what CaptureGameManager later stores as timeOfStart.
void BeginNewGame() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->isNewGame = true;
        gm->startTime = engine::E().Clock().Now().ToGeneralText();
    }
}
