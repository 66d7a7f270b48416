#include "items/weapon_items_manager.h"
#include "items/json_read.h"

#include "items/item_catalogue.h"
#include "platform/engine.h"

namespace {

struct KindStats {
    Weapon::WeaponType type;
    float d0, du, dt;
    float slash, piersing, smash;  // the split of the damage figure; negative keeps the base value
    float attackSpeed;
    SoundFactory::WeaponSoundType sound;
};

constexpr float kKeep = -1;
using WS = SoundFactory::WeaponSoundType;

const ItemCatalogue::CostConstants kCosts{{20, 60, 120, 240}, 15, 100};

const char* const kTypeNames[] = {"SPEAR", "SWORD",  "AXE",  "MACE", "DAGGER", "BOW",
                                  "CROSSBOW", "PISTOL", "RIFLE", "EYE", "CLAWS", "MECH_WEAPON"};

}  // namespace

WeaponItemsManager* WeaponItemsManager::Instance() { return engine::Instance<WeaponItemsManager>(); }

Weapon::WeaponType WeaponItemsManager::ParseWeaponType(const std::string& text, Weapon::WeaponType fallback) {
    for (int i = 0; i < 12; ++i)
        if (text == kTypeNames[i]) return static_cast<Weapon::WeaponType>(i);
    return fallback;
}

SoundFactory::WeaponSoundType WeaponItemsManager::ParseSoundType(const std::string& text, WS fallback) {
    for (int i = 0; i <= static_cast<int>(WS::FIST); ++i)
        if (text == SoundFactory::WeaponName(static_cast<WS>(i))) return static_cast<WS>(i);
    return fallback;
}

Weapon WeaponItemsManager::ReadWeapon(const nlohmann::json& e) {
    Weapon w;
    ItemCatalogue::ReadItemFields(e, w);
    w.hitSprite = JsonGet(e, "hitSprite", std::string());
    w.melee = JsonGet(e, "melee", false);
    w.attackSpeed = JsonGet(e, "attackSpeed", 1.0f);
    w.waponType = ParseWeaponType(JsonGet(e, "waponType", std::string()), Weapon::SPEAR);
    w.soundType = ParseSoundType(JsonGet(e, "soundType", std::string()), WS::FIST);
    w.damage.pure = JsonGet(e, "pure", 0.0f);
    if (auto it = e.find("damage"); it != e.end() && it->is_object()) {
        w.damage.slash = JsonGet(*it, "slash", 0.0f);
        w.damage.piersing = JsonGet(*it, "piersing", 0.0f);
        w.damage.smash = JsonGet(*it, "smash", 0.0f);
        w.damage.pure = JsonGet(*it, "pure", w.damage.pure);
    }
    return w;
}

void WeaponItemsManager::LoadData(const nlohmann::json& data) {
    weapons.clear();
    craftSpeedMp = JsonGet(data, "craftSpeedMp", 1.0f);
    if (!(craftSpeedMp > 0)) craftSpeedMp = 1;  // craft times divide by it
    if (auto it = data.find("special"); it != data.end() && it->is_array())
        for (auto& e : *it)
            if (e.is_object()) weapons.push_back(std::make_shared<Weapon>(ReadWeapon(e)));
    auto readKind = [&](const char* key, std::vector<WeaponPtr>& list) {
        list.clear();
        if (auto it = data.find(key); it != data.end() && it->is_array())
            for (auto& e : *it)
                if (e.is_object()) list.push_back(std::make_shared<Weapon>(ReadWeapon(e)));
        ItemCatalogue::LimitEntries(list, key);
    };
    readKind("spears", spears);
    readKind("swords", swords);
    readKind("axes", axes);
    readKind("daggers", daggers);
    readKind("maces", maces);
    readKind("bows", bows);
    readKind("crossbows", crossbows);
    readKind("pistols", pistols);
    readKind("rifles", rifles);
    built_ = false;
}

void WeaponItemsManager::Awake() {
    // A second copy (the colony screen entered again) leaves the first one in charge.
    for (auto* other : engine::E().FindObjectsOfType<WeaponItemsManager>())
        if (other != this) {
            duplicate_ = true;
            Destroy();
            return;
        }
    LoadData(ItemCatalogue::ReadData("data/items_weapons.json"));
}

void WeaponItemsManager::Start() {
    if (duplicate_) return;
    engine::E().DontDestroyOnLoad(this);
    if (!built_) {
        SetStats();
        StartRoutine(SetNames());
    }
}

