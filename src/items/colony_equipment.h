#pragma once
#include <array>

#include "items/item.h"
#include "items/stats_bonus.h"

namespace engine {
class Engine;
}

// What the colony's three characters wear, kept for the whole run so that a battle screen
// opened later fights with it. The character equipment writes it when its kit changes; the battle
// reads it when it equips the characters' records (100..102). A slot the colony has not
// set yet (no colony screen has run) stays empty and the battle uses its own kit.
class ColonyEquipment {
public:
    struct Worn {
        HeldWeapon weapon;
        HeldArmor armor;
        StatsBonus bonus;
        bool set = false;  // the colony has handed this character over
    };

    // The engine's hand-over, made on first use; Find() does not make one.
    static ColonyEquipment& Of(engine::Engine& engine);
    static ColonyEquipment* Find();

    std::array<Worn, 3> worn{};
};
