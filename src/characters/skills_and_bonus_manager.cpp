/*
 * Derives the colony's speed factors and income rates, writes the rates into ColonyModel and lets
 * the ColonyTicker stages turn them into points and whole units, 3600 points to a unit. When a
 * building level changes the factors come first, because CalculateToolWork reads bonusToolsIncome;
 * Recalculate then sums the tools and CalculateWorks lays the works on top. Kits and the works'
 * availability signal Recalculate directly. The start-up step pays for the time away and reports
 * it before `started` lets the ticker stages act.
 */
#include "characters/skills_and_bonus_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/colony_startup.h"
#include "core/colony_state.h"
#include "core/counter.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "economy/boost_manager.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/income_window_controller.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "items/armor_item_manager.h"
#include "items/character_inventory.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"

SkillsAndBonusManager* SkillsAndBonusManager::Instance() { return engine::Instance<SkillsAndBonusManager>(); }

// A colony screen's aggregator starts with no points and no rates; delivery brings the points.
SkillsAndBonusManager::SkillsAndBonusManager() { ColonyModel::Instance().ResetProduction(); }

int SkillsAndBonusManager::CraftBoost() const {
    auto* boosts = BoostManager::Instance();
    return boosts ? boosts->craftBoost : 0;
}

void SkillsAndBonusManager::Start() {
    FindReferences();
    ColonyTicker& ticker = ColonyTicker::Instance();
    productionStage_ = ticker.Connect(ColonyTicker::Stage::Production, [this](float dt) {
        // A tick that comes before the start-up step is dropped, so nothing is collected from the
        // points until the away summary has read them.
        if (started) Produce(dt);
    });
    healthStage_ = ticker.Connect(ColonyTicker::Stage::Health, [this](float dt) {
        if (started) RecoverHealth(dt);
    });
    ConnectSources();
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Bonuses, [this] { StartRoutineBody(); });
}

void SkillsAndBonusManager::StartRoutineBody() {
    colonyLvlManager = ColonyLvlManager::Instance();
    resoursesManager = ResoursesManager::Instance();
    FindReferences();
    ConnectSources();
    // Only an empty link is filled; a bonus source that is already set stays. OnDestroy empties
    // the link again, which lets the next screen's aggregator take it.
    if (toolCatalogue_ && !toolCatalogue_->bonusLogic) toolCatalogue_->bonusLogic = this;
    // Craft durations follow the bonuses too.
    if (auto* w = WeaponItemsManager::Instance(); w && !w->bonusLogic) w->bonusLogic = this;
    if (auto* a = ArmorItemManager::Instance(); a && !a->bonusLogic) a->bonusLogic = this;
    // Sets healthRecovery and the tools' idle rates, which the catch-up multiplies by the time
    // away. With healthRecovery still at its initial 0, the time away would bring no health.
    Recalculate();
    CalculateWorks();  // the works' rates, before the catch-up reads them
    // While this is set, StartFromLoadedData does not open the away dialog, because SetIdleIncome
    // below reports the same gains through the income window.
    startupCatchUp_ = true;
    if (auto* gm = GameManager::Instance()) StartFromLoadedData(static_cast<float>(gm->timePassedTrue));
    startupCatchUp_ = false;
    CalculateCraftAndBuildSpeed();
    // Runs again after the factors, so that the tool rates take up the new bonusToolsIncome.
    Recalculate();
    SetIdleIncome();
    started = true;
}

