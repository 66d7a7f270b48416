#pragma once

namespace engine {
class Engine;
}
class StateRowTable;

// Which manager gives and receives which part of the saved state, one file per subsystem.
// Each row carries its step of the fixed order: 1 GameManager, 2 ResoursesManager, 3 EventManager,
// 4 QuestManager, 5 UnitsManager, 6 EventGenerator, 7 Works, 8 BuildingsManager, 9 LevelGenerator,
// 10 StatisticsLogic, 11 ColonyLvlManager, 12 and 13 MainInventoryManager (characters, warehouse),
// 14 CraftLogic, 15 ChestManager, 16 SkillsAndBonusManager, 17 DailyRewardController, 18 BoostManager,
// 19 WorksGUIController, 20 MarketController, 21 InventoryLogic, 22 SkillManager. Managers the colony
// screen does not have yet add their rows, with their steps, in their subsystem's file.
void AddCoreStateRows(StateRowTable& table);        // state_rows_core.cpp: GameManager
void AddEconomyStateRows(StateRowTable& table);     // state_rows_economy.cpp: resources, works, buildings, colony level
void AddCharactersStateRows(StateRowTable& table);  // state_rows_characters.cpp: the bonus timers
void AddBoostStateRows(StateRowTable& table);       // state_rows_economy.cpp: boosts and the works screen
void AddItemsStateRows(StateRowTable& table);       // state_rows_items.cpp: equipment, warehouse, craft queue
void AddEventsStateRows(StateRowTable& table);      // state_rows_events.cpp: events, level progress, levels
void AddQuestStateRows(StateRowTable& table);       // state_rows_quests.cpp: the active quest, the threat buttons
void AddChestStateRows(StateRowTable& table);       // state_rows_quests.cpp: the chest stock
void AddDailyRewardStateRows(StateRowTable& table); // state_rows_quests.cpp: the daily reward's row

// The colony screen's table on `engine`, with every row in the order of the capture and of the delivery.
void InstallStateRows(engine::Engine& engine);
