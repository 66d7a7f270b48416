#include "app/screens.h"

#include "app/views/title_view.h"
#include "platform/automation.h"
#include "platform/engine.h"

void RegisterScreens(engine::Engine& engine, const RunOptions& options) {
    SaveNoticeView::Attach(engine);  // the save notice line shows over every screen
    RegisterStartScene(engine);
    RegisterMainScene(engine);
    RegisterBattleScenes(engine, options);
    RegisterLevelScene(engine);
}

void RegisterAutomation(engine::ScriptRunner& runner) {
    RegisterPersistenceAutomation(runner);
    RegisterItemsAutomation(runner);
    RegisterCharactersAutomation(runner);
    RegisterChanceAutomation(runner);
    RegisterLevelMapAutomation(runner);
    RegisterEventsAutomation(runner);
    RegisterQuestAutomation(runner);
    RegisterRandomAdAutomation(runner);
}

std::string FirstScreen(const RunOptions& options) {
    if (options.count("battle-sandbox")) return "TestBattleScene";
    return "StartScene";
}
