#pragma once
#include <array>

#include "items/item.h"
#include "platform/behaviour.h"

class SkillsAndBonusManager;

// What one character wears: a weapon, an armour and two tool slots, with the item
// codes the save keeps. The equipment screen that changes it comes later; here it
// holds the state that production reads.
class CharacterInventory : public engine::Behaviour {
public:
    std::array<ToolPtr, 2> charTools{};
    WeaponPtr charWeapon;
    ArmorPtr charArmor;
    int charCode = 0;
    SkillsAndBonusManager* bonus = nullptr;
    int weaponCode = ItemCodes::kBareHands;
    int armorCode = ItemCodes::kNoArmor;
    std::array<int, 2> toolsCode{-1, -1};
    bool ready = false;

    nlohmann::ordered_json Dump() const override;
};
