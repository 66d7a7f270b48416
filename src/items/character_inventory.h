#pragma once
#include <array>

#include "items/colony_equipment.h"
#include "items/item.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

class IItemBonusSource;

// What one character wears: a weapon, an armour and two tool slots, with the item codes
// the save keeps. Restored from those codes once the save is in; from then on kept
// consistent every frame (bare hands and no armour fill empty slots, a change of tools
// refreshes production once) and handed over to the character's battle record.
class CharacterInventory : public engine::Behaviour {
public:
    // Empty slots hold items without an icon, never nothing.
    std::array<ToolPtr, 2> charTools{std::make_shared<Tool>(), std::make_shared<Tool>()};
    WeaponPtr charWeapon = std::make_shared<Weapon>();
    ArmorPtr charArmor = std::make_shared<Armor>();
    int charCode = 0;
    IItemBonusSource* bonus = nullptr;  // the colony's bonus manager; found when the screen leaves it unset
    int weaponCode = ItemCodes::kBareHands;
    int armorCode = ItemCodes::kNoArmor;
    std::array<int, 2> toolsCode{-1, -1};
    bool ready = false;
    CharacterBonus statsBonus;  // CalcCharBonuses' result, handed to the battle record
    int recalculations = 0;     // production refreshes this character's tool changes asked for
    // What this character wears changed (a slot filled, emptied or swapped): production and the
    // bonuses that follow the kit listen instead of looking every frame.
    engine::Signal<> kitChanged;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // The restore from the saved codes (the save's delivery has written them).
    void RestoreFromCodes();
    // One frame of the consistency step.
    void ConsistencyStep();
    bool IsItemEquiped(int itemId) const;
    // ItemType WEAPON 0, ARMOR 1, TOOL 2.
    bool IsItemTypeEquiped(int type) const;
    void SetFists();
    // Clear, the class's part (from the characters' rules), then the colony's and the hideout's health.
    void CalcCharBonuses();
    int ClassType() const;  // as the characters' rules tell it, 0 without them

    static bool HasIcon(const ItemPtr& item) { return item && !item->sprite.empty(); }

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void RestoreSteps();
    engine::Connection startupStep_;
    void RequestRecalculate();
    void HandOver();
};
