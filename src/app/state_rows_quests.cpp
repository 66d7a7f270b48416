// The quests' and rewards' share of the saved state: the active quest with the threat buttons,
// the chest stock and the daily reward's row.
#include "app/state_links.h"
#include "app/state_rows.h"
#include "persistence/game_state_creator.h"
#include "quests/chest_manager.h"

void AddQuestStateRows(StateRowTable& /*table*/) {}

// The stock by kind; a save without it (or with a short one) has no chests of the kinds it lacks.
StateLink<ChestManager> ChestCountLink() {
    return {nullptr, [](const ChestManager& c, GameState& s) { s.chestCount = c.chestsCount; },
            [](ChestManager& c, const GameState& s) {
                c.chestsCount = s.chestCount.value_or(std::vector<int>(ChestManager::kKinds, 0));
                if (c.chestsCount.size() < static_cast<size_t>(ChestManager::kKinds))
                    c.chestsCount.resize(ChestManager::kKinds, 0);
                c.changed.Emit();
            }};
}

void AddChestStateRows(StateRowTable& table) { table.Add(RowOf<ChestManager, 15>("ChestManager")); }

void AddDailyRewardStateRows(StateRowTable& /*table*/) {}