void SkillsAndBonusManager::CalculateCraftAndBuildSpeed() {
    auto* colony = ColonyLvlManager::Instance();
    auto* bm = BuildingsManager::Instance();
    int w = bm ? bm->GetBuildLvl(BuildingsManager::WORKSHOP) : 0;
    int craftPoints = colony ? colony->craftSpeedBonus : 0;
    int toolPoints = colony ? colony->toolIncomeBonus : 0;
    int buildPoints = colony ? colony->buildSpeedBonus : 0;
    // Two workshop levels share one table entry: levels 3 and 4 both give index 2. The clamp keeps
    // a level beyond the table on its last entry.
    int idx = std::clamp((w + 1) / 2, 0, static_cast<int>(BuildingsManager::workshopBonus.size()) - 1);
    // A multiplier on craft time, where less is faster: a table value of 110 with 2 craft points
    // gives 1 - (110 + 10 - 100) / 100 = 0.8.
    bonusCraftSpeed = 1.0f - static_cast<float>(BuildingsManager::workshopBonus[idx] + craftPoints * 5 - 100) / 100.0f;
    // Each point adds a twentieth, so 5 points give 1.25; without a colony manager the factor is a
    // neutral 1.
    bonusToolsIncome = static_cast<float>(toolPoints) / 20.0f + 1.0f;
    const float buildSpeed = 1.0f - static_cast<float>(buildPoints * 5) / 100.0f;
    bonusWorkReward = colony ? colony->workCountBonus : 0;
    // The build times are redone only when the factor moves, since this method also runs for
    // building level changes that leave the build points alone.
    if (buildSpeed != bonusBuildSpeed) {
        bonusBuildSpeed = buildSpeed;
        if (bm) bm->RecalculateBonusTimes();  // the build times follow the factor
    }
}

// Goes through a temporary ToolIncome, so the result is rounded by the same BonusAt that
// CalculateToolWork uses.
int SkillsAndBonusManager::ToolBonus(float factor, int count) { return ToolIncome{.count = count}.BonusAt(factor); }

// Called from both Start and the start-up step, because a source may not exist yet the first time.
// The Connected() checks keep a second call from subscribing twice, which would run Recalculate
// twice per signal.
void SkillsAndBonusManager::ConnectSources() {
    // The rates are derived again only when what they are made of changes.
    for (size_t c = 0; c < inventories.size(); ++c)
        if (inventories[c] && !kitChanged_[c].Connected())
            kitChanged_[c] = inventories[c]->kitChanged.Connect([this] { Recalculate(); });
    if (!modelChanged_.Connected())
        modelChanged_ = ColonyModel::Instance().changed.Connect([this](ColonyModel::Change c) {
            if (c != ColonyModel::Change::BuildingLevels) return;
            CalculateCraftAndBuildSpeed();
            Recalculate();
        });
    if (Works* works = Works::Instance(); works && !worksChanged_.Connected())
        worksChanged_ = works->availabilityChanged.Connect([this] { Recalculate(); });
}

// Fills only the empty inventory slots, and scans the scene only if there is one; an inventory
// whose charCode is outside 0 to 2 is ignored, as it would index past the array.
void SkillsAndBonusManager::FindReferences() {
    // The screen usually hands the inventories over; a missing one is looked for once.
    if (std::find(inventories.begin(), inventories.end(), nullptr) != inventories.end())
        for (CharacterInventory* inv : engine::E().FindObjectsOfType<CharacterInventory>())
            if (inv->charCode >= 0 && inv->charCode < 3 && !inventories[inv->charCode]) inventories[inv->charCode] = inv;
    toolCatalogue_ = ToolItemsManager::Instance();
}

void SkillsAndBonusManager::RefreshToolBonuses() {
    // The catalogue's shown bonus follows the factor; worn tools take theirs from the factor
    // itself (CalculateToolWork), so a tool worn without a catalogue on screen still gets it.
    if (toolCatalogue_) toolCatalogue_->RecalculateToolsIncome();
}

// A tool yields its own material and all those with a lower index. With resType 3, a count of 8
// and a factor of 1.25, the bonus is 2, so 10 is added to each of the entries 0 to 3. Health tools
// add nothing here, and a type that is neither ACTIVE nor TAP counts as idle.
void SkillsAndBonusManager::CalculateToolWork(const Tool& tool, int /*charInd*/) {
    const ToolIncome& income = tool.toolIncome;
    if (income.resType == Constants::HEALTH) return;
    int top = std::min(static_cast<int>(income.resType), 9);
    std::array<int, 10>* target = &toolIdle_;
    if (income.type == ToolIncome::ACTIVE) target = &toolActive_;
    if (income.type == ToolIncome::TAP) target = &toolTap_;
    const int perTool = income.count + income.BonusAt(bonusToolsIncome);
    for (int k = 0; k <= top; ++k) (*target)[k] += perTool;
}

