#pragma once
#include <memory>
#include <string>

#include "persistence/game_state.h"
#include "platform/behaviour.h"

// The state carrier: holds a loaded or captured state on an object of its own that
// outlasts the change of screen, until the colony screen takes it.
class LoadDataComponent : public engine::Behaviour {
public:
    // Makes a new carrier (replacing any other) that outlasts screen changes.
    static LoadDataComponent* Create(std::shared_ptr<GameState> state, std::string sourceFile = "");

    void SetGameState(std::shared_ptr<GameState> state);
    // Hands the state over; the carrier goes away at the end of the frame.
    std::shared_ptr<GameState> GetGameState();
    bool HasState() const { return _gameState != nullptr; }
    // The file the state was read from ("save.txt", "reserveSave.txt"), empty when captured.
    const std::string& SourceFile() const { return sourceFile_; }
    // The app went to the background while the state was carried (on the level map, in a battle).
    bool WentToBackground() const { return wentToBackground_; }
    void OnApplicationPause(bool paused) override {
        if (paused) wentToBackground_ = true;
    }
    nlohmann::ordered_json Dump() const override;

private:
    std::shared_ptr<GameState> _gameState;
    std::string sourceFile_;
    bool wentToBackground_ = false;
};
