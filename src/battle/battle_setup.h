#pragma once

namespace engine {
class Scene;
}
class CoreBattleManager;

// Puts on a screen what every battle needs, in the order they must wake: the texts,
// the weapon and armour catalogues, the enemy catalogue, the skills, the short-lived
// pictures and the battle engine. The screen adds its own battle manager after it.
CoreBattleManager* AddBattleObjects(engine::Scene& scene);