// Sums the tools from zero each time, so it can be called repeatedly without rates piling up. The
// tap sums are not sent to the model here: CalculateWorks must come last, since it starts from
// toolTap_ and sends tools and works together.
void SkillsAndBonusManager::Recalculate() {
    ++recalculations;
    RefreshToolBonuses();
    toolTap_.fill(0);
    toolActive_.fill(0);
    toolIdle_.fill(0);
    for (int c = 0; c < 3; ++c) {
        CharacterInventory* inv = inventories[c];
        if (!inv) continue;
        for (const HeldTool& tool : inv->charTools)
            if (tool) CalculateToolWork(*tool, c);
    }
    healthRecovery = 60;
    ColonyModel& model = ColonyModel::Instance();
    model.SetRates(ColonyModel::Income::Active, toolActive_);
    model.SetRates(ColonyModel::Income::Idle, toolIdle_);
    CalculateWorks();
}

void SkillsAndBonusManager::CalculateWorks() {
    // The works' rates and taps, beside the tools' taps.
    ColonyModel& model = ColonyModel::Instance();
    ColonyModel::Rates work = model.Rate(ColonyModel::Income::Work);
    // Starts from the tools' own taps rather than the model's tap rates, which already contain the
    // works; otherwise each call would add the works' taps once more.
    ColonyModel::Rates tap = toolTap_;
    if (Works* works = Works::Instance()) {
        for (const Work& w : works->works) {
            if (!w.isAvailable) continue;
            int r = static_cast<int>(w.resType);
            // The work rate is assigned while the tap power is added, because tools contribute
            // taps to the same material.
            work[r] = works->GetWorkPower(w.resType);
            tap[r] += works->GetWorkTapPower(w.resType);
        }
    }
    model.SetRates(ColonyModel::Income::Work, work);
    model.SetRates(ColonyModel::Income::Tap, tap);
}

void SkillsAndBonusManager::Produce(float seconds) {
    ColonyModel& model = ColonyModel::Instance();
    model.AdvanceProduction(seconds);
    model.CollectProduction();
}

// Gathers 60 points a second at the recovery rate Recalculate sets, so one health point, worth
// 3600, takes a minute.
void SkillsAndBonusManager::RecoverHealth(float seconds) {
    ColonyModel& model = ColonyModel::Instance();
    model.AddHealthPoints(seconds * static_cast<float>(healthRecovery));
    model.CollectHealth();
}

void SkillsAndBonusManager::UpdateSliders() {
    // Whole units out of the points of the six materials, and whole health points.
    ColonyModel& model = ColonyModel::Instance();
    model.CollectProduction();
    model.CollectHealth();
}

bool SkillsAndBonusManager::HealthFull() const {
    auto* gm = GameManager::Instance();
    return gm && gm->health >= gm->maxHealth;
}

// With 1800 points gathered and a recovery of 60, (3600 - 1800) / 60 gives 30 seconds. The zero
// check guards the division.
int SkillsAndBonusManager::SecondsToNextHealthPoint() const {
    if (healthRecovery == 0) return 0;
    // Under a second to go reads as one second, not as a blank.
    return std::max(1, (3600 - static_cast<int>(healthTimer)) / healthRecovery);
}

float SkillsAndBonusManager::HealthRecoveryFill() const {
    auto* gm = GameManager::Instance();
    return gm && gm->health == gm->maxHealth ? 1.0f : healthTimer / 3600.0f;
}

void SkillsAndBonusManager::FrameStep() {}

void SkillsAndBonusManager::Update() {
    if (!started) return;
    FrameStep();
}

