/*
 * Fills the six building records from content and constant tables, binds each to its level in
 * ColonyModel, and keeps their build-time reductions current. Awake creates the records, so it
 * must run before anything that indexes them. Start subscribes a start-up step that derives the
 * first reductions and launches the naming coroutine, which replaces the keys with texts once
 * these are ready. From then on, level changes in the model and changes in the boosts' totals lead
 * back to RecalculateBonusTimes. Level caps take their own path: LoadMaxLvls sets them silently,
 * while SetMaxLvls first announces the ones that rise.
 */
#include "economy/buildings_manager.h"

#include <algorithm>
#include <cmath>

#include "core/colony_startup.h"
#include "core/colony_state.h"
#include "core/game_manager.h"
#include "core/top_message_manager.h"
#include "economy/boost_manager.h"
#include "economy/content.h"
#include "economy/economy_bonus_source.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"

const std::array<int, 7> BuildingsManager::hideoutColonyHealthBonus{0, 10, 20, 30, 40, 50, 60};
const std::array<int, 7> BuildingsManager::hideoutCharHealthBonus{0, 10, 20, 30, 40, 50, 60};
const std::array<int, 7> BuildingsManager::wallHealthBonus{0, 6, 10, 16, 20, 30, 40};
const std::array<int, 7> BuildingsManager::workshopBonus{100, 110, 120, 130, 140, 150, 160};
const std::array<int, 15> BuildingsManager::mineBonus{-1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
const std::array<int, 4> BuildingsManager::tgBonus{20, 30, 40, 50};
const std::array<std::string, 2> BuildingsManager::hideoutBonusText{"hideoutBonus1", "hideoutBonus2"};
const std::array<std::string, 2> BuildingsManager::workshopBonusText{"worshopBonus1", "worshopBonus2"};
const std::array<std::string, 2> BuildingsManager::wallBonusText{"wallBonus1", "wallBonus2"};
const std::array<std::string, 2> BuildingsManager::mineBonusText{"mineBonus1", "mineBonus2"};
const std::array<std::string, 2> BuildingsManager::tgBonusText{"tgBonus1", "tgBonus2"};
const std::array<std::string, 6> BuildingsManager::nameKeys{"hideout", "warehouse", "workshop",
                                                            "wall",    "mine",      "training_field"};
const std::array<std::string, 6> BuildingsManager::discriptionKeys{
    "hideout_disk", "warehouse_disk", "workshop_disk", "wall_disk", "mine_disk", "training_field_disk"};

BuildingsManager* BuildingsManager::Instance() { return engine::Instance<BuildingsManager>(); }

BuildingsManager::BuildingsManager() = default;
BuildingsManager::~BuildingsManager() = default;

// Levels 0 and 1 share the first picture, and a level past the list keeps the last one: with three
// pictures, level 7 gives entry 2. Without pictures the result is an empty string.
std::string Building::SpriteForLvl() const {
    if (buildSprites.empty()) return "";
    size_t i = lvl <= 0 ? 0 : static_cast<size_t>(lvl - 1);
    return buildSprites[std::min(i, buildSprites.size() - 1)];
}

void BuildingsManager::Awake() {
    nlohmann::json data = ReadContent("buildings.json");
    auto list = data.find("buildings");
    // Six records exist even when the content cannot be read. Such a building has level 0, cap 0
    // and no pictures, but its tables still come from the constants.
    buildings.assign(6, Building{});
    std::array<int, 6> lvls{};
    for (int i = 0; i < 6; ++i) {
        Building& b = buildings[i];
        b.type = static_cast<BuildingsTypes>(i);
        b.name = nameKeys[i];
        ApplyTables(i);
        // Entries are matched by position, so their order in the content must follow
        // BuildingsTypes.
        if (list != data.end() && list->is_array() && i < static_cast<int>(list->size())) {
            const auto& entry = (*list)[i];
            b.buildSprites = ContentValue<std::vector<std::string>>(entry, "buildSprites", {});
            // Levels are collected apart because Building::lvl is read-only; the model receives
            // them together in ResetBuildings.
            lvls[static_cast<size_t>(i)] = std::clamp(ContentValue<int>(entry, "lvl", 0), 0, 10);
            b.inBuild = ContentValue<bool>(entry, "inBuild", false);
            b.maxLvl = std::clamp(ContentValue<int>(entry, "maxLvl", 0), 0, 10);
        }
    }
    ColonyModel& model = ColonyModel::Instance();
    // Each record points into the model's own array, so a later level change shows here without
    // copying, and a copied Building still follows the same level.
    for (int i = 0; i < 6; ++i) buildings[i].lvl.level_ = &model.BuildLvls()[static_cast<size_t>(i)];
    model.ResetBuildings(lvls);
    // Connected after ResetBuildings, so laying the first levels does not call this handler; the
    // start-up step makes the first calculation.
    levelsChanged_ = model.changed.Connect([this](ColonyModel::Change c) {
        if (c == ColonyModel::Change::BuildingLevels) RecalculateBonusTimes();
    });
}

// Called from Start and again from the start-up step, so a BoostManager absent the first time can
// still be picked up. The guard keeps a second call from connecting the handler twice.
void BuildingsManager::ConnectBoosts() {
    if (boostsChanged_.Connected()) return;
    if (auto* boosts = BoostManager::Instance())
        boostsChanged_ = boosts->totalsChanged.Connect([this] { RecalculateBonusTimes(); });
}

// The warehouse has no case, so its propNames stay as they were. This leaves bonusTime alone, so a
// caller that lays the tables again has to recalculate afterwards.
void BuildingsManager::ApplyTables(int i) {
    Building& b = buildings[i];
    b.buildTime = Constants::BuildTimeOf(i);
    b.cost = Constants::PriceOf(i);
    b.buildLvlReq = Constants::LvlReqOf(i);
    b.type = static_cast<BuildingsTypes>(i);
    switch (i) {
        case HIDEOUT: b.propNames = hideoutBonusText; break;
        case WORKSHOP: b.propNames = workshopBonusText; break;
        case WALL: b.propNames = wallBonusText; break;
        case MINE: b.propNames = mineBonusText; break;
        case TRAINING_GROUND: b.propNames = tgBonusText; break;
        default: break;
    }
}

void BuildingsManager::Start() {
    ConnectBoosts();
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Buildings, [this] { StartRoutineBody(); });
}

