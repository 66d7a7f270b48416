// The quests' and rewards' share of the saved state: the active quest with the threat buttons,
// the chest stock and the daily reward's row.
#include "app/state_links.h"
#include "app/state_rows.h"
#include "persistence/game_state_creator.h"
#include "platform/log.h"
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

void AddChestStateRows(StateRowTable& /*table*/) {}

void AddDailyRewardStateRows(StateRowTable& /*table*/) {}