void SkillsAndBonusManager::StartFromLoadedData(float timePassed) {
    // Time away is paid for twelve hours at most.
    float t = std::min(timePassed, 43200.0f);
    if (t < 0) t = 0;  // a clock set back pays nothing rather than taking income away
    ColonyModel& model = ColonyModel::Instance();
    // Health recovers at a fifth of the playing rate while away: an hour brings 3600 * 60 / 5 =
    // 43200 points, which is 12 health instead of 60.
    model.AddHealthPoints(t * static_cast<float>(healthRecovery) / 5.0f);
    for (int k = 0; k < 10; ++k) model.AddProduction(k, t * static_cast<float>(resIdleIncoming[k]));
    if (!startupCatchUp_) SetIdleIncomeDialog();
}

void SkillsAndBonusManager::SetIdleIncome() {
    // Entries 0 to 9 hold whole units of the materials and entry 11 holds health. They are filled
    // even after a trip, when no window is shown, so GetIdleIncome still returns them.
    idleIncomeresult = {};
    if (healthTimer > 3600) idleIncomeresult[11] = static_cast<int>(healthTimer / 3600);
    for (int k = 0; k < 10; ++k) idleIncomeresult[k] = static_cast<int>(resTimer[k]) / 3600;
    // The summary is of time the game was closed or in the background: a trip through the
    // level map or a battle was play, and what it brought is simply there.
    if (auto* state = ColonyState::Instance(); state && state->IsBackFromTrip()) return;
    if (auto* income = IncomeWindowController::Instance()) income->Show(idleIncomeresult);
}

bool SkillsAndBonusManager::SetIdleIncomeDialog() {
    idleIncomeItems.clear();
    for (int k = 0; k < 9; ++k) {
        int points = static_cast<int>(resTimer[k]);
        // The threshold is two whole units: 9000 points are listed as 2, while 5000 points are
        // left out even though they hold one unit.
        if (points >= 7200) idleIncomeItems.push_back({k, points / 3600});
    }
    idleIncomeDialogOpen = !idleIncomeItems.empty();
    return idleIncomeDialogOpen;
}

void SkillsAndBonusManager::CloseIdleIncomeDialog() {
    idleIncomeDialogOpen = false;
    idleIncomeItems.clear();
}

void SkillsAndBonusManager::OnDestroy() {
    // The tool catalogue lives for the whole run; it must not keep reading a gone screen.
    if (auto* tools = ToolItemsManager::Instance(); tools && tools->bonusLogic == this) tools->bonusLogic = nullptr;
    // The link is cleared only if it points here, so another bonus source set in the meantime is
    // kept.
    if (auto* w = WeaponItemsManager::Instance(); w && w->bonusLogic == this) w->bonusLogic = nullptr;
    if (auto* a = ArmorItemManager::Instance(); a && a->bonusLogic == this) a->bonusLogic = nullptr;
    toolCatalogue_ = nullptr;
}

void SkillsAndBonusManager::OnApplicationPause(bool paused) {
    if (auto away = MiscFunc::SecondsAway(paused, pauseTime)) {
        // Pays before Recalculate, so the time away is counted at the rates that were in force
        // when the game went to the background.
        StartFromLoadedData(static_cast<float>(*away));
        Recalculate();
    }
}

nlohmann::ordered_json SkillsAndBonusManager::Dump() const {
    return {{"bonusCraftSpeed", bonusCraftSpeed},
            {"bonusBuildSpeed", bonusBuildSpeed},
            {"bonusToolsIncome", bonusToolsIncome},
            {"bonusWorkReward", bonusWorkReward},
            {"healthRecovery", healthRecovery},
            {"healthTimer", healthTimer},
            {"resWorkIncoming", resWorkIncoming},
            {"resActiveIncoming", resActiveIncoming},
            {"resIdleIncoming", resIdleIncoming},
            {"resTapIncoming", resTapIncoming},
            {"resTimer", resTimer},
            {"idleIncomeresult", idleIncomeresult}};
}
