// The save pipeline's objects on the colony screen and its automation commands.
#include "app/screens.h"
#include "core/colony_state.h"
#include "persistence/error_report.h"
#include "persistence/save_load_logic.h"
#include "platform/automation.h"
#include "platform/engine.h"

namespace {

// What the managers ask of the saved state, answered by the screen's save pipeline.
class PipelineColonyState : public ColonyState {
public:
    bool IsLoaded() const override {
        SaveLoadLogic* logic = SaveLoadLogic::Instance();
        return !logic || logic->hasLoaded;
    }
    bool IsNewGame() const override {
        SaveLoadLogic* logic = SaveLoadLogic::Instance();
        return !logic || logic->loadedFrom == "new game";
    }
    bool IsBackFromTrip() const override {
        SaveLoadLogic* logic = SaveLoadLogic::Instance();
        return logic && logic->backFromTrip;
    }
    bool SaveNow() override {
        SaveLoadLogic* logic = SaveLoadLogic::Instance();
        return logic && logic->Save();
    }
    void SaveSettingsNow() override {
        if (SaveLoadLogic* logic = SaveLoadLogic::Instance()) logic->SaveSettings();
    }
    void StartNewGame() override {
        if (SaveLoadLogic* logic = SaveLoadLogic::Instance()) logic->StartNewGame();
    }
    void ReportLoadError(const std::string& message) override {
        ReportMessage(ErrorReportWriter::MessageType::LOAD_ERROR, message);
    }
};

}  // namespace

void AddSaveLoadObjects(engine::Scene& scene) {
    scene.Add<SaveLoadLogic>();
    scene.Add<PipelineColonyState>();
}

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
