#pragma once
#include <array>

#include "items/item.h"

namespace engine {
class Engine;
}

// A character's battle bonuses as the equipment and class give them (the fields of the
// battle record's stats bonus, which copies them).
struct CharacterBonus {
    float asRangeBonus = 1;
    float asMeeleBonus = 1;
    float dmgBonus = 1;
    float msBonus = 1;
    int heatlhBonus = 0;
    int armorBonus = 0;

    void Clear() { *this = CharacterBonus(); }
    bool operator==(const CharacterBonus&) const = default;
};

// What the colony's three characters wear, kept for the whole run so that a battle screen
// opened later fights with it. The character equipment writes it every frame; the battle
// reads it when it equips the characters' records (100..102). A slot the colony has not
// set yet (no colony screen has run) stays empty and the battle uses its own kit.
class ColonyEquipment {
public:
    struct Worn {
        WeaponPtr weapon;
        ArmorPtr armor;
        CharacterBonus bonus;
        bool set = false;  // the colony has handed this character over
    };

    // The engine's hand-over, made on first use; Find() does not make one.
    static ColonyEquipment& Of(engine::Engine& engine);
    static ColonyEquipment* Find();

    std::array<Worn, 3> worn{};
};
