// The quests' and rewards' share of the saved state: the active quest with the threat buttons,
// the chest stock and the daily reward's row.
#include "app/state_links.h"
#include "app/state_rows.h"
#include "persistence/game_state_creator.h"
#include "quests/daily_reward_controller.h"

void AddQuestStateRows(StateRowTable& /*table*/) {}

void AddChestStateRows(StateRowTable& /*table*/) {}

void AddDailyRewardStateRows(StateRowTable& table) {
    table.Add(RowOf<DailyRewardController, 17>("DailyRewardController",
                                                   [](DailyRewardController& d) { d.dailyRewardRow = 0; }));
}
