#include "items/item.h"

#include <cmath>
#include <cstdio>

// Copies share nothing with their source but keep its values; the coin price is
// set by the catalogue for each copy on its own.
Item::Item(const Item& other)
    : name(other.name),
      cost(other.cost),
      sprite(other.sprite),
      itemCode(other.itemCode),
      tier(other.tier),
      level(other.level),
      craftTime(other.craftTime),
      power(other.power),
      coinPrice(0) {}

std::string Weapon::Damage::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(GetSum()));
    return buf;
}

Weapon::Weapon(const Weapon& other)
    : Item(other),
      waponType(other.waponType),
      hitSprite(other.hitSprite),
      damage(other.damage),
      melee(other.melee),
      attackSpeed(other.attackSpeed),
      soundType(other.soundType) {}

Armor::Armor(const Armor& other)
    : Item(other), armorPower(other.armorPower), defence(other.defence), armorType(other.armorType) {}

Tool::Tool(const Tool& other) : Item(other), toolType(other.toolType), toolIncome(other.toolIncome) {}

int ToolIncome::BonusAt(float factor) const {
    return static_cast<int>(std::nearbyint(factor * static_cast<float>(count) - static_cast<float>(count)));
}
