#pragma once

namespace engine {
class Engine;
}
class StateRowTable;

// Which manager gives and receives which part of the saved state, one file per subsystem.
// Managers the colony screen does not have yet add their rows when they arrive, each in its
// subsystem's place of the fixed order.
void AddCoreStateRows(StateRowTable& table);        // state_rows_core.cpp: GameManager
void AddEconomyStateRows(StateRowTable& table);     // state_rows_economy.cpp: resources, works, buildings, colony level
void AddCharactersStateRows(StateRowTable& table);  // state_rows_characters.cpp: the bonus timers
void AddBoostStateRows(StateRowTable& table);       // state_rows_economy.cpp: boosts and the works screen

// The colony screen's table on `engine`, with every row in the order of the capture and of the delivery.
void InstallStateRows(engine::Engine& engine);
