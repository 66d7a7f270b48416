// The battle screens. Their assembly comes with the battle engine.
#include "app/screens.h"
#include "platform/engine.h"

void RegisterBattleScenes(engine::Engine& /*engine*/, const RunOptions& /*options*/) {}
