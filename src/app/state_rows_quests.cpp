// The quests' and rewards' share of the saved state: the active quest with the threat buttons,
// the chest stock and the daily reward's row.
#include "app/state_links.h"
#include "app/state_rows.h"
#include "persistence/game_state_creator.h"
#include "platform/log.h"
#include "quests/chest_manager.h"
#include "quests/daily_reward_controller.h"
#include "quests/quest_manager.h"

// The active quest is copied both ways, so the record and the manager never share a task or a
// reward. What the save cannot hold (a chest reward) stays with the manager and is left out of
// the record, with a line in the log, so the colony keeps saving.
StateLink<QuestManager> QuestLink() {
    return {nullptr,
            [](const QuestManager& qm, GameState& s) {
                if (!qm.quest) {
                    s.quest = nullptr;
                    return;
                }
                std::vector<std::string> leftOut;
                s.quest = GameStateFile::CopyQuest(*qm.quest, &leftOut);
                for (const std::string& line : leftOut) engine::Log::Error("QuestManager: " + line);
            },
            [](QuestManager& qm, const GameState& s) {
                qm.quest = s.quest ? GameStateFile::CopyQuest(*s.quest) : nullptr;
            }};
}

void AddQuestStateRows(StateRowTable& table) { table.Add(RowOf<QuestManager, 4>("QuestManager")); }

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

void AddDailyRewardStateRows(StateRowTable& table) {
    table.Add(RowOf<DailyRewardController, 17>("DailyRewardController",
                                                   [](DailyRewardController& d) { d.dailyRewardRow = 0; }));
}
