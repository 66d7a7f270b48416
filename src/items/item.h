#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/constants.h"
#include "ui/sound_factory.h"

// Every piece of equipment. Catalogue records are shared by reference: a stored or
// worn item is the catalogue record itself, so the game passes std::shared_ptr around.
class Item {
public:
    Item() : cost(10, 0) {}
    Item(std::vector<int> cost, std::string sprite) : cost(std::move(cost)), sprite(std::move(sprite)) {}
    Item(const Item& other);
    Item& operator=(const Item&) = default;
    virtual ~Item() = default;

    std::string name;       // a localization key (with its stars) until the names are localized
    std::vector<int> cost;  // per resource index; catalogue items carry SIMPLE..HYPER
    std::string sprite;
    int itemCode = 0;
    int tier = 0;
    int craftTime = 0;
    int bonusCraftTime = 0;  // craft seconds saved by bonuses, refreshed every frame
    int power = 0;
    int coinPrice = 0;

    int EffectiveCraftTime() const { return craftTime - bonusCraftTime; }
};

class Weapon : public Item {
public:
    enum WeaponType : int { SPEAR, SWORD, AXE, MACE, DAGGER, BOW, CROSSBOW, PISTOL, RIFLE, EYE, CLAWS, MECH_WEAPON };

    struct Damage {
        float slash = 0, piersing = 0, smash = 0, pure = 0;
        float GetSum() const { return slash + piersing + smash + pure; }
        void Multiply(float value) {
            slash *= value;
            piersing *= value;
            smash *= value;
            pure *= value;
        }
        void SetToZero() { slash = piersing = smash = pure = 0; }
        std::string ToString() const;  // the sum in the general number format
    };

    Weapon() = default;
    Weapon(std::vector<int> cost, std::string sprite, Damage damage, float attackSpeed, bool melee)
        : Item(std::move(cost), std::move(sprite)), damage(damage), melee(melee), attackSpeed(attackSpeed) {}
    Weapon(const Weapon& other);
    Weapon& operator=(const Weapon&) = default;

    WeaponType waponType = SPEAR;
    std::string hitSprite;
    Damage damage;
    bool melee = false;
    float attackSpeed = 1;  // seconds between attacks
    SoundFactory::WeaponSoundType soundType = SoundFactory::WeaponSoundType::FIST;
};

class Armor : public Item {
public:
    enum ArmorType : int { LIGHT, MEDIUM, HEAVY };
    // The share (0..1) of incoming damage of each kind that the armour blocks.
    struct Defence {
        float slash = 0, piersing = 0, smash = 0;
    };

    Armor() = default;
    Armor(std::vector<int> cost, std::string sprite) : Item(std::move(cost), std::move(sprite)) {}
    Armor(const Armor& other);
    Armor& operator=(const Armor&) = default;

    int armorPower = 0;
    Defence defence;
    ArmorType armorType = LIGHT;
};

struct ToolIncome {
    enum IncomeType : int { IDLE, ACTIVE, TAP };
    // The highest resource the tool yields (it yields every one from SIMPLE up); HEALTH yields nothing.
    Constants::ResourseType resType = Constants::HEALTH;
    int count = 0;  // per hour for IDLE and ACTIVE, per tap for TAP
    int bonus = 0;  // extra from the tool-income bonus
    IncomeType type = IDLE;
};

class Tool : public Item {
public:
    enum ToolType : int { SAW, PICAXES, HAMMERS };

    Tool() = default;
    Tool(std::vector<int> cost, std::string sprite) : Item(std::move(cost), std::move(sprite)) {}
    Tool(const Tool& other);
    Tool& operator=(const Tool&) = default;

    ToolType toolType = SAW;
    ToolIncome toolIncome;
};

using ItemPtr = std::shared_ptr<Item>;
using WeaponPtr = std::shared_ptr<Weapon>;
using ArmorPtr = std::shared_ptr<Armor>;
using ToolPtr = std::shared_ptr<Tool>;

// Codes of the special items.
namespace ItemCodes {
constexpr int kBareHands = 22;
constexpr int kNoArmor = 999;
constexpr int kTowerWeapon = 9999;
constexpr int kWallArmor = 99999;
}  // namespace ItemCodes
