/*
 * Gives screen objects their printable name and forwards their routine and removal requests to the
 * current engine, which does the work.
 */
#include "platform/behaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine.h"
#include "platform/routine_scheduler.h"

namespace engine {

std::string Behaviour::TypeName() const {
    const char* raw = typeid(*this).name();
    // The demangled text is allocated with malloc, hence std::free. If demangling fails, the raw
    // name is used.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : raw;
    // Keeps what follows the last "::", so "game::ui::Shop" becomes "Shop".
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

Engine& Behaviour::GetEngine() const { return Engine::Current(); }

RoutineId Behaviour::StartRoutine(Routine routine) {
    // A destroyed object starts nothing: the routine is dropped and the id is 0.
    if (destroyed_) return 0;
    return GetEngine().Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) { GetEngine().Routines().Stop(id); }

void Behaviour::StopAllRoutines() { GetEngine().Routines().StopAll(this); }

bool Behaviour::IsRoutineRunning(RoutineId id) const { return GetEngine().Routines().IsRunning(id); }

void Behaviour::Destroy() { GetEngine().Destroy(this); }

}  // namespace engine
