#include "persistence/save_load_logic.h"

#include "persistence/directors.h"
#include "persistence/game_state_check.h"
#include "persistence/game_state_creator.h"
#include "persistence/load_data_component.h"
#include "persistence/main_scene_exitor.h"
#include "persistence/save_fallback.h"
#include "persistence/save_notice.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/settings_manager.h"

using namespace engine;

SaveLoadLogic* SaveLoadLogic::Instance() { return engine::Instance<SaveLoadLogic>(); }

std::string SaveLoadLogic::KeepAside(const std::string& fileName, const std::string& suffix) {
    std::string path = E().Files().DataFile(fileName);
    if (!Storage::Exists(path)) return "";
    std::string aside = path + suffix;
    Storage::Remove(aside);
    if (!Storage::Rename(path, aside)) {
        Log::Error("Save load logic: cannot move " + fileName + " aside");
        return "";
    }
    return fileName + suffix;
}

void SaveLoadLogic::Start() {
    // The settings go with a loaded colony: tell the settings manager before it starts
    // that the pipeline reads them.
    bool willLoad = Storage::Exists(E().Files().DataFile(SaveDirector::kSaveFile)) ||
                    Storage::Exists(E().Files().DataFile(SaveDirector::kReserveFile));
    for (LoadDataComponent* c : E().FindObjectsOfType<LoadDataComponent>()) willLoad |= c->HasState();
    if (SettingsManager* settings = SettingsManager::Instance(); settings && willLoad) settings->loadedByPipeline = true;
}

void SaveLoadLogic::Update() {
    // The first frame, after every object of the screen has started.
    if (started_) return;
    started_ = true;
    TryToLoad();
}

void SaveLoadLogic::TryToLoad() {
    hasLoaded = false;
    LoadDataComponent* carrier = nullptr;
    for (LoadDataComponent* c : E().FindObjectsOfType<LoadDataComponent>())
        if (c->HasState()) carrier = c;
    if (!carrier) {
        // Opened without a carrier (straight from a script, or after a failed exit): the
        // saves on disk are the colony, tried in the order of the title screen; a new game
        // here would overwrite them.
        if (Storage::Exists(E().Files().DataFile(SaveDirector::kSaveFile)) ||
            Storage::Exists(E().Files().DataFile(SaveDirector::kReserveFile)))
            SaveFallback::LoadColony(false, SaveFallback::ReadKnownSaves());
        for (LoadDataComponent* c : E().FindObjectsOfType<LoadDataComponent>())
            if (c->HasState() && !c->IsDestroyed()) carrier = c;
    }
    if (carrier) {
        carriedFrom_ = carrier->SourceFile();
        loadedFrom = carriedFrom_.empty() ? "carrier" : carriedFrom_;
        LoadGame(carrier->GetGameState());
        return;
    }
    NewGame();
}

void SaveLoadLogic::NewGame() {
    // The settings were left to this pipeline because a colony was expected; they belong to
    // the player, not to the colony, and must not be saved over with the defaults.
    if (SettingsManager* settings = SettingsManager::Instance(); settings && settings->loadedByPipeline)
        if (!LoadSettings()) SaveNotice::Show("settings_unreadable");
    loadedFrom = "new game";
    Log::Info("Save load logic: a new game begins");
    BeginNewGame();
    hasLoaded = true;
}

void SaveLoadLogic::LoadGame(std::shared_ptr<GameState> state) {
    // Nothing reaches a manager before every value is one the colony can hold: a state
    // refused here costs nothing, and the next save in line is tried.
    deliveryFailure_ = state ? GameStateCheck::FirstProblem(*state) : "no state to deliver";
    if (!deliveryFailure_.empty()) {
        Log::Error("Save load logic: the state is not delivered: " + deliveryFailure_);
        HandleOnLoadComplete(false);
        return;
    }
    if (!LoadSettings()) SaveNotice::Show("settings_unreadable");
    LoadDataDeliver deliver;
    deliver.OnDatadelivered.AddListener([this, &deliver](LoadDataDeliver*, bool success) {
        deliveryFailure_ = deliver.failure;
        HandleOnLoadComplete(success);
    });
    deliver.DeliveLoadedData(std::move(state));
}

