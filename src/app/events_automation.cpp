// Automation commands for the threats, so scripts can bring a battle's result home while the
// colony battle is driven elsewhere.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "app/screens.h"
#include "battle/attack_translator.h"
#include "events/event_manager.h"
#include "events/level_generator.h"
#include "platform/automation.h"
#include "platform/engine.h"
#include "platform/storage_writer.h"

namespace {

nlohmann::ordered_json Fail(const std::string& why) { return {{"ok", false}, {"error", why}}; }

}  // namespace

void RegisterEventsAutomation(engine::ScriptRunner& runner) {
    // "kill": the process ends the way a kill ends it, with no quit and no save on the way out.
    // What the writer thread already holds reaches the disk first, as it would in the second
    // before a real kill; nothing else is written.
    runner.AddCommand("kill", [](const std::string&) -> nlohmann::ordered_json {
        engine::StorageWriter::OfRun().Finish();
        std::cout << "{\"cmd\":\"kill\",\"ok\":true}" << std::endl;
        std::fflush(nullptr);
        std::_Exit(0);
    });
    // "battle-result win|lose EXP DAMAGE [LEVEL]": the colony reads a carrier back from a fight
    // over level LEVEL, or over the closest event.
    runner.AddCommand("battle-result", [](const std::string& arg) -> nlohmann::ordered_json {
        auto* em = EventManager::Instance();
        if (!em) return Fail("no event manager on this screen");
        std::istringstream in(arg);
        std::string outcome;
        int exp = 0, damage = 0, level = -1;
        if (!(in >> outcome >> exp >> damage) || (outcome != "win" && outcome != "lose"))
            return Fail("give win or lose, the experience and the damage");
        in >> level;
        std::shared_ptr<Threat> threat;
        if (level >= 0) {
            auto* lg = LevelGenerator::Instance();
            if (!lg || level >= static_cast<int>(lg->levels.size())) return Fail("no level " + std::to_string(level));
            auto attack = lg->levels[static_cast<size_t>(level)];
            attack->ind = level;
            threat = attack;
        } else {
            for (const auto& ev : em->listOfEvents)
                if (ev.get() == em->GetClosestEvent()) threat = ev;
            if (!threat) return Fail("no event to fight");
        }
        // As if the colony screen had opened again: no dialog of the fight is left open.
        em->defenceIsOpened = false;
        em->defenceEvent = nullptr;
        auto* carrier = engine::E().ActiveScene()->Add<AttackTranslator>();
        carrier->threat = threat;
        carrier->isBack = true;
        carrier->isWin = outcome == "win";
        carrier->expGained = exp;
        carrier->takenDamage = damage;
        em->OnResultManualBattle(threat);
        return {{"ok", true}, {"events", em->listOfEvents.size()}};
    });
}
