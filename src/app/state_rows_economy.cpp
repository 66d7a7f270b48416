// The economy's share of the saved state: resources, works, buildings, colony level, boosts.
#include <stdexcept>

#include "app/state_links.h"
#include "app/state_rows.h"
#include "economy/boost_manager.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "economy/works_taps.h"
#include "persistence/game_state_creator.h"

namespace {

// A size check made before the caller indexes anything, so a list that is too short throws with
// none of its elements read or written. A longer list passes.
template <typename V>
void NeedSize(const V& v, size_t n, const char* what) {
    if (v.size() < n)
        throw std::runtime_error(std::string(what) + " has " + std::to_string(v.size()) + " entries, fewer than " +
                                 std::to_string(n));
}

}  // namespace

// The links of the members list (persistence/game_state_fields.h) that need code of their own.

StateLink<ResoursesManager> ResourcesLink() {
    // The first member, the link's name, stays null here; STATE_LINK_CODE in app/state_links.h
    // fills it from the member's name in the list once this function has returned.
    return {nullptr,
            [](const ResoursesManager& rm, GameState& s) {
                // The capture assigns in place and never grows the record, so resoures must
                // already have an entry for each of the manager's resources.
                NeedSize(s.resoures, rm.resoursesCount.size(), "resoures");
                for (size_t i = 0; i < rm.resoursesCount.size(); ++i) s.resoures[i] = rm.resoursesCount[i];
            },
            [](ResoursesManager& rm, const GameState& s) {
                NeedSize(s.resoures, rm.resoursesCount.size(), "resoures");
                for (size_t i = 0; i < rm.resoursesCount.size(); ++i)
                    ColonyModel::Instance().SetResourse(static_cast<int>(i), s.resoures[i]).OrThrow();
            }};
}

StateLink<Works> MineCavesLink() {
    return {nullptr,
            [](const Works& w, GameState& s) {
                // assign replaces the old contents and takes the manager's length, so the capture
                // needs no size check; the delivery, which goes by index, does.
                s.mineCaveCompleted.assign(w.mineCaveCompleted.begin(), w.mineCaveCompleted.end());
            },
            [](Works& w, const GameState& s) {
                NeedSize(s.mineCaveCompleted, w.mineCaveCompleted.size(), "mineCaveCompleted");
                for (size_t i = 0; i < w.mineCaveCompleted.size(); ++i) w.mineCaveCompleted[i] = s.mineCaveCompleted[i];
            }};
}

StateLink<BuildingsManager> BuildingLevelsLink() {
    return {nullptr,
            [](const BuildingsManager& bm, GameState& s) {
                NeedSize(bm.buildings, 6, "the building list");
                NeedSize(s.buildsLevels, 6, "buildsLevels");
                for (size_t i = 0; i < 6; ++i) s.buildsLevels[i] = bm.buildings[i].lvl;
            },
            [](BuildingsManager& bm, const GameState& s) {
                // The delivery counts by the manager's list rather than by six, so the save must
                // cover every building the manager has.
                NeedSize(s.buildsLevels, bm.buildings.size(), "buildsLevels");
                for (size_t i = 0; i < bm.buildings.size(); ++i)
                    ColonyModel::Instance().SetBuildLvl(static_cast<int>(i), s.buildsLevels[i]).OrThrow();
            }};
}

StateLink<BuildingsManager> BuildingStatesLink() {
    return {nullptr,
            [](const BuildingsManager& bm, GameState& s) {
                NeedSize(bm.buildings, 6, "the building list");
                NeedSize(s.buildsState, 6, "buildsState");
                for (size_t i = 0; i < 6; ++i) s.buildsState[i] = bm.buildings[i].inBuild;
            },
            [](BuildingsManager& bm, const GameState& s) {
                NeedSize(s.buildsState, bm.buildings.size(), "buildsState");
                for (size_t i = 0; i < bm.buildings.size(); ++i) bm.buildings[i].inBuild = s.buildsState[i];
            }};
}

StateLink<BuildingsManager> BuildTimesLink() {
    return {nullptr, [](const BuildingsManager& bm, GameState& s) { s.bildsTime = bm.buildTimes; },
            [](BuildingsManager& bm, const GameState& s) {
                // An empty array leaves the manager's own.
                if (s.bildsTime.empty()) return;
                // Only a filled array gets this far: with six build times in the manager, an empty
                // array has returned above, one of four throws, and one of six goes on whole to
                // ColonyModel.
                NeedSize(s.bildsTime, bm.buildTimes.size(), "bildsTime");
                ColonyModel::Instance().SetBuildTimes(s.bildsTime).OrThrow();
            }};
}

// Delivered after the levels; nothing in the delivery checks a level against its highest.
StateLink<BuildingsManager> BuildMaxLvlsLink() {
    return {nullptr,
            [](const BuildingsManager& bm, GameState& s) {
                auto maxLvls = bm.GetMaxLvls();
                s.buildMaxLvl = std::vector<int>(maxLvls.begin(), maxLvls.end());
            },
            [](BuildingsManager& bm, const GameState& s) { bm.LoadMaxLvls(s.buildMaxLvl.value_or(std::vector<int>{})); }};
}

StateLink<BoostManager> BoostsLink() {
    return {nullptr,
            [](const BoostManager& b, GameState& s) {
                // Cleared first, since the loop appends and a record used before would otherwise
                // keep its old boosts.
                s.boostStates.clear();
                for (const auto& boost : b.activeBoost) s.boostStates.push_back(BoostState{boost.boostId, boost.time});
            },
            [](BoostManager& b, const GameState& s) {
                // The record's BoostState and the manager's nested one are separate types, so the
                // fields are copied one by one. Saved entries a, absent, b give a running list of
                // two, a then b.
                std::vector<BoostManager::BoostState> running;
                for (const auto& st : s.boostStates) {
                    if (!st) continue;  // an absent item is no boost
                    BoostManager::BoostState boost;
                    boost.boostId = st->boostId;
                    boost.time = st->time;
                    running.push_back(boost);
                }
                // Called with an empty list too, so a save without boosts still reaches the
                // manager.
                b.Deliver(std::move(running));
            }};
}

void AddEconomyStateRows(StateRowTable& table) {
    // The step given here must match the one in the members list: LinksOf keeps just the entries
    // whose manager and step both agree, so a wrong number would still compile and give a row with
    // no links.
    table.Add(RowOf<ResoursesManager, 2>("ResoursesManager"));
    table.Add(RowOf<Works, 7>("Works"));
    table.Add(RowOf<BuildingsManager, 8>("BuildingsManager"));
    table.Add(RowOf<ColonyLvlManager, 11>("ColonyLvlManager"));
}

void AddBoostStateRows(StateRowTable& table) {
    table.Add(RowOf<BoostManager, 18>("BoostManager"));
    table.Add(RowOf<WorksGUIController, 19>("WorksGUIController"));
}
