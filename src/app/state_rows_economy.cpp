// The economy's share of the saved state: resources, works, buildings, colony level, boosts.
#include <stdexcept>

#include "app/state_rows.h"
#include "economy/boost_manager.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "economy/works_taps.h"
#include "persistence/game_state_creator.h"

namespace {

template <typename V>
void NeedSize(const V& v, size_t n, const char* what) {
    if (v.size() < n)
        throw std::runtime_error(std::string(what) + " has " + std::to_string(v.size()) + " entries, fewer than " +
                                 std::to_string(n));
}

}  // namespace

void AddEconomyStateRows(StateRowTable& table) {
    table.Add(MakeRow<ResoursesManager>(
        2, "ResoursesManager",
        {{"resoures",
          [](const ResoursesManager& rm, GameState& s) {
              NeedSize(s.resoures, rm.resoursesCount.size(), "resoures");
              for (size_t i = 0; i < rm.resoursesCount.size(); ++i) s.resoures[i] = rm.resoursesCount[i];
          },
          [](ResoursesManager& rm, const GameState& s) {
              NeedSize(s.resoures, rm.resoursesCount.size(), "resoures");
              for (size_t i = 0; i < rm.resoursesCount.size(); ++i)
                  ColonyModel::Instance().SetResourse(static_cast<int>(i), s.resoures[i]).OrThrow();
          }}}));

    table.Add(MakeRow<Works>(
        7, "Works", {
                     Same("workFirstTap", &GameState::workFirstTap, &Works::firstTap),
                     {"mineCaveCompleted",
                      [](const Works& w, GameState& s) {
                          s.mineCaveCompleted.assign(w.mineCaveCompleted.begin(), w.mineCaveCompleted.end());
                      },
                      [](Works& w, const GameState& s) {
                          NeedSize(s.mineCaveCompleted, w.mineCaveCompleted.size(), "mineCaveCompleted");
                          for (size_t i = 0; i < w.mineCaveCompleted.size(); ++i)
                              w.mineCaveCompleted[i] = s.mineCaveCompleted[i];
                      }},
                 }));

    table.Add(MakeRow<BuildingsManager>(
        8, "BuildingsManager",
        {
            // The highest levels go first: the levels below are checked against them.
            {"buildMaxLvl",
             [](const BuildingsManager& bm, GameState& s) {
                 auto maxLvls = bm.GetMaxLvls();
                 s.buildMaxLvl = std::vector<int>(maxLvls.begin(), maxLvls.end());
             },
             [](BuildingsManager& bm, const GameState& s) { bm.LoadMaxLvls(s.buildMaxLvl.value_or(std::vector<int>{})); }},
            {"buildsLevels",
             [](const BuildingsManager& bm, GameState& s) {
                 NeedSize(bm.buildings, 6, "the building list");
                 NeedSize(s.buildsLevels, 6, "buildsLevels");
                 for (size_t i = 0; i < 6; ++i) s.buildsLevels[i] = bm.buildings[i].lvl;
             },
             [](BuildingsManager& bm, const GameState& s) {
                 NeedSize(s.buildsLevels, bm.buildings.size(), "buildsLevels");
                 for (size_t i = 0; i < bm.buildings.size(); ++i)
                     ColonyModel::Instance().SetBuildLvl(static_cast<int>(i), s.buildsLevels[i]).OrThrow();
             }},
            {"buildsState",
             [](const BuildingsManager& bm, GameState& s) {
                 NeedSize(bm.buildings, 6, "the building list");
                 NeedSize(s.buildsState, 6, "buildsState");
                 for (size_t i = 0; i < 6; ++i) s.buildsState[i] = bm.buildings[i].inBuild;
             },
             [](BuildingsManager& bm, const GameState& s) {
                 NeedSize(s.buildsState, bm.buildings.size(), "buildsState");
                 for (size_t i = 0; i < bm.buildings.size(); ++i) bm.buildings[i].inBuild = s.buildsState[i];
             }},
            {"bildsTime", [](const BuildingsManager& bm, GameState& s) { s.bildsTime = bm.buildTimes; },
             [](BuildingsManager& bm, const GameState& s) {
                 // An empty array leaves the manager's own.
                 if (s.bildsTime.empty()) return;
                 NeedSize(s.bildsTime, bm.buildTimes.size(), "bildsTime");
                 ColonyModel::Instance().SetBuildTimes(s.bildsTime).OrThrow();
             }},
        }));

    using C = ColonyLvlManager;
    table.Add(MakeRow<C>(11, "ColonyLvlManager", {
                                                 Same("colonyFreePoints", &GameState::colonyFreePoints, &C::freePoints),
                                                 Same("colonySpendPoints", &GameState::colonySpendPoints, &C::spendPoints),
                                                 Same("buildSpeedBonus", &GameState::buildSpeedBonus, &C::buildSpeedBonus),
                                                 Same("craftSpeedBonus", &GameState::craftSpeedBonus, &C::craftSpeedBonus),
                                                 Same("healthBonus", &GameState::healthBonus, &C::healthBonus),
                                                 Same("toolIncomeBonus", &GameState::toolIncomeBonus, &C::toolIncomeBonus),
                                                 Same("workCountBonus", &GameState::workCountBonus, &C::workCountBonus),
                                                 Same("workTapBonus", &GameState::workTapBonus, &C::workTapBonus),
                                                 // The chest counts, until the chests have a manager of their own.
                                                 {"chestCount", [](const C& c, GameState& s) { s.chestCount = c.chestsCount; },
                                                  [](C& c, const GameState& s) {
                                                      c.chestsCount = s.chestCount.value_or(std::vector<int>(3, 0));
                                                      if (c.chestsCount.size() < 3) c.chestsCount.resize(3, 0);
                                                  }},
                                             }));
}

void AddBoostStateRows(StateRowTable& table) {
    table.Add(MakeRow<BoostManager>(
        18, "BoostManager",
        {{"boostStates",
          [](const BoostManager& b, GameState& s) {
              s.boostStates.clear();
              for (const auto& boost : b.activeBoost) s.boostStates.push_back(BoostState{boost.boostId, boost.time});
          },
          [](BoostManager& b, const GameState& s) {
              std::vector<BoostManager::BoostState> running;
              for (const auto& st : s.boostStates) {
                  if (!st) continue;  // an absent item is no boost
                  BoostManager::BoostState boost;
                  boost.boostId = st->boostId;
                  boost.time = st->time;
                  running.push_back(boost);
              }
              b.Deliver(std::move(running));
          }}}));

    table.Add(MakeRow<WorksGUIController>(
        19, "WorksGUIController",
        {{"workBoostCd",
          [](const WorksGUIController& w, GameState& s) { s.workBoostCd = static_cast<int>(w.workBoostCd); },
          [](WorksGUIController& w, const GameState& s) { w.workBoostCd = static_cast<float>(s.workBoostCd); }}}));
}
