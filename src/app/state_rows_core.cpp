// The game manager's share of the saved state.
#include <stdexcept>

#include "app/state_links.h"
#include "app/state_rows.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "core/statistics_logic.h"
#include "persistence/game_state_creator.h"
#include "platform/engine.h"
#include "platform/log.h"

// The links of the members list (persistence/game_state_fields.h) that need code of their own.

// The creator stamps the capture's own time; delivery turns it into the real seconds since the
// save, from the save's time and the reckoning it kept (a clock set back and right again
// credits nothing twice); the reckoning goes on from there.
StateLink<GameManager> TimeOfSaveLink() {
    return {nullptr, [](const GameManager&, GameState&) {},
            [](GameManager& gm, const GameState& s) {
                engine::DateTime seen;
                gm.timePassed = GameManager::SecondsAway(s.timeOfSave, s.latestSeenTime, engine::E().Clock().Now(), seen);
                gm.SetLatestSeen(seen);
                gm.saveTime = s.timeOfSave;
            }};
}

// The colony's reckoning of the capture's moment, beside the wall clock's timeOfSave; delivery
// reads it with timeOfSave.
StateLink<GameManager> LatestSeenLink() {
    return {nullptr, [](const GameManager&, GameState& s) { s.latestSeenTime = GameManager::Instance()->LatestSeen(); },
            [](GameManager&, const GameState&) {}};
}

StateLink<GameManager> SpeedBoostLink() {
    return {nullptr, [](const GameManager& gm, GameState& s) { s.speedBoost = gm.timeScale; },
            [](GameManager& gm, const GameState& s) {
                if (s.speedBoost == 0) return;
                gm.timeScale = s.speedBoost;
                engine::E().SetTimeScale(static_cast<float>(s.speedBoost + 1));
            }};
}

StateLink<GameManager> SpeedBoostStartLink() {
    return {nullptr, [](const GameManager& gm, GameState& s) { s.speedBoostStart = gm.boostTime; },
            [](GameManager& gm, const GameState& s) {
                if (s.speedBoost != 0) gm.boostTime = s.speedBoostStart;
            }};
}

// The play time, always captured (a colony counts from its first second); a save without one, made
// before the time was counted, delivers a zeroed record.
StateLink<StatisticsLogic> StatisticLink() {
    return {nullptr,
            [](const StatisticsLogic& l, GameState& s) {
                auto out = std::make_shared<Statistic>();
                out->gameTime = l.statistic.gameTime;
                out->overallTime = l.statistic.overallTime;
                s.statistic = std::move(out);
            },
            [](StatisticsLogic& l, const GameState& s) {
                l.statistic = {};
                if (s.statistic) l.statistic = {s.statistic->gameTime, s.statistic->overallTime};
            }};
}

void AddCoreStateRows(StateRowTable& table) {
    table.Add(RowOf<GameManager, 1>("GameManager", [](GameManager& gm) {
        gm.isNewGame = true;
        gm.startTime = engine::E().Clock().Now().ToGeneralText();
    }));
    table.Add(RowOf<StatisticsLogic, 10>("StatisticsLogic", [](StatisticsLogic& l) { l.statistic = {}; }));
}

void InstallStateRows(engine::Engine& engine) {
    StateRowTable& table = StateRowTable::Install(engine);
    // Each row carries its step of the fixed order of the capture and of the delivery.
    AddCoreStateRows(table);
    AddEconomyStateRows(table);
    AddCharactersStateRows(table);
    AddBoostStateRows(table);
    AddItemsStateRows(table);
    AddEventsStateRows(table);
    AddQuestStateRows(table);
    AddChestStateRows(table);
    AddDailyRewardStateRows(table);
}
