// The save pipeline's objects on the colony screen. They come with the save pipeline.
#include "app/screens.h"
#include "platform/automation.h"
#include "platform/engine.h"

void AddSaveLoadObjects(engine::Scene& /*scene*/) {}

void RegisterPersistenceAutomation(engine::ScriptRunner& /*runner*/) {}
