#pragma once

namespace engine {
class Scene;
}

// The cave menu's views (the market, the stash and the inventory, opened between waves), added
// to the cave battle screen after its battle manager.
void AddCaveMenu(engine::Scene& scene);