void SaveLoadLogic::HandleOnLoadComplete(bool success) {
    if (success) {
        hasLoaded = true;
        return;
    }
    // The state could not be handed to the managers. Keep the file it came from aside and
    // open the screen again with the next best: the reserve, the save on disk, or a new game.
    if (carriedFrom_ == SaveDirector::kSaveFile) {
        std::string aside = KeepAside(SaveDirector::kSaveFile);
        SaveFallback::LoadColony(false, {false, Storage::Exists(E().Files().DataFile(SaveDirector::kReserveFile))},
                                 aside.empty() ? "" : aside + " (" + deliveryFailure_ + ")");
    } else if (carriedFrom_ == SaveDirector::kReserveFile) {
        std::string aside = KeepAside(SaveDirector::kReserveFile);
        SaveNotice::Show("save_and_reserve_unreadable", aside + " (" + deliveryFailure_ + ")");
    } else {
        // A state captured on leaving the screen: the save on disk is read when the screen opens again.
        SaveNotice::Show("save_unreadable_reserve", "");
    }
    Log::Error("Save load logic: the state was not delivered; the colony screen opens again");
    E().LoadScene(E().ActiveSceneName());
}

bool SaveLoadLogic::LoadSettings() {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) return true;
    settings->loadedByPipeline = true;
    return settings->LoadSettings();
}

void SaveLoadLogic::SaveSettings() {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) return;
    // The same settings again need no second synced write on every save.
    std::string text = SettingsFile::Write(settings->settingsState);
    if (text == lastSettingsText_ && Storage::Exists(settings->SettingsPath())) return;
    std::string error;
    if (!settings->SaveSettings(&error)) {
        SaveNotice::ShowOnce("settings_save_failed", error);
        return;
    }
    SaveNotice::Rearm("settings_save_failed");
    lastSettingsText_ = text;
    Log::Info("Save load logic: settings saved in " + E().Files().DataPath() + " (" + std::to_string(text.size()) +
              " bytes)");
}

bool SaveLoadLogic::Save() {
    if (!hasLoaded) {
        Log::Error("Save load logic: not saved, the colony has not been loaded yet");
        return false;
    }
    SaveSettings();
    inSave = true;
    int before = savesDone;
    CreateGameState();
    return savesDone > before && lastSaveOk;
}

void SaveLoadLogic::CreateGameState() {
    GameStateCreator creator;
    creator.OnCreationComplete.AddListener(
        [this](GameStateCreator*, std::shared_ptr<GameState> state) { StartSaveProcess(*state); });
    creator.OnCreationError.AddListener([this](GameStateCreator*, const std::string& message) {
        inSave = false;
        lastSaveOk = false;
        lastSaveMessage = message;
        SaveNotice::Show("save_failed", message);
    });
    creator.CreateGameState();
}

void SaveLoadLogic::StartSaveProcess(const GameState& state) {
    SaveDirector director;
    director.OnSaveComplete.AddListener([this, &director](SaveDirector*, bool success) {
        inSave = false;
        ++savesDone;
        lastSaveOk = success;
        lastSaveMessage = success ? "OK" : director.LastMessage();
        if (!success) SaveNotice::Show("save_failed", director.LastMessage());
    });
    director.SaveGame(false, state);
}

void SaveLoadLogic::OnApplicationPause(bool paused) {
    // A phone may end the process at any moment once the app is in the background.
    if (paused && hasLoaded) Save();
}

void SaveLoadLogic::OnApplicationQuit() {
    if (hasLoaded) Save();
}

void SaveLoadLogic::DeleteGameData(const std::string& path) { KeepAside(path, ".backup"); }

void SaveLoadLogic::StartNewGame() {
    DeleteGameData(SaveDirector::kSaveFile);
    DeleteGameData(SaveDirector::kReserveFile);
    for (LoadDataComponent* c : E().FindObjectsOfType<LoadDataComponent>()) c->Destroy();
    hasLoaded = false;  // nothing of the old colony is saved from here on
    Log::Info("Save load logic: a new colony was asked for; the old saves are kept as .backup");
    E().LoadScene("MainScene");
}

void SaveLoadLogic::LeaveMainScene(const std::string& target, bool saveSettings) {
    if (saveSettings) SaveSettings();
    Save();
    MainSceneExitor exitor;
    bool prepared = false;
    exitor.OnPrepareCompleted.AddListener([&](MainSceneExitor*, bool ok) { prepared = ok; });
    exitor.PrepareToExitMainScene();
    OnLeaving.Invoke(prepared);
    StartRoutine(LeaveRoutine(target));
}

engine::Routine SaveLoadLogic::LeaveRoutine(std::string target) {
    while (inSave) co_await engine::WaitForFixedUpdate();
    E().LoadScene(target);
}

nlohmann::ordered_json SaveLoadLogic::Dump() const {
    return {{"hasLoaded", hasLoaded},   {"inSave", inSave},         {"savesDone", savesDone},
            {"lastSaveOk", lastSaveOk}, {"lastSaveMessage", lastSaveMessage}, {"loadedFrom", loadedFrom}};
}
