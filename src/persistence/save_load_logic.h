#pragma once
#include <deque>
#include <memory>
#include <vector>
#include <string>

#include "persistence/directors.h"
#include "persistence/game_state.h"
#include "platform/behaviour.h"
#include "platform/basics.h"

// The colony screen's save and load: takes the carried state (or the save on disk),
// delivers it to the managers, saves on request, on going to the background and on quit.
// Once the state is there it runs the colony's start-up (ColonyStartup).
class SaveLoadLogic : public engine::Behaviour {
public:
    static SaveLoadLogic* Instance();

    bool hasLoaded = false;
    bool inSave = false;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    nlohmann::ordered_json Dump() const override;

    void TryToLoad();
    void LoadGame(std::shared_ptr<GameState> state);
    void HandleOnLoadComplete(bool success);
    // Reads "settings.txt" into the settings manager. An unreadable file is kept aside and
    // the defaults are used, so loading goes on; false in that case.
    bool LoadSettings();
    // Captures the state and hands it to the storage writer: true when the captured state
    // went to the writer (false when the capture or the text failed). Refused (false) before the screen's state is loaded, so a half-started
    // screen never overwrites a good save. How the write went comes on a later frame
    // (`lastSaveOk`, `lastSaveMessage`, `savesDone`; `inSave` is true until then).
    bool Save();
    // Waits for the saves handed to the writer and takes their answers (quit, background).
    void FinishWrites();
    void OnDestroy() override;
    void SaveSettings();
    void CreateGameState();
    void StartSaveProcess(const GameState& state);

    // Keeps a save file aside as "<path>.backup" (nothing is deleted).
    void DeleteGameData(const std::string& path);
    // "New game" after the player confirmed: both saves kept aside, a fresh colony begins.
    void StartNewGame();
    // Every way out of the colony screen: save, capture into the carrier, wait for the
    // save, then load `target`.
    void LeaveMainScene(const std::string& target, bool saveSettings);
    // Called after the capture for the exit is done, before the target screen loads.
    engine::Listeners<bool> OnLeaving;

    // How the last save went.
    int savesDone = 0;
    bool lastSaveOk = true;
    std::string lastSaveMessage;
    std::string loadedFrom;  // "carrier:save.txt", "disk:save.txt", "new game", ...
    // The colony came back from the level map or a battle in its carrier, and the game was
    // neither closed nor in the background meanwhile: that time was play, not absence.
    bool backFromTrip = false;

    // Moves a file aside as "<name>.<yyyyMMdd-HHmmss><suffix>" (".bad" for a damaged file,
    // ".backup" for a replaced colony) and keeps the newest kKeptAside of that kind; answers
    // the new name (empty when nothing moved).
    static std::string KeepAside(const std::string& fileName, const std::string& suffix = ".bad");
    // The files kept aside for `fileName` with `suffix`, oldest first.
    static std::vector<std::string> KeptAside(const std::string& fileName, const std::string& suffix = ".bad");
    static constexpr size_t kKeptAside = 10;

private:
    engine::Routine LeaveRoutine(std::string target);
    void NewGame();
    // The state is there (delivered, or a new game): the colony's start-up runs now.
    void Delivered();
    void PruneDirectors();
    std::deque<std::unique_ptr<SaveDirector>> directors_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // answers of writes check it
    bool started_ = false;
    std::string carriedFrom_;
    std::string deliveryFailure_;  // why the last state was not delivered
    std::string lastSettingsText_;
};
