// Automation commands for the caves, so scripts can send the squad into a cave the way the
// works screen's cave button does.
#include <sstream>

#include "app/screens.h"
#include "caves/cave_controller.h"
#include "platform/automation.h"

namespace {

nlohmann::ordered_json Fail(const std::string& why) { return {{"ok", false}, {"error", why}}; }

}  // namespace

void RegisterCavesAutomation(engine::ScriptRunner& runner) {
    // "cave N": the cave button of mine work N (1..5); refused with the controller's reason.
    runner.AddCommand("cave", [](const std::string& arg) -> nlohmann::ordered_json {
        auto* caves = CaveController::Instance();
        if (!caves) return Fail("no caves on this screen");
        std::istringstream in(arg);
        int work = 0;
        if (!(in >> work)) return Fail("give the number of a mine work, 1 to 5");
        caves->StartCaveBattle(work);
        if (!caves->lastRefusal.empty()) return Fail(caves->lastRefusal);
        return {{"ok", true}, {"workLvl", work}, {"leaving", caves->leaving}};
    });
}