void WeaponItemsManager::SetStats() {
    struct Kind {
        std::vector<WeaponPtr>* list;
        int base;
        KindStats stats;
    };
    const Kind kinds[] = {
        {&spears, 1, {Weapon::SPEAR, 5, 3, 5, kKeep, 0.8f, 0.2f, 1.0f, WS::SPEAR}},
        {&swords, 11, {Weapon::SWORD, 6, 3, 6, 0.7f, 0.3f, kKeep, 1.2f, WS::KNIFE}},
        {&axes, 91, {Weapon::AXE, 7, 4, 7, 0.6f, kKeep, 0.4f, 1.5f, WS::SPEAR}},
        {&daggers, 31, {Weapon::DAGGER, 3, 2, 3, 0.4f, 0.6f, kKeep, 0.6f, WS::KNIFE}},
        {&maces, 41, {Weapon::MACE, 10, 5, 10, kKeep, kKeep, 1.0f, 1.8f, WS::FIST}},
        {&bows, 51, {Weapon::BOW, 5, 3, 5, 0.4f, 0.6f, kKeep, 1.5f, WS::BOW}},
        {&crossbows, 61, {Weapon::CROSSBOW, 9, 4, 9, kKeep, 0.7f, 0.3f, 1.8f, WS::CROSSBOW}},
        {&pistols, 71, {Weapon::PISTOL, 5, 3, 5, 0.6f, kKeep, 0.4f, 1.5f, WS::PISTOL_9MM}},
        {&rifles, 81, {Weapon::RIFLE, 8, 3, 8, kKeep, 0.5f, 0.5f, 1.8f, WS::MOSIN}},
    };
    for (const Kind& kind : kinds) {
        std::vector<WeaponPtr> levelZero;
        for (int u = 0; u < ItemCatalogue::kUpgradeLevels; ++u) {
            std::vector<WeaponPtr> copies;
            for (size_t t = 0; t < kind.list->size(); ++t) {
                auto w = std::make_shared<Weapon>(*(*kind.list)[t]);
                int ti = static_cast<int>(t);
                ItemCatalogue::ApplyCommon(*w, kind.base, u, ti, kCosts, craftSpeedMp);
                const KindStats& s = kind.stats;
                float d = s.d0 + s.du * u + s.dt * ti;
                if (s.slash >= 0) w->damage.slash = d * s.slash;
                if (s.piersing >= 0) w->damage.piersing = d * s.piersing;
                if (s.smash >= 0) w->damage.smash = d * s.smash;
                w->attackSpeed = ti * (-s.attackSpeed / 10) * 0.5f + s.attackSpeed;
                w->waponType = s.type;
                w->soundType = s.sound;
                w->coinPrice = 10 + 10 * ti;
                copies.push_back(w);
            }
            for (auto& w : copies) weapons.push_back(w);
            if (u == 0) *kind.list = copies;
        }
    }
    built_ = true;
}

engine::Routine WeaponItemsManager::SetNames() {
    std::vector<ItemPtr> items(weapons.begin(), weapons.end());
    co_await ItemCatalogue::LocalizeNames(std::move(items));
}

void WeaponItemsManager::Update() {
    if (!bonusLogic) return;
    float speed = bonusLogic->BonusCraftSpeed();
    float health = bonusLogic->HealthInfluence();
    int boost = bonusLogic->CraftBoost();
    for (auto& w : weapons) ItemCatalogue::RefreshCraftTime(*w, speed, health, boost);
}

WeaponPtr WeaponItemsManager::FindWeaponById(int id) const {
    for (auto& w : weapons)
        if (w->itemCode == id) return w;
    return nullptr;
}

std::vector<WeaponPtr> WeaponItemsManager::GetAllMeele() const {
    std::vector<WeaponPtr> out;
    for (auto& w : weapons)
        if (w->melee && w->itemCode < 100 && w->itemCode != ItemCodes::kBareHands) out.push_back(w);
    return out;
}

std::vector<WeaponPtr> WeaponItemsManager::GetAllRange() const {
    std::vector<WeaponPtr> out;
    for (auto& w : weapons)
        if (!w->melee && w->itemCode < 100 && w->itemCode != ItemCodes::kBareHands) out.push_back(w);
    return out;
}

nlohmann::ordered_json WeaponItemsManager::Dump() const {
    nlohmann::ordered_json j;
    j["count"] = weapons.size();
    j["craftSpeedMp"] = craftSpeedMp;
    auto codes = nlohmann::ordered_json::array();
    for (auto& w : weapons) codes.push_back(w->itemCode);
    j["itemCodes"] = codes;
    return j;
}
