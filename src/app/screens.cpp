#include "app/screens.h"

#include "platform/automation.h"
#include "platform/engine.h"

void RegisterScreens(engine::Engine& engine, const RunOptions& options) {
    RegisterStartScene(engine);
    RegisterMainScene(engine);
    RegisterBattleScenes(engine, options);
}

void RegisterAutomation(engine::ScriptRunner& runner) {
    RegisterPersistenceAutomation(runner);
    RegisterItemsAutomation(runner);
}

std::string FirstScreen(const RunOptions& options) {
    if (options.count("battle-sandbox")) return "TestBattleScene";
    return "StartScene";
}
