#pragma once
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "items/item.h"
#include "platform/routine.h"

// Pieces the three item catalogues share: the cost and time formulas, the stars of
// upgraded names, reading the authored entries and localizing the names.
namespace ItemCatalogue {

constexpr int kUpgradeLevels = 3;
constexpr int kMaxBaseEntries = 6;  // one per material tier SIMPLE..HYPER

struct CostConstants {
    std::array<int, 4> c;  // cost of the own tier and of the three below it
    int a0, a1;            // craft time t^4 + a0 + a1 t before the speed divisor
};

// Sets code, tier, cost, craft time and the stars of the name of a copy at tier t, level u.
void ApplyCommon(Item& item, int base, int u, int t, const CostConstants& k, float craftSpeedMp);

// Reads the authored file of a catalogue (assets/data/<name>); an empty object and a
// logged error when it is missing or broken.
nlohmann::json ReadData(const std::string& assetPath);
// Why the last ReadData of `assetPath` gave nothing ("data/items_weapons.json is broken: ..."),
// for a screen that cannot go on without it; empty when it was read.
std::string ReadProblem(const std::string& assetPath);

// Fills the fields common to every item from an authored entry.
void ReadItemFields(const nlohmann::json& entry, Item& item);

// The localized name of an item: starred names are looked up by their stem and keep
// their stars; a stem without a translation stays as it is.
std::string LocalizedName(const std::string& name);

// Waits once (1.2 s of game time) for the texts when they are not ready, then renames every item.
engine::Routine LocalizeNames(std::vector<std::shared_ptr<Item>> items);

// Shortens the kind list to the tiers the cost array can hold.
template <typename T>
void LimitEntries(std::vector<std::shared_ptr<T>>& list, const char* kind);

void RefreshCraftTime(Item& item, float bonusCraftSpeed, float healthInfluence, int craftBoost);

}  // namespace ItemCatalogue
