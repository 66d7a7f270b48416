/*
 * Builds the weapon, armour and tool records from JSON and answers lookups by item code. LoadData
 * reads the special items and the base entries of each kind, SetStats expands the base entries
 * into one record per upgrade level, and SetNames later replaces the name keys with texts in those
 * same records. The order matters: until SetStats has run, the full list holds just the special
 * items. A file that cannot be read gives an empty catalogue and a stored problem text.
 */
#include "items/item_catalogue.h"

#include <map>

#include "items/armor_item_manager.h"
#include "items/json_read.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/safe_json.h"
#include "ui/localization_manager.h"

namespace ItemCatalogue {

// Derives the figures that depend on upgrade level u and tier t. Level 2 of tier 4 gets the code
// base + 204. It appends stars to the name, so it must be given a fresh copy each time.
void ApplyCommon(Item& item, int base, int u, int t, const CostConstants& k, float craftSpeedMp) {
    // The cost triples per level (1, 3, 9), matching the three items that a combine uses up.
    int mult = 1;
    for (int i = 0; i < u; ++i) mult *= 3;
    item.itemCode = base + 100 * u + t;
    item.tier = t;
    item.level = u;
    item.cost.assign(6, 0);
    // The item costs its own tier's resource and up to three below it. For tier 2 at level 1,
    // cost[2], cost[1] and cost[0] become 3 times c[0], c[1] and c[2]; the fourth step would be
    // index -1 and is skipped.
    for (int back = 0; back < 4; ++back) {
        int idx = t - back;
        if (idx >= 0 && idx < 6) item.cost[idx] = k.c[back] * mult;
    }
    double t4 = static_cast<double>(t) * t * t * t;
    // The upgrade level plays no part in the time. Tier 3 takes (81 + a0 + 3 * a1) / craftSpeedMp,
    // with the fraction cut off.
    item.craftTime = static_cast<int>((t4 + k.a0 + static_cast<double>(k.a1) * t) / craftSpeedMp);
    if (u == 1) item.name += "*";
    if (u == 2) item.name += "**";
}

namespace {
std::map<std::string, std::string>& Problems() {
    static std::map<std::string, std::string> problems;
    return problems;
}
}  // namespace

// Returns an empty object on failure, so the caller can read it like any other. An earlier problem
// for the same path is erased first, and a successful reread therefore clears it.
nlohmann::json ReadData(const std::string& assetPath) {
    nlohmann::json data = nlohmann::json::object();
    if (!engine::Engine::Exists()) return data;
    Problems().erase(assetPath);
    auto text = engine::E().Files().ReadAsset(assetPath);
    if (!text) {
        Problems()[assetPath] = "cannot read " + assetPath;
        engine::Log::Error("Items: cannot read " + assetPath);
        return data;
    }
    std::string error;
    // Valid JSON whose root is not an object is refused too; the parser then has no error text, so
    // one is supplied.
    if (!engine::ParseJsonLimited(*text, data, error) || !data.is_object()) {
        Problems()[assetPath] = assetPath + " is broken: " + (error.empty() ? "not a JSON object" : error);
        engine::Log::Error("Items: " + Problems()[assetPath]);
        return nlohmann::json::object();
    }
    return data;
}

std::string ReadProblem(const std::string& assetPath) {
    auto it = Problems().find(assetPath);
    return it == Problems().end() ? "" : it->second;
}

// For entries of a kind, ApplyCommon later overwrites the code, tier and craft time read here.
// Special items do not go through it and keep these values.
void ReadItemFields(const nlohmann::json& e, Item& item) {
    item.name = JsonGet(e, "name", std::string());
    item.sprite = JsonGet(e, "sprite", std::string());
    item.power = JsonGet(e, "power", 0);
    item.itemCode = JsonGet(e, "itemCode", 0);
    item.tier = JsonGet(e, "tier", 0);
    item.craftTime = JsonGet(e, "craftTime", 0);
    item.coinPrice = JsonGet(e, "coinPrice", 0);
}

// Looks up the name without its stars and puts them back: "axe**" becomes the text for "axe" plus
// "**", or stays as it is when there is none. The result is then looked up whole, which is the
// only lookup for a name without stars and lets a text for the full starred name win.
std::string LocalizedName(const std::string& name) {
    auto lookup = [](const std::string& key) {
        return LocalizationManager::instance ? LocalizationManager::instance->GetLocalizedValue(key)
                                             : LocalizationManager::missingTextString;
    };
    const std::string& missing = LocalizationManager::missingTextString;
    std::string result = name;
    if (!result.empty() && result.back() == '*') {
        std::string stem = result.substr(0, result.size() - 1);
        std::string stars = "*";
        if (!stem.empty() && stem.back() == '*') {
            stem.pop_back();
            stars = "**";
        }
        std::string text = lookup(stem);
        result = (text == missing ? stem : text) + stars;
    }
    std::string whole = lookup(result);
    if (whole != missing) result = whole;
    return result;
}

// The list is taken by value so that the coroutine owns it and the records stay alive across the
// frames it waits.
engine::Routine LocalizeNames(std::vector<std::shared_ptr<Item>> items) {
    // The names follow on the frame the texts are read, or after 1.2 s without them.
    const double until = engine::E().Time().time + 1.2;
    while ((!LocalizationManager::instance || !LocalizationManager::instance->isReady) && engine::E().Time().time < until)
        co_await engine::NextFrame();
    for (auto& item : items) item->name = LocalizedName(item->name);
}

// Cuts from the end, since an entry's position becomes its tier and the first ones must keep
// theirs.
template <typename T>
void LimitEntries(std::vector<std::shared_ptr<const T>>& list, const char* kind) {
    if (list.size() > static_cast<size_t>(kMaxBaseEntries)) {
        engine::Log::Error(std::string("Items: the kind ") + kind + " has more than six entries; the rest is left out");
        list.resize(kMaxBaseEntries);
    }
}

// With a base of 200, a speed factor of 0.5, a health influence of 1 and a boost of 20, the time
// is 0.5 * 200 * 120 / 100 = 120. Fractions are cut off.
int EffectiveCraftTime(const Item& item, const IItemBonusSource* bonus) {
    if (!bonus) return item.craftTime;
    float product = bonus->BonusCraftSpeed() * static_cast<float>(item.craftTime) * bonus->HealthInfluence() *
                    static_cast<float>(bonus->CraftBoost() + 100) / 100.0f;
    return static_cast<int>(product);
}

// When another catalogue of this type already exists, this one removes itself before loading
// anything.
template <typename Self, typename T>
void Catalogue<Self, T>::Awake() {
    for (auto* other : engine::E().FindObjectsOfType<Self>())
        if (other != this) {
            duplicate_ = true;
            Destroy();
            return;
        }
    LoadData(ReadData(assetPath_));
}

template <typename Self, typename T>
void Catalogue<Self, T>::LoadData(const nlohmann::json& data) {
    std::vector<Ptr>& all = self().All();
    all.clear();
    craftSpeedMp = JsonGet(data, "craftSpeedMp", 1.0f);
    if (!(craftSpeedMp > 0)) craftSpeedMp = 1;  // craft times divide by it
    auto read = [](const nlohmann::json& list, std::vector<Ptr>& into) {
        if (!list.is_array()) return;
        for (auto& e : list)
            if (e.is_object()) into.push_back(std::make_shared<T>(Self::ReadEntry(e)));
    };
    if (auto it = data.find("special"); it != data.end()) read(*it, all);
    for (const Kind& kind : self().Kinds()) {
        kind.list->clear();
        if (auto it = data.find(kind.key); it != data.end()) read(*it, *kind.list);
        LimitEntries(*kind.list, kind.key);
    }
    built_ = false;
}

// Run this once after each LoadData: a second run would append every kind's records to the full
// list again.
template <typename Self, typename T>
void Catalogue<Self, T>::SetStats() {
    std::vector<Ptr>& all = self().All();
    const std::vector<Kind> kinds = self().Kinds();
    for (size_t k = 0; k < kinds.size(); ++k) {
        std::vector<Ptr>& list = *kinds[k].list;
        for (int u = 0; u < kUpgradeLevels; ++u) {
            std::vector<Ptr> copies;
            for (size_t t = 0; t < list.size(); ++t) {
                // The copy constructor resets coinPrice to 0, so a price read from the data does
                // not carry over to these records.
                auto copy = std::make_shared<T>(*list[t]);
                int ti = static_cast<int>(t);
                ApplyCommon(*copy, kinds[k].base, u, ti, costs_, craftSpeedMp);
                // Comes after ApplyCommon, so the kind's own figures can build on the final code,
                // tier, level and cost.
                self().SetKindStats(*copy, k, u, ti);
                copies.push_back(std::move(copy));
            }
            all.insert(all.end(), copies.begin(), copies.end());
            // The kind's list now shares its level 0 records with the full list, so names set
            // through one show in the other. Level 0 adds no star, so higher levels still copy a
            // plain name.
            if (u == 0) list = copies;
        }
    }
    built_ = true;
}

template <typename Self, typename T>
engine::Routine Catalogue<Self, T>::SetNames() {
    std::vector<std::shared_ptr<Item>> items;
    // This pointer shares ownership with the record but points at its editable form, so the name
    // changes in place for every holder.
    for (const Ptr& record : self().All()) items.push_back(std::shared_ptr<Item>(record, &Editable(record)));
    co_await LocalizeNames(std::move(items));
}

// Returns the first match in a linear search. Special items come first in the list, so they win if
// a code occurs twice.
template <typename Self, typename T>
typename Catalogue<Self, T>::Ptr Catalogue<Self, T>::Find(int id) const {
    for (const Ptr& record : self().All())
        if (record->itemCode == id) return record;
    return nullptr;
}

template <typename Self, typename T>
nlohmann::ordered_json Catalogue<Self, T>::Dump() const {
    const std::vector<Ptr>& all = self().All();
    nlohmann::ordered_json j;
    j["count"] = all.size();
    j["craftSpeedMp"] = craftSpeedMp;
    auto codes = nlohmann::ordered_json::array();
    for (const Ptr& record : all) codes.push_back(record->itemCode);
    j["itemCodes"] = codes;
    return j;
}

// The template bodies live in this source file, so a new catalogue type needs its own line here to
// link.
template class Catalogue<WeaponItemsManager, Weapon>;
template class Catalogue<ArmorItemManager, Armor>;
template class Catalogue<ToolItemsManager, Tool>;

}  // namespace ItemCatalogue
