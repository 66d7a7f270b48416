/*
 * Finds the screen's state object, and counts a screen without one as ready.
 */
#include "core/colony_state.h"

#include "platform/engine.h"

ColonyState* ColonyState::Instance() { return engine::Instance<ColonyState>(); }

bool GameStateReady() {
    ColonyState* state = ColonyState::Instance();
    return !state || state->IsLoaded();
}
