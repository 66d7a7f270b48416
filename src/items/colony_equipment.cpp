/*
 * Looks the shared kit record up among the engine's services; Find gives null while no engine
 * exists, so its callers must check the result.
 */
#include "items/colony_equipment.h"

#include <memory>

#include "platform/engine.h"

ColonyEquipment& ColonyEquipment::Of(engine::Engine& engine) {
    if (auto* existing = engine.Service<ColonyEquipment>()) return *existing;
    engine.SetService(std::make_shared<ColonyEquipment>());
    return *engine.Service<ColonyEquipment>();
}

ColonyEquipment* ColonyEquipment::Find() {
    if (!engine::Engine::Exists()) return nullptr;
    return engine::E().Service<ColonyEquipment>();
}
