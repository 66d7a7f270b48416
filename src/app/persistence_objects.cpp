// The save pipeline's objects on the colony screen and its automation commands.
#include "app/screens.h"
#include "persistence/save_load_logic.h"
#include "platform/automation.h"
#include "platform/engine.h"

void AddSaveLoadObjects(engine::Scene& scene) { scene.Add<SaveLoadLogic>(); }

void RegisterPersistenceAutomation(engine::ScriptRunner& runner) {
    // "save": saves the colony now, as the 60 s timer would.
    runner.AddCommand("save", [](const std::string&) -> nlohmann::ordered_json {
        SaveLoadLogic* logic = SaveLoadLogic::Instance();
        if (!logic) return {{"ok", false}, {"error", "no save pipeline on this screen"}};
        if (!logic->hasLoaded) return {{"ok", false}, {"error", "the colony has not been loaded yet"}};
        // A script waits for the disk, so what it reads next is what was saved.
        bool ok = logic->Save();
        logic->FinishWrites();
        ok = ok && logic->lastSaveOk;
        return {{"ok", ok}, {"savesDone", logic->savesDone}, {"message", logic->lastSaveMessage}};
    });
}
