/*
 * Loads the works, sorts them by code, and decides each frame which are open and whether the mine
 * level suffices. Availability depends on position in the sorted list: the first work is open from
 * the start, and each later one needs its mine level and the cleared cave one index below.
 * CompleteMineCave only records the cave; Update opens the work and signals the change. The power
 * getters read the mine level anew at each call, so a mine upgrade counts at once.
 */
#include "economy/works.h"

#include "core/colony_startup.h"
#include "core/colony_state.h"
#include "economy/buildings_logic.h"
#include "economy/buildings_manager.h"
#include "economy/content.h"
#include "economy/economy_bonus_source.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"

Works* Works::Instance() { return engine::Instance<Works>(); }

void Works::Awake() {
    nlohmann::json data = ReadContent("works.json");
    auto list = data.find("works");
    // Without a list the works stay empty, and the power getters return 0.
    if (list == data.end() || !list->is_array()) return;
    for (const auto& w : *list) {
        Work work;
        work.workName = ContentValue<std::string>(w, "workName", "");
        work.workCode = ContentValue<int>(w, "workCode", 0);
        // The clamp keeps a bad number inside the six materials before the cast to the enum.
        work.resType = static_cast<Constants::ResourseType>(std::clamp(ContentValue<int>(w, "resType", 0), 0, 5));
        work.mineLvlReq = ContentValue<int>(w, "mineLvlReq", 0);
        work.baseSpeed = ContentValue<int>(w, "baseSpeed", 0);
        work.tapPower = ContentValue<int>(w, "tapPower", 0);
        work.soundType = static_cast<SoundFactory::WorkSoundType>(std::clamp(ContentValue<int>(w, "soundType", 0), 0, 4));
        work.sprite = ContentValue<std::string>(w, "sprite", "");
        works.push_back(work);
    }
}

void Works::Start() {
    // Copied before the sort and the translation, so this list keeps the authored order and the
    // localization keys.
    tempWorks = works;
    StartRoutine(LocalizeNames());
    OrderWorks();
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Works, [this] { StartRoutineBody(); });
}

void Works::OrderWorks() {
    std::vector<Work> rest = works;
    works.clear();
    while (!rest.empty()) {
        size_t best = 0;
        for (size_t i = 1; i < rest.size(); ++i)
            if (rest[i].workCode < rest[best].workCode) best = i;
        works.push_back(rest[best]);
        rest.erase(rest.begin() + static_cast<long>(best));
    }
}

engine::Routine Works::LocalizeNames() {
    // The names follow on the frame the texts are read.
    while (!LocalizationManager::instance || !LocalizationManager::instance->isReady) co_await engine::NextFrame();
    // The key is overwritten by its text, so this must run only once per list: a second pass would
    // look up a translated name as a key.
    for (Work& w : works) w.workName = Loc(w.workName);
    namesLocalized = true;
}

void Works::StartRoutineBody() {
    bonusLogic = engine::Instance<IEconomyBonusSource>();
    buildingsManager = BuildingsManager::Instance();
    buildingLogic = BuildingsLogic::Instance();
}

void Works::Update() {
    BuildingsManager* bm = BuildingsManager::Instance();
    int mine = bm ? bm->GetBuildLvl(BuildingsManager::MINE) : 0;
    bool changed = false;
    for (size_t i = 0; i < works.size(); ++i) {
        Work& w = works[i];
        const bool wasAvailable = w.isAvailable, wasMet = w.mineIsMeetRequirements;
        // Recomputed each frame, so unlike isAvailable it can turn false again when the mine level
        // drops.
        w.mineIsMeetRequirements = mine >= w.mineLvlReq;
        if (i == 0) {
            w.isAvailable = true;
        } else if (i <= mineCaveCompleted.size() && w.mineIsMeetRequirements && mineCaveCompleted[i - 1]) {
            // The cave array has five entries, so the bound on i also keeps a seventh work in the
            // content from reading past its end; such a work never opens.
            w.isAvailable = true;  // once available, always available
        }
        changed = changed || w.isAvailable != wasAvailable || w.mineIsMeetRequirements != wasMet;
    }
    // One signal covers all the works that changed in this frame.
    if (changed) availabilityChanged.Emit();
}

ColonyResult Works::CompleteMineCave(int work) {
    if (work < 1 || work > static_cast<int>(mineCaveCompleted.size()))
        return ColonyResult::No("no cave guards work " + std::to_string(work));
    // Work 1 uses entry 0 and work 5 entry 4, the same shift by one that Update reads. Clearing a
    // cave twice still reports success but signals only once.
    bool& cleared = mineCaveCompleted[static_cast<size_t>(work - 1)];
    if (!cleared) {
        cleared = true;
        availabilityChanged.Emit();
    }
    return ColonyResult::Done();
}

bool Works::MineDoubles(int mineLvl, int r) {
    const auto& table = BuildingsManager::mineBonus;
    if (mineLvl < 0 || mineLvl >= static_cast<int>(table.size())) return false;
    // The table holds the highest doubled material for each level: an entry of 2 doubles materials
    // 0, 1 and 2. Levels outside the table double nothing.
    return table[mineLvl] >= r;
}

// Takes the first work that yields the material, whether or not it is available, so callers must
// check availability themselves. A baseSpeed of 30 gives 60 once the mine doubles that material.
int Works::GetWorkPower(Constants::ResourseType r) const {
    BuildingsManager* bm = BuildingsManager::Instance();
    int mine = bm ? bm->GetBuildLvl(BuildingsManager::MINE) : 0;
    for (const Work& w : works)
        if (w.resType == r) return MineDoubles(mine, r) ? w.baseSpeed * 2 : w.baseSpeed;
    return 0;
}

int Works::GetWorkTapPower(Constants::ResourseType r) const {
    BuildingsManager* bm = BuildingsManager::Instance();
    int mine = bm ? bm->GetBuildLvl(BuildingsManager::MINE) : 0;
    for (const Work& w : works)
        if (w.resType == r) return MineDoubles(mine, r) ? w.tapPower * 2 : w.tapPower;
    return 0;
}

nlohmann::ordered_json Works::Dump() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Work& w : works)
        list.push_back({{"workName", w.workName},
                        {"workCode", w.workCode},
                        {"resType", static_cast<int>(w.resType)},
                        {"mineLvlReq", w.mineLvlReq},
                        {"isAvailable", w.isAvailable},
                        {"mineIsMeetRequirements", w.mineIsMeetRequirements},
                        {"baseSpeed", w.baseSpeed},
                        {"tapPower", w.tapPower}});
    return {{"works", list}, {"mineCaveCompleted", mineCaveCompleted}, {"firstTap", firstTap}};
}
