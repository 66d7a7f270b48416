#pragma once
#include <map>
#include <string>

namespace engine {
class Engine;
class Scene;
class ScriptRunner;
}  // namespace engine

// Options of the run that screens may read (such as "battle-sandbox", "wave", "wall").
using RunOptions = std::map<std::string, std::string>;

// Every screen of the game, registered by name. Each screen's assembly lives in its own file.
void RegisterScreens(engine::Engine& engine, const RunOptions& options);
// Automation commands that parts of the game add to the runner.
void RegisterAutomation(engine::ScriptRunner& runner);
// The screen the program opens first.
std::string FirstScreen(const RunOptions& options);

// One builder per screen file.
void RegisterStartScene(engine::Engine& engine);                             // start_scene.cpp
void RegisterMainScene(engine::Engine& engine);                              // main_scene.cpp
void RegisterBattleScenes(engine::Engine& engine, const RunOptions& options);  // battle_scene.cpp
void RegisterLevelScene(engine::Engine& engine);                             // level_scene.cpp
void RegisterCaveBattleScene(engine::Engine& engine);                        // cave_battle_scene.cpp

// The save pipeline's objects on the colony screen, and its automation commands (persistence_objects.cpp).
void AddSaveLoadObjects(engine::Scene& scene);
void RegisterPersistenceAutomation(engine::ScriptRunner& runner);
void RegisterItemsAutomation(engine::ScriptRunner& runner);  // items_automation.cpp: craft, equip, takeoff
void RegisterCharactersAutomation(engine::ScriptRunner& runner);  // characters_automation.cpp: patchsave
void RegisterChanceAutomation(engine::ScriptRunner& runner);  // chance_automation.cpp: chance, chance-camp
void RegisterLevelMapAutomation(engine::ScriptRunner& runner);  // level_map_automation.cpp: drag, level-progress, battle-exit
void RegisterEventsAutomation(engine::ScriptRunner& runner);  // events_automation.cpp: battle-result
void RegisterQuestAutomation(engine::ScriptRunner& runner);  // quest_automation.cpp: quest
void RegisterAdsAutomation(engine::ScriptRunner& runner);  // ads_automation.cpp: ads-fill
void RegisterRandomAdAutomation(engine::ScriptRunner& runner);  // random_ad_automation.cpp: random-ad
void RegisterMoveAutomation(engine::ScriptRunner& runner);  // move_automation.cpp: export-colony, import-colony
void RegisterCavesAutomation(engine::ScriptRunner& runner);  // caves_automation.cpp: cave