void BuildingsManager::StartRoutineBody() {
    ConnectBoosts();
    StartRoutine(NamingRoutine());
    for (int i = 0; i < 6; ++i) buildings[i].buildTime = Constants::BuildTimeOf(i);
    RecalculateBonusTimes();
}

// Until this finishes, each building's name is its translation key from Awake; namesReady marks
// the switch.
engine::Routine BuildingsManager::NamingRoutine() {
    // The names follow on the frame the texts are read.
    while (!LocalizationManager::instance || !LocalizationManager::instance->isReady) co_await engine::NextFrame();
    for (int i = 0; i < 6; ++i) buildsDiscription[i] = Loc(discriptionKeys[i]);
    for (int i = 0; i < 6; ++i) {
        ApplyTables(i);
        buildings[i].discription = buildsDiscription[i];
    }
    for (int i = 0; i < 6; ++i) buildings[i].name = Loc(nameKeys[i]);
    namesReady = true;
    RecalculateBonusTimes();  // the tables were laid again
}

// The table advances one entry per two levels: level 3 gives index 2, so 20 + 5 = 25, and level 10
// gives index 5, so 55. Level 0 still yields 5, and the clamp holds levels beyond the table at its
// last entry.
int BuildingsManager::MaxHealthForHideout(int hideoutLvl) {
    int idx = std::clamp((hideoutLvl + 1) / 2, 0, static_cast<int>(hideoutColonyHealthBonus.size()) - 1);
    return hideoutColonyHealthBonus[idx] + 5;
}

