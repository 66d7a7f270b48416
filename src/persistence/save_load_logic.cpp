#include "persistence/save_load_logic.h"

#include <algorithm>
#include <cctype>

#include "core/colony_startup.h"
#include "persistence/directors.h"
#include "persistence/game_state_check.h"
#include "persistence/game_state_creator.h"
#include "persistence/load_data_component.h"
#include "persistence/main_scene_exitor.h"
#include "persistence/save_fallback.h"
#include "persistence/save_notice.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage_writer.h"
#include "ui/settings_manager.h"

using namespace engine;

SaveLoadLogic* SaveLoadLogic::Instance() { return engine::Instance<SaveLoadLogic>(); }

namespace {
// "<name>.<yyyyMMdd-HHmmss>[-n]<suffix>": the moment and a counter for several in one second.
struct AsideName {
    std::string file;
    std::string stamp;  // empty for the plain "<name><suffix>" of older versions
    int counter = 0;
};
bool ParseAside(const std::string& file, const std::string& name, const std::string& suffix, AsideName& out) {
    if (file.size() < name.size() + suffix.size() || file.compare(0, name.size(), name) != 0 ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string middle = file.substr(name.size(), file.size() - name.size() - suffix.size());
    out = {file, "", 0};
    if (middle.empty()) return true;
    if (middle.size() < 16 || middle[0] != '.' || middle[9] != '-') return false;
    for (size_t i = 1; i < 16; ++i)
        if (i != 9 && !std::isdigit(static_cast<unsigned char>(middle[i]))) return false;
    out.stamp = middle.substr(1, 15);
    if (middle.size() == 16) return true;
    if (middle[16] != '-' || middle.size() < 18 || middle.size() > 26) return false;
    for (size_t i = 17; i < middle.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(middle[i]))) return false;
    out.counter = std::stoi(middle.substr(17));
    return true;
}
std::string StampOf(const engine::DateTime& t) {
    std::string iso = t.ToRoundTrip();  // 2026-12-23T19:14:57...
    if (iso.size() < 19) return "00000000-000000";
    return iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "-" + iso.substr(11, 2) + iso.substr(14, 2) +
           iso.substr(17, 2);
}
}  // namespace

std::vector<std::string> SaveLoadLogic::KeptAside(const std::string& fileName, const std::string& suffix) {
    std::vector<AsideName> found;
    for (const std::string& f : Storage::List(E().Files().DataPath())) {
        AsideName a;
        if (ParseAside(f, fileName, suffix, a)) found.push_back(a);
    }
    std::sort(found.begin(), found.end(), [](const AsideName& a, const AsideName& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.counter < b.counter;
    });
    std::vector<std::string> names;
    for (const AsideName& a : found) names.push_back(a.file);
    return names;
}

std::string SaveLoadLogic::KeepAside(const std::string& fileName, const std::string& suffix) {
    std::string path = E().Files().DataFile(fileName);
    // A write of this file may still be queued: it must land before the file moves, or it
    // would bring the file back.
    StorageWriter::OfRun().Finish();
    if (!Storage::Exists(path)) return "";
    // The names sort in the order the files were kept, whatever the clock says: with the
    // clock set back, the new one takes the newest one's moment and the next counter, so
    // it is never taken for the oldest (and pruned at once).
    std::string stamp = StampOf(E().Clock().Now());
    int counter = 0;
    std::vector<AsideName> before;
    for (const std::string& f : KeptAside(fileName, suffix)) {
        AsideName a;
        if (ParseAside(f, fileName, suffix, a)) before.push_back(a);
    }
    if (!before.empty() && !before.back().stamp.empty() && before.back().stamp >= stamp) {
        stamp = before.back().stamp;
        counter = std::max(before.back().counter, 1) + 1;
    }
    auto nameOf = [&](int n) {
        return fileName + "." + stamp + (n > 1 ? "-" + std::to_string(n) : "") + suffix;
    };
    std::string aside = nameOf(counter);
    for (int n = std::max(counter, 1) + 1; Storage::Exists(E().Files().DataFile(aside)) && n < 1000000; ++n)
        aside = nameOf(n);
    if (!Storage::Rename(path, E().Files().DataFile(aside))) {
        Log::Error("Save load logic: cannot move " + fileName + " aside");
        return "";
    }
    std::string syncError;
    if (!Storage::SyncFolder(E().Files().DataPath(), &syncError)) Log::Error("Save load logic: " + syncError);
    // The newest few of each kind are kept; older ones would only fill the phone.
    // The oldest by that order go; the file just kept never does.
    std::vector<std::string> kept = KeptAside(fileName, suffix);
    kept.erase(std::remove(kept.begin(), kept.end(), aside), kept.end());
    for (size_t i = 0; i + kKeptAside < kept.size() + 1; ++i) {
        if (!Storage::Remove(E().Files().DataFile(kept[i]))) Log::Error("Save load logic: cannot remove " + kept[i]);
        else
            Log::Info("Save load logic: " + kept[i] + " removed, " + std::to_string(kKeptAside) + " newer ones are kept");
    }
    return aside;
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
    // The answers of the writes that have ended since the last frame.
    StorageWriter::OfRun().DeliverFinished();
    PruneDirectors();
    // The first frame, after every object of the screen has started.
    if (started_) return;
    started_ = true;
    TryToLoad();
}

void SaveLoadLogic::FinishWrites() {
    StorageWriter::OfRun().Finish();
    PruneDirectors();
}

