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

// The real seconds since the save; a save from the future (the clock was set back) gives none.
void DeliverTimeOfSave(GameManager& gm, const GameState& s) {
    engine::DateTime now = engine::E().Clock().Now();
    engine::DateTime saved;
    if (!engine::DateTime::TryParseGeneralText(s.timeOfSave, now.offsetMinutes, saved))
        throw std::runtime_error("timeOfSave \"" + s.timeOfSave.substr(0, 40) + "\" is not a date and time");
    float passed = MiscFunc::TimeDifference(now, saved);
    if (passed < 0) {
        engine::Log::Error("Data deliver: the save is " + std::to_string(-passed) + " s in the future; no time passed");
        passed = 0;
    }
    gm.timePassed = static_cast<int>(passed);
    gm.saveTime = s.timeOfSave;
}

}  // namespace

void AddCoreStateRows(StateRowTable& table) {
    table.Add(MakeRow<GameManager>(
        1, "GameManager",
        {
            // The creator stamps the capture's own time; delivery turns it into time passed.
            L{"timeOfSave", [](const GameManager&, GameState&) {}, DeliverTimeOfSave},
            Same("wkReward", &GameState::wkReward, &GameManager::vkReward),
            Same("colonyExp", &GameState::colonyExp, &GameManager::colonyExp),
            Same("colonyLvl", &GameState::colonyLvl, &GameManager::colonyLvl),
            Same("health", &GameState::health, &GameManager::health),
            Same("essenceBonusTaken", &GameState::essenceBonusTaken, &GameManager::essenceBonusTaken),
            Same("timeOfStart", &GameState::timeOfStart, &GameManager::startTime),
            Same("gameTime", &GameState::gameTime, &GameManager::mainGameTime),
            Same("coinCount", &GameState::coinCount, &GameManager::coinCount),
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
}
