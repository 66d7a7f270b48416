// The quests' and rewards' share of the saved state: the active quest with the threat buttons,
// the chest stock and the daily reward's row.
#include "app/state_links.h"
#include "app/state_rows.h"
#include "persistence/game_state_creator.h"

void AddQuestStateRows(StateRowTable& /*table*/) {}

void AddChestStateRows(StateRowTable& /*table*/) {}

void AddDailyRewardStateRows(StateRowTable& /*table*/) {}