void SaveLoadLogic::PruneDirectors() {
    while (!directors_.empty() && directors_.front()->Done()) directors_.pop_front();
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
        backFromTrip = carriedFrom_.empty() && !carrier->WentToBackground();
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
    // The new colony's first save would replace whatever is still on disk under the save's
    // names: a colony there is kept aside first, never overwritten.
    for (const char* file : {SaveDirector::kSaveFile, SaveDirector::kReserveFile}) {
        if (!Storage::Exists(E().Files().DataFile(file))) continue;
        std::string aside = KeepAside(file, ".backup");
        if (aside.empty()) Log::Error("Save load logic: " + std::string(file) + " could not be kept aside before a new game");
        else Log::Info("Save load logic: " + std::string(file) + " is kept as " + aside + " before a new game");
    }
    loadedFrom = "new game";
    backFromTrip = false;
    Log::Info("Save load logic: a new game begins");
    BeginNewGame();
    Delivered();
}

void SaveLoadLogic::Delivered() {
    hasLoaded = true;
    // The colony starts on this call, with every row applied: its first frame shows it whole.
    ColonyStartup::Instance().Run();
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
        Delivered();
        return;
    }
    // The state could not be handed to the managers. Keep the file it came from aside and
    // open the screen again with the next best: the reserve, the save on disk, or a new game.
    if (carriedFrom_ == SaveDirector::kSaveFile || carriedFrom_ == SaveDirector::kReserveFile) {
        bool fromSave = carriedFrom_ == SaveDirector::kSaveFile;
        std::string aside = KeepAside(carriedFrom_);
        std::string told = (aside.empty() ? carriedFrom_ : aside) + " (" + deliveryFailure_ + ")";
        if (!fromSave && !Storage::Exists(E().Files().DataFile(SaveDirector::kSaveFile))) {
            // The save went first (kept aside when it failed, or never there): nothing is left.
            SaveNotice::Show("save_and_reserve_unreadable", told);
        } else {
            // The other file, newer or not, is the next best.
            SaveFallback::KeptAside kept;
            (fromSave ? kept.save : kept.reserve) = told;
            SaveFallback::LoadColony(false, SaveFallback::ReadKnownSaves(), kept);
        }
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
    lastSettingsText_ = text;
    size_t bytes = text.size();
    std::weak_ptr<int> alive = alive_;
    auto done = [this, alive, bytes](const StorageWriter::Result& r) {
        if (r.outcome == ReplaceOutcome::NotReplaced) {
            Log::Error("Settings: cannot save: " + r.error);
            if (!alive.expired()) lastSettingsText_.clear();  // tried again with the next save
            SaveNotice::ShowOnce("settings_save_failed", r.error);
            return;
        }
        SaveNotice::Rearm("settings_save_failed");
        Log::Info("Save load logic: settings saved in " + Storage::FolderOf(r.path) + " (" + std::to_string(bytes) +
                  " bytes)");
    };
    StorageWriter::OfRun().Replace(settings->SettingsPath(), std::move(text), done);
}

bool SaveLoadLogic::Save() {
    if (!hasLoaded) {
        Log::Error("Save load logic: not saved, the colony has not been loaded yet");
        return false;
    }
    SaveSettings();
    inSave = true;
    size_t before = directors_.size();
    CreateGameState();
    if (directors_.size() == before) return false;  // the capture failed
    // A state that cannot be written answers at once; otherwise the writer answers later.
    return !directors_.back()->Done() || lastSaveOk;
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
    // The director lives until its answer; answers come in the order of the saves.
    directors_.push_back(std::make_unique<SaveDirector>());
    SaveDirector* director = directors_.back().get();
    director->OnSaveComplete.AddListener([this, director](SaveDirector*, bool success) {
        ++savesDone;
        bool last = !directors_.empty() && directors_.back().get() == director;
        if (last) inSave = false;
        lastSaveOk = success;
        lastSaveMessage = success ? "OK" : director->LastMessage();
        if (!success) {
            SaveNotice::Show("save_failed", director->LastMessage());
        } else if (director->LastMessage().rfind(LocalSaver::kNotDurablePrefix, 0) == 0) {
            // Saved, but the folder could not be synced: say so rather than "saved" or "not saved".
            lastSaveMessage = director->LastMessage();
            std::string why = director->LastMessage().substr(std::string(LocalSaver::kNotDurablePrefix).size());
            SaveNotice::Show("save_not_durable", why);
        }
    });
    director->SaveGame(false, state);
}

void SaveLoadLogic::OnApplicationPause(bool paused) {
    // A phone may end the process at any moment once the app is in the background: the
    // save is on the disk before the app goes there.
    if (paused && hasLoaded) Save();
    if (paused) FinishWrites();
}

void SaveLoadLogic::OnApplicationQuit() {
    if (hasLoaded) Save();
    FinishWrites();
}

void SaveLoadLogic::OnDestroy() { FinishWrites(); }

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
    // The screen changes behind the loading screen: the save is finished before the next one
    // opens, so its answer still finds this screen.
    FinishWrites();
    MainSceneExitor exitor;
    bool prepared = false;
    exitor.OnPrepareCompleted.AddListener([&](MainSceneExitor*, bool ok) { prepared = ok; });
    exitor.PrepareToExitMainScene();
    OnLeaving.Invoke(prepared);
    StartRoutine(LeaveRoutine(target));
}

engine::Routine SaveLoadLogic::LeaveRoutine(std::string target) {
    while (inSave) co_await engine::WaitForFixedUpdate();
    // One frame with the loading screen drawn (and its advice) before this screen goes.
    co_await engine::NextFrame();
    E().LoadScene(target);
}

nlohmann::ordered_json SaveLoadLogic::Dump() const {
    return {{"hasLoaded", hasLoaded},   {"inSave", inSave},         {"savesDone", savesDone},
            {"lastSaveOk", lastSaveOk}, {"lastSaveMessage", lastSaveMessage}, {"loadedFrom", loadedFrom},
            {"backFromTrip", backFromTrip}};
}
