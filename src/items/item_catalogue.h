#pragma once
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "items/item.h"
#include "items/item_bonus_source.h"
#include "platform/behaviour.h"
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

// Sets code, tier, level, cost, craft time and the stars of the name of a copy at tier t, level u.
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
void LimitEntries(std::vector<std::shared_ptr<const T>>& list, const char* kind);

// The seconds an item takes to craft with the bonuses `bonus` gives now:
// truncate(bonusCraftSpeed x craftTime x health influence x (craftBoost + 100) / 100); the base
// craft time without a bonus source.
int EffectiveCraftTime(const Item& item, const IItemBonusSource* bonus);

// The reader and builder the three catalogues share (`Self` is the catalogue, `T` its item
// kind): the authored file into the special entries and the kind lists, the three upgrade
// levels of every base entry, the names, the look-up by code and the dump. The records are
// built here and in the catalogue's own loading steps; everyone else gets them read only.
// `Self` tells the rest:
//   std::vector<Ptr>& All();                  the main list (`weapons`, `armors`, `tools`)
//   std::vector<Kind> Kinds();                its kind lists in build order
//   static T ReadEntry(const nlohmann::json&);
//   void SetKindStats(T& copy, size_t kind, int u, int t);
template <typename Self, typename T>
class Catalogue : public engine::Behaviour {
public:
    using Ptr = std::shared_ptr<const T>;

    IItemBonusSource* bonusLogic = nullptr;
    float craftSpeedMp = 1;

    // A second copy (the colony screen entered again) leaves the first one in charge.
    void Awake() override;
    nlohmann::ordered_json Dump() const override;

    // Fills the special entries, the kind lists and craftSpeedMp from authored data.
    void LoadData(const nlohmann::json& data);
    void SetStats();
    engine::Routine SetNames();
    // The stats are set (the catalogue is whole once it has started).
    bool IsBuilt() const { return built_; }
    // The seconds an item of this catalogue takes to craft with the colony's bonuses now.
    int CraftTime(const Item& item) const { return EffectiveCraftTime(item, bonusLogic); }

protected:
    struct Kind {
        const char* key;
        std::vector<Ptr>* list;
        int base;
    };
    Catalogue(const char* assetPath, CostConstants costs) : assetPath_(assetPath), costs_(costs) {}
    Ptr Find(int id) const;
    // The catalogue's own loading steps change the records it built; nothing else can.
    static T& Editable(const Ptr& record) { return const_cast<T&>(*record); }

    bool built_ = false;
    bool duplicate_ = false;

private:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
    const char* assetPath_;
    CostConstants costs_;
};

}  // namespace ItemCatalogue