int BuildingsManager::GetBuildLvl(BuildingsTypes type) const {
    int i = static_cast<int>(type);
    return i >= 0 && i < 6 ? buildsLvl[i] : 0;
}

std::array<int, 6> BuildingsManager::GetMaxLvls() const {
    std::array<int, 6> out{};
    for (size_t i = 0; i < buildings.size() && i < 6; ++i) out[i] = buildings[i].maxLvl;
    return out;
}

// A shorter list leaves the remaining caps unchanged, and surplus entries are ignored.
void BuildingsManager::LoadMaxLvls(const std::vector<int>& lvls) {
    for (size_t i = 0; i < buildings.size() && i < lvls.size(); ++i) buildings[i].maxLvl = lvls[i];
}

void BuildingsManager::SetMaxLvls(std::array<int, 6> lvls) { StartRoutine(AnnounceMaxLvls(lvls)); }

// The array is taken by value because the coroutine can outlive the caller's copy. The caps are
// written after the wait, so they keep their old values until a LocalizationManager exists.
engine::Routine BuildingsManager::AnnounceMaxLvls(std::array<int, 6> lvls) {
    while (!LocalizationManager::instance) co_await engine::WaitForSecondsRealtime(1.0);
    std::vector<std::string> lines{Loc("available") + ":"};
    // The comparison needs the old caps, so it must come before they are overwritten below. The
    // warehouse is not announced, though its cap is set with the others.
    for (int i : {HIDEOUT, WORKSHOP, WALL, MINE, TRAINING_GROUND})
        if (lvls[i] > buildings[i].maxLvl) lines.push_back(Loc(nameKeys[i]) + " " + Loc("lvl") + std::to_string(lvls[i]));
    // The heading is the first line, so a single line means no announced cap has risen and no
    // message is shown.
    if (lines.size() > 1)
        if (auto* notices = TopMessageManager::Instance()) notices->StartMessage(std::move(lines));
    for (int i = 0; i < 6; ++i) buildings[i].maxLvl = lvls[i];
}

void BuildingsManager::RecalculateBonusTimes() {
    ++bonusTimeCalculations;
    // An absent source reduces nothing.
    auto* bonus = engine::Instance<IEconomyBonusSource>();
    auto* gm = GameManager::Instance();
    auto* boosts = BoostManager::Instance();
    const float speed = bonus ? bonus->BonusBuildSpeed() : 1.0f;
    const float health = gm ? gm->GetHealthInfluence() : 1.0f;
    const int boost = boosts ? boosts->buildBoost : 0;
    for (Building& b : buildings) {
        const int lvl = b.lvl;
        // The level is also the index of the next upgrade's time, so level 9 reads entry 9. Level
        // 10 has no next upgrade, and its bonusTime keeps the last value.
        if (lvl > 9 || lvl < 0) continue;
        // The reduction is the table time minus the adjusted time. With t = 540, speed 0.9, health
        // 1 and boost 0, the adjusted time is 486 and bonusTime becomes 54.
        int t = b.buildTime[static_cast<size_t>(lvl)];
        // Float arithmetic as the factors are floats; the product is truncated.
        float reduced = speed * static_cast<float>(t) * health * static_cast<float>(boost + 100) / 100.0f;
        // A hair of slack so that 0.9 x 540 truncates to 486, not to 485.99.. = 485.
        b.bonusTime = t - static_cast<int>(std::floor(reduced + 0.0005f));
    }
}

nlohmann::ordered_json BuildingsManager::Dump() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Building& b : buildings)
        list.push_back({{"type", static_cast<int>(b.type)},
                        {"name", b.name},
                        {"lvl", b.Lvl()},
                        {"maxLvl", b.maxLvl},
                        {"inBuild", b.inBuild},
                        {"bonusTime", b.bonusTime}});
    return {{"buildings", list}, {"buildsLvl", buildsLvl}, {"bildsTime", buildTimes}, {"buildMaxLvl", GetMaxLvls()}};
}
