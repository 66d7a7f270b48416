#pragma once
#include <array>

#include "items/colony_equipment.h"
#include "items/item.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

// What one character wears: a weapon, an armour and two tool slots, with the item codes
// the save keeps. Restored from those codes once the save is in; from then on the slots
// change only through the wear commands, which keep the codes, the bonus and the battle's
// hand-over in step (bare hands and no armour fill empty slots) and tell kitChanged.
class CharacterInventory : public engine::Behaviour {
public:
    // Read them; change them with Wear and Empty. Empty slots hold items without an icon, never nothing.
    std::array<HeldTool, 2> charTools{HeldTool(std::make_shared<const Tool>()), HeldTool(std::make_shared<const Tool>())};
    HeldWeapon charWeapon{std::make_shared<const Weapon>()};
    HeldArmor charArmor{std::make_shared<const Armor>()};
    int charCode = 0;
    int weaponCode = ItemCodes::kBareHands;
    int armorCode = ItemCodes::kNoArmor;
    std::array<int, 2> toolsCode{-1, -1};
    bool ready = false;
    StatsBonus statsBonus;  // CalcCharBonuses' result, handed to the battle record
    int bonusRefreshes = 0;     // times the codes and the bonus were derived again
    // What this character wears or the bonus it gives changed (a slot filled, emptied or swapped,
    // the class or the colony's health bonus): production, the battle's hand-over and the screens
    // listen instead of looking every frame.
    engine::Signal<> kitChanged;

    void Start() override;
    nlohmann::ordered_json Dump() const override;

    // The restore from the saved codes (the save's delivery has written them).
    void RestoreFromCodes();
    // Slot numbers as the equipment screen has them: 0 and 1 tools, 2 the weapon, 3 the armour.
    // Puts `item` on (an item of another kind than the slot is refused: false); the command
    // does not touch the warehouse.
    bool Wear(int slot, const HeldItem& item);
    // Leaves the slot empty (bare hands, no armour).
    void Empty(int slot);
    // Derives the codes and the bonus from the slots again and tells kitChanged when either moved.
    void Refresh();
    bool IsItemEquiped(int itemId) const;
    // ItemType WEAPON 0, ARMOR 1, TOOL 2.
    bool IsItemTypeEquiped(int type) const;
    void SetFists();
    // Clear, the class's part (from the characters' rules), then the colony's and the hideout's health.
    void CalcCharBonuses();
    int ClassType() const;  // as the characters' rules tell it, 0 without them

    static bool HasIcon(const HeldItem& item) { return item && !item->sprite.empty(); }

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void RestoreSteps();
    engine::Connection startupStep_;
    // What the bonus reads from outside the kit (the class, the colony's and the hideout's
    // health) tells its changes; the bonus is derived again when one of the three moved.
    void ConnectOutside();
    void OutsideChanged();
    engine::Connection classChanged_, colonyBonusChanged_, buildingsChanged_;
    void HandOver();
    std::array<int, 3> OutsideInputs() const;
    std::array<int, 3> outside_{};
    bool handedOver_ = false;
    engine::Connection handOver_ = kitChanged.Connect([this] { HandOver(); });
};
