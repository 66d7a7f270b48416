// Automation for scripts that need a colony further along the quest chain: "quest N" makes
// quest N the active one, as handing in the one before it would, without its rewards.
#include <sstream>

#include "app/screens.h"
#include "platform/automation.h"
#include "platform/engine.h"
#include "quests/quest_manager.h"

namespace {

nlohmann::ordered_json Fail(const std::string& why) { return {{"ok", false}, {"error", why}}; }

}  // namespace

void RegisterQuestAutomation(engine::ScriptRunner& runner) {
    runner.AddCommand("quest", [](const std::string& arg) -> nlohmann::ordered_json {
        auto* qm = QuestManager::Instance();
        if (!qm) return Fail("no quest manager on this screen");
        std::istringstream in(arg);
        int ind = -1;
        if (!(in >> ind) || ind < 0) return Fail("give the quest's number from 0");
        qm->StartQuest(ind);
        return {{"ok", true}, {"quest", qm->quest ? qm->quest->id : -1}};
    });
}
