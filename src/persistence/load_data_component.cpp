/*
 * Passes one game state between screens on a persistent object: creating a carrier replaces any
 * earlier one, and taking the state also destroys the carrier.
 */
#include "persistence/load_data_component.h"

#include "platform/engine.h"

LoadDataComponent* LoadDataComponent::Create(std::shared_ptr<GameState> state, std::string sourceFile) {
    engine::Engine& e = engine::E();
    // Must come before the add, or the new carrier would be destroyed too.
    for (LoadDataComponent* old : e.FindObjectsOfType<LoadDataComponent>()) old->Destroy();
    auto* carrier = e.AddPersistent<LoadDataComponent>();
    carrier->sourceFile_ = std::move(sourceFile);
    carrier->SetGameState(std::move(state));
    return carrier;
}

void LoadDataComponent::SetGameState(std::shared_ptr<GameState> state) { _gameState = std::move(state); }

std::shared_ptr<GameState> LoadDataComponent::GetGameState() {
    // The state can still be read below because destruction waits for the frame's end.
    Destroy();
    return _gameState;
}

nlohmann::ordered_json LoadDataComponent::Dump() const {
    nlohmann::ordered_json j = {{"hasState", _gameState != nullptr}, {"sourceFile", sourceFile_},
                                   {"wentToBackground", wentToBackground_}};
    if (_gameState) j["timeOfSave"] = _gameState->timeOfSave;
    return j;
}
