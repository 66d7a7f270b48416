#pragma once
#include <array>
#include <string>

#include "core/colony_model.h"
#include "items/item.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

// The cave inventory: the three characters as they fight in the cave (their unit records
// 100..102), worn from the stash and taken off into it, health bought and a fallen character
// revived with cave coins.
class CaveInventoryLogic : public engine::Behaviour {
public:
    static constexpr int kHealthPrice = 5;
    static constexpr float kHealthStep = 0.1f;
    static constexpr int kRevivePrice = 20;
    static constexpr float kReviveHealth = 0.2f;
    static CaveInventoryLogic* Instance();

    int selectedItem = -1;  // the stash item being equipped (index into the stash), -1 for none
    engine::Signal<> changed;

    // What a character's card shows, as numbers: the view formats them.
    struct Figures {
        HeldWeapon weapon;
        HeldArmor armor;
        float smash = 0, slash = 0, piersing = 0;
        float reload = 0;  // seconds between attacks
        float defSlash = 0, defPiersing = 0, defSmash = 0;
        int health = 0;     // fraction x (health + bonus), rounded
        int armorPoints = 0;
        float healthFraction = 0;
        bool fallen = false;
    };

    nlohmann::ordered_json Dump() const override;

    Figures FiguresOf(int c) const;
    // Wears stash item `stashIndex` on character c: what it wore goes into the stash (bare hands
    // 22 and no armour 999 do not), the choice is dropped.
    ColonyResult EquipItem(int stashIndex, int c);
    ColonyResult OnSelectorClick(int c);
    // Takes off the worn weapon or armour into the stash (22 or 999 in its place); refused for
    // bare hands and no armour.
    ColonyResult UnequipItem(int c, bool isWeapon);
    ColonyResult OnItemClick(int c, bool isWeapon);
    // Health: 5 coins for +0.1 up to full, for a character still standing. Revival: 20 coins
    // for a fallen one, +0.2, and placement opens again. Both only between waves.
    bool CanBuyHealth(int c) const;
    bool CanRevive(int c) const;
    std::string HealthRefusal(int c) const;  // a localization key, or "" when it can be bought
    std::string ReviveRefusal(int c) const;
    ColonyResult BuyHealth(int c);
    ColonyResult Resurect(int c);
};
