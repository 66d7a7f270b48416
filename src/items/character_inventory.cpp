#include "items/character_inventory.h"

nlohmann::ordered_json CharacterInventory::Dump() const {
    return {{"charCode", charCode},
            {"weaponCode", weaponCode},
            {"armorCode", armorCode},
            {"toolsCode", toolsCode},
            {"ready", ready}};
}
