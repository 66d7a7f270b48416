#pragma once
#include <memory>
#include <string>

#include "persistence/game_state.h"
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The colony screen's save and load: takes the carried state (or the save on disk),
// delivers it to the managers, saves on request, on going to the background and on quit.
// Managers wait for `hasLoaded` before they read shared state.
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
    // Captures and writes the state. Refused (false) before the screen's state is loaded,
    // so a half-started screen never overwrites a good save.
    bool Save();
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

    // Moves a damaged file aside as "<name>.bad"; answers the new name (empty when nothing moved).
    static std::string KeepAside(const std::string& fileName, const std::string& suffix = ".bad");

private:
    engine::Routine LeaveRoutine(std::string target);
    void NewGame();
    bool started_ = false;
    std::string carriedFrom_;
    std::string deliveryFailure_;  // why the last state was not delivered
    std::string lastSettingsText_;
};
