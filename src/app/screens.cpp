#include "app/screens.h"

#include "app/views/access_view.h"
#include "app/views/title_view.h"
#include "platform/automation.h"
#include "platform/engine.h"
#include "persistence/colony_mover.h"
#include "platform/services/ad_network.h"

void RegisterScreens(engine::Engine& engine, const RunOptions& options) {
    // --ads-no-fill: every advert load fails, as with a network that has none to give.
    engine::AdNetwork::Of(engine).noFill = options.count("ads-no-fill") > 0;
    if (auto file = options.find("colony-file"); file != options.end()) ColonyMover::SetFileOfRun(engine, file->second);
    AccessView::FollowSettingsFile(engine);  // the player's look, before the first screen is built
    SaveNoticeView::Attach(engine);  // the save notice line shows over every screen
    RegisterStartScene(engine);
    RegisterMainScene(engine);
    RegisterBattleScenes(engine, options);
    RegisterLevelScene(engine);
    RegisterCaveBattleScene(engine);
}

void RegisterAutomation(engine::ScriptRunner& runner) {
    RegisterPersistenceAutomation(runner);
    RegisterItemsAutomation(runner);
    RegisterCharactersAutomation(runner);
    RegisterChanceAutomation(runner);
    RegisterLevelMapAutomation(runner);
    RegisterEventsAutomation(runner);
    RegisterQuestAutomation(runner);
    RegisterAdsAutomation(runner);
    RegisterRandomAdAutomation(runner);
    RegisterMoveAutomation(runner);
    RegisterCavesAutomation(runner);
}

std::string FirstScreen(const RunOptions& options) {
    if (options.count("battle-sandbox")) return "TestBattleScene";
    return "StartScene";
}
