#pragma once
#include <memory>

#include "platform/engine.h"

// The engine's service of type T (ColonyModel, ColonyTicker, ColonyStartup), made with the engine
// on first use. The managers ask for these every frame and every fixed step, so the last one
// found is remembered: it is used again while the current engine is the same one and the
// service still lives (an engine gone takes its services with it, so a new engine at the same
// address never sees the old one's).
template <typename T>
T& ColonyService() {
    struct Seen {
        const engine::Engine* engine = nullptr;
        std::weak_ptr<T> alive;
        T* service = nullptr;
    };
    thread_local Seen seen;
    engine::Engine& e = engine::E();
    if (seen.engine == &e && !seen.alive.expired()) return *seen.service;
    T* found = e.Service<T>();
    if (!found) {
        auto made = std::make_shared<T>();
        e.SetService(made);
        found = made.get();
    }
    seen = {&e, found->weak_from_this(), found};
    return *found;
}
