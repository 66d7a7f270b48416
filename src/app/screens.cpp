#include "app/screens.h"

#include "platform/automation.h"
#include "platform/engine.h"

void RegisterScreens(engine::Engine& engine, const RunOptions& /*options*/) {
    RegisterStartScene(engine);
    RegisterMainScene(engine);
}

void RegisterAutomation(engine::ScriptRunner& /*runner*/) {}

std::string FirstScreen(const RunOptions& /*options*/) { return "StartScene"; }
