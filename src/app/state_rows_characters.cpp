// The characters' share of the saved state: the bonus timers.
#include <stdexcept>

#include "app/state_rows.h"
#include "characters/skills_and_bonus_manager.h"
#include "persistence/game_state_creator.h"

void AddCharactersStateRows(StateRowTable& table) {
    using B = SkillsAndBonusManager;
    table.Add(MakeRow<B>(
        16, "SkillsAndBonusManager",
        {
            Same("healthTimer", &GameState::healthTimer, &B::healthTimer),
            {"resTimer", [](const B& b, GameState& s) { s.resTimer = b.resTimer; },
             [](B& b, const GameState& s) {
                 // An empty array leaves the manager's own.
                 if (s.resTimer.empty()) return;
                 if (s.resTimer.size() < b.resTimer.size())
                     throw std::runtime_error("resTimer has " + std::to_string(s.resTimer.size()) +
                                              " entries, fewer than " + std::to_string(b.resTimer.size()));
                 b.resTimer = s.resTimer;
             }},
        }));
}

