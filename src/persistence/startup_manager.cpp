#include "persistence/startup_manager.h"

#include <filesystem>

#include "core/load_scene_controller.h"
#include "persistence/directors.h"
#include "persistence/load_data_component.h"
#include "persistence/save_fallback.h"
#include "persistence/save_load_logic.h"
#include "persistence/save_logger.h"
#include "persistence/saver.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/game_services.h"
#include "ui/localization_manager.h"

using namespace engine;

void StartupManager::Start() { StartRoutine(StartupRoutine()); }

engine::Routine StartupManager::StartupRoutine() {
    // The texts first, so what the loading has to tell the player reads in their language.
    while (!LocalizationManager::instance || !LocalizationManager::instance->isReady) co_await NextFrame();
    RemoveStaleTemporaries();
    ReadLog();
    GameServices& services = GameServicesOfRun();
    services.Configure({true, true});
    services.Activate();
    services.Authenticate([this](bool result) { HandleSignIn(result); });
}

void StartupManager::RemoveStaleTemporaries() {
    // A game killed while it saved leaves its temporary file beside the save; the save
    // itself is whole, the temporary is of no use.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(E().Files().DataPath(), ec)) {
        std::string name = entry.path().filename().string();
        for (const char* base : {SaveDirector::kSaveFile, SaveDirector::kReserveFile, SaveLogger::kFileName, "settings.txt",
                                 "errorReports.txt"})
            if (name.rfind(std::string(base) + ".tmp", 0) == 0) std::filesystem::remove(entry.path(), ec);
    }
}

void StartupManager::ReadLog() {
    SaveFallback::KnownSaves known = SaveFallback::ReadKnownSaves();
    normalSaveHasExist = known.save;
    reserveSaveHasExist = known.reserve;
}

void StartupManager::HandleSignIn(bool result) {
    signedIn = result;
    debugText += std::string("signed in: ") + (result ? "yes" : "no") + "\n";
    // Both saves are looked at whatever the log says: it only hints at what was written.
    SaveFallback::Outcome outcome = SaveFallback::LoadColony(signedIn, {normalSaveHasExist, reserveSaveHasExist});
    debugText += outcome.debugText;
    FinishLoading();
}

void StartupManager::FinishLoading() {
    loadFinished = true;
    bool hasColony = false;
    for (LoadDataComponent* c : E().FindObjectsOfType<LoadDataComponent>()) hasColony |= c->HasState();
    canStartNewGame = hasColony;
    if (tapWaiting) OnTap();
}

void StartupManager::OnTap() {
    if (newGameAsked) return;
    tapWaiting = true;
    if (!loadFinished || opening_) return;
    opening_ = true;
    StartRoutine(OpenMainScene());
}

engine::Routine StartupManager::OpenMainScene() {
    while (!LocalizationManager::instance || !LocalizationManager::instance->isReady) co_await NextFrame();
    if (controller) controller->OnTap();
    else E().LoadSceneAsync("MainScene");
}

void StartupManager::OnNewGameClick() {
    newGameAsked = true;
}

void StartupManager::OnNewGameAnswer(bool accepted) {
    newGameAsked = false;
    if (!accepted) return;
    // Nothing is deleted: the old colony stays beside the new one as a backup.
    SaveLoadLogic::KeepAside(SaveDirector::kSaveFile, ".backup");
    SaveLoadLogic::KeepAside(SaveDirector::kReserveFile, ".backup");
    for (LoadDataComponent* c : E().FindObjectsOfType<LoadDataComponent>()) c->Destroy();
    canStartNewGame = false;
    Log::Info("Startup: a new colony begins; the old saves are kept as .backup");
    OnTap();
}

nlohmann::ordered_json StartupManager::Dump() const {
    return {{"normalSaveHasExist", normalSaveHasExist},
            {"reserveSaveHasExist", reserveSaveHasExist},
            {"signedIn", signedIn},
            {"loadFinished", loadFinished},
            {"tapWaiting", tapWaiting},
            {"canStartNewGame", canStartNewGame},
            {"debugText", debugText}};
}
