// The game manager's share of the saved state.
#include <stdexcept>

#include "app/state_rows.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "persistence/game_state_creator.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

using L = StateLink<GameManager>;

// The real seconds since the save, from the save's time and the reckoning it kept (a clock set
// back and right again credits nothing twice); the reckoning goes on from there.
void DeliverTimeOfSave(GameManager& gm, const GameState& s) {
    engine::DateTime seen;
    gm.timePassed = GameManager::SecondsAway(s.timeOfSave, s.latestSeenTime, engine::E().Clock().Now(), seen);
    gm.SetLatestSeen(seen);
    gm.saveTime = s.timeOfSave;
}

}  // namespace

void AddCoreStateRows(StateRowTable& table) {
    table.Add(MakeRow<GameManager>(
        1, "GameManager",
        {
            // The creator stamps the capture's own time; delivery turns it into time passed.
            L{"timeOfSave", [](const GameManager&, GameState&) {}, DeliverTimeOfSave},
            // Delivery reads it with timeOfSave, above.
            L{"latestSeenTime",
              // The colony's reckoning of the capture's moment, beside the wall clock's timeOfSave.
              [](const GameManager&, GameState& s) { s.latestSeenTime = GameManager::Instance()->LatestSeen(); },
              [](GameManager&, const GameState&) {}},
            Same("wkReward", &GameState::wkReward, &GameManager::vkReward),
            L{"colonyExp", [](const GameManager& gm, GameState& s) { s.colonyExp = gm.colonyExp; },
              [](GameManager&, const GameState& s) { ColonyModel::Instance().SetExp(s.colonyExp).OrThrow(); }},
            L{"colonyLvl", [](const GameManager& gm, GameState& s) { s.colonyLvl = gm.colonyLvl; },
              [](GameManager&, const GameState& s) { ColonyModel::Instance().SetLvl(s.colonyLvl).OrThrow(); }},
            L{"health", [](const GameManager& gm, GameState& s) { s.health = gm.health; },
              [](GameManager&, const GameState& s) { ColonyModel::Instance().SetHealth(s.health).OrThrow(); }},
            Same("essenceBonusTaken", &GameState::essenceBonusTaken, &GameManager::essenceBonusTaken),
            Same("timeOfStart", &GameState::timeOfStart, &GameManager::startTime),
            Same("gameTime", &GameState::gameTime, &GameManager::mainGameTime),
            L{"coinCount", [](const GameManager& gm, GameState& s) { s.coinCount = gm.coinCount; },
              [](GameManager&, const GameState& s) { ColonyModel::Instance().SetCoins(s.coinCount).OrThrow(); }},
            L{"speedBoost", [](const GameManager& gm, GameState& s) { s.speedBoost = gm.timeScale; },
              [](GameManager& gm, const GameState& s) {
                  if (s.speedBoost == 0) return;
                  gm.timeScale = s.speedBoost;
                  engine::E().SetTimeScale(static_cast<float>(s.speedBoost + 1));
              }},
            L{"speedBoostStart", [](const GameManager& gm, GameState& s) { s.speedBoostStart = gm.boostTime; },
              [](GameManager& gm, const GameState& s) {
                  if (s.speedBoost != 0) gm.boostTime = s.speedBoostStart;
              }},
        },
        [](GameManager& gm) {
            gm.isNewGame = true;
            gm.startTime = engine::E().Clock().Now().ToGeneralText();
        }));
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
}
