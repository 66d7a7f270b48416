/*
 * Captures the state through a local creator and reports through OnPrepareCompleted: true once a
 * carrier holds the state, false after failure is set.
 */
#include "persistence/main_scene_exitor.h"

#include "persistence/game_state_creator.h"
#include "persistence/load_data_component.h"
#include "platform/log.h"

void MainSceneExitor::PrepareToExitMainScene() {
    GameStateCreator creator;
    creator.OnCreationComplete.AddListener([this](GameStateCreator*, std::shared_ptr<GameState> state) {
        engine::Log::Info("Load director: Save has successfuly loaded");
        // Made before the event, so that its listeners can already find the carrier.
        LoadDataComponent::Create(std::move(state));
        OnPrepareCompleted.Invoke(this, true);
    });
    creator.OnCreationError.AddListener([this](GameStateCreator*, const std::string&) {
        // No carrier: the colony screen reads the save on disk when it opens again.
        failure = "MainSceneExitor: HandleOnCreationError NOT IMPLEMENTED";
        engine::Log::Error(failure);
        OnPrepareCompleted.Invoke(this, false);
    });
    // Comes last, so that both listeners are attached before the creator can raise either event.
    creator.CreateGameState();
}
