#pragma once
#include <string>

#include "platform/behaviour.h"

class LoadSceneController;

// The start-up screen's loading: reads the save log, signs in to the game services,
// loads the newest usable of "save.txt" and "reserveSave.txt" into the carrier (the log's
// `normalSaveHasExist`, `reserveSaveHasExist` only hint at them). The title's tap opens the
// colony once that is done and the texts are ready.
class StartupManager : public engine::Behaviour {
public:
    bool normalSaveHasExist = false;
    bool reserveSaveHasExist = false;
    bool signedIn = false;
    std::string debugText;

    bool loadFinished = false;
    bool tapWaiting = false;
    LoadSceneController* controller = nullptr;
    bool canStartNewGame = false;  // there is a colony to replace: the title offers "New game"
    bool newGameAsked = false;     // the confirmation is open

    void Start() override;
    nlohmann::ordered_json Dump() const override;

    // The title was tapped: opens the colony once loading is done (a tap while loading waits).
    void OnTap();
    void OnNewGameClick();
    void OnNewGameAnswer(bool accepted);

private:
    engine::Routine StartupRoutine();
    void ReadLog();
    void RemoveStaleTemporaries();
    void HandleSignIn(bool result);
    void FinishLoading();
    engine::Routine OpenMainScene();
    bool opening_ = false;
};
