#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/constants.h"
#include "ui/sound_factory.h"

// Every piece of equipment. The catalogues build one record per item code at load and
// hand them out read only (ItemPtr points at a const record); what the colony holds are
// ItemInstance copies over those records.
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
    int level = 0;  // upgrade level 0..2, set by the build
    int craftTime = 0;  // base seconds; the bonuses' share is the catalogue's CraftTime(item)
    int power = 0;
    int coinPrice = 0;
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
    int count = 0;  // per hour for IDLE and ACTIVE, per tap for TAP; the bonus is ToolItemsManager::IncomeBonus
    IncomeType type = IDLE;

    // The extra a tool-income factor adds: factor x count - count, rounded half to even.
    int BonusAt(float factor) const;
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

// Catalogue records, read only outside the catalogue's own loading.
using ItemPtr = std::shared_ptr<const Item>;
using WeaponPtr = std::shared_ptr<const Weapon>;
using ArmorPtr = std::shared_ptr<const Armor>;
using ToolPtr = std::shared_ptr<const Tool>;

// One copy of an item the colony holds (stored, worn, or carried into a battle): its code and
// upgrade level, which the save keeps, over the record it reads. A copy has no state of its
// own beyond these, so two copies of one item are equal values and neither can change the
// other or the record. A unit that needs other figures (a tower's weapon) holds a copy over a
// record of its own.
template <typename T>
class ItemInstance {
public:
    ItemInstance() = default;
    ItemInstance(std::nullptr_t) {}
    template <typename U>
        requires std::derived_from<std::remove_const_t<U>, T>
    ItemInstance(std::shared_ptr<U> record)  // NOLINT: a record found by code is a copy of it
        : record_(std::move(record)), code_(record_ ? record_->itemCode : 0), level_(record_ ? record_->level : 0) {}
    template <typename U>
        requires(std::derived_from<U, T> && !std::same_as<U, T>)
    ItemInstance(const ItemInstance<U>& other) : record_(other.Record()), code_(other.Code()), level_(other.Level()) {}

    int Code() const { return code_; }
    int Level() const { return level_; }
    const std::shared_ptr<const T>& Record() const { return record_; }
    const T* get() const { return record_.get(); }
    const T* operator->() const { return record_.get(); }
    const T& operator*() const { return *record_; }
    explicit operator bool() const { return record_ != nullptr; }
    bool operator==(const ItemInstance& other) const { return record_ == other.record_; }
    bool operator==(std::nullptr_t) const { return !record_; }
    template <typename U>
    bool operator==(const std::shared_ptr<U>& record) const {
        return record_ == record;
    }

    // The copy seen as kind U; empty when it is not one.
    template <typename U>
    ItemInstance<U> As() const {
        return ItemInstance<U>(std::dynamic_pointer_cast<const U>(record_));
    }

private:
    std::shared_ptr<const T> record_;
    int code_ = 0;
    int level_ = 0;
};

using HeldItem = ItemInstance<Item>;
using HeldWeapon = ItemInstance<Weapon>;
using HeldArmor = ItemInstance<Armor>;
using HeldTool = ItemInstance<Tool>;

// Codes of the special items.
namespace ItemCodes {
constexpr int kBareHands = 22;
constexpr int kNoArmor = 999;
constexpr int kTowerWeapon = 9999;
constexpr int kWallArmor = 99999;
}  // namespace ItemCodes
