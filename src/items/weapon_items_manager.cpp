/*
 * Turns authored weapon records into Weapon values and computes the combat figures of the nine
 * regular kinds. ReadWeapon fills every field from JSON with a default for what is absent, and the
 * two parsers map names to enum values. SetKindStats then overrides a copy's damage, attack
 * interval, type, sound and coin price from a fixed table, by upgrade level `u` and tier `t`.
 * GetAllMeele and GetAllRange pick from the finished list.
 */
#include "items/weapon_items_manager.h"
#include "items/json_read.h"

#include "platform/engine.h"

namespace {

struct KindStats {
    Weapon::WeaponType type;
    float d0, du, dt;
    float slash, piersing, smash;  // the split of the damage figure; negative keeps the base value
    float attackSpeed;
    SoundFactory::WeaponSoundType sound;
};

// Has to be negative: SetKindStats tests for >= 0, so a share of 0 would wipe the base figure
// instead of keeping it.
constexpr float kKeep = -1;
using WS = SoundFactory::WeaponSoundType;

// ParseWeaponType casts the index of the matching name to WeaponType, so the order here must
// follow that enum.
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
    // The loop ends at FIST, so a sound placed after it in the enum would not be found by name.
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
        // A `pure` inside the damage object wins over one at the top level, which otherwise stays.
        w.damage.pure = JsonGet(*it, "pure", w.damage.pure);
    }
    return w;
}

std::vector<WeaponItemsManager::Kind> WeaponItemsManager::Kinds() {
    // The order of the kinds matches the rows of `stats` in SetKindStats; the two have to be
    // changed together.
    return {{"spears", &spears, 1},     {"swords", &swords, 11},       {"axes", &axes, 91},
            {"daggers", &daggers, 31},  {"maces", &maces, 41},         {"bows", &bows, 51},
            {"crossbows", &crossbows, 61}, {"pistols", &pistols, 71}, {"rifles", &rifles, 81}};
}

void WeaponItemsManager::Start() {
    if (duplicate_) return;
    engine::E().DontDestroyOnLoad(this);
    if (!built_) {
        SetStats();
        StartRoutine(SetNames());
    }
}

void WeaponItemsManager::SetKindStats(Weapon& w, size_t kind, int u, int t) const {
    static const KindStats stats[] = {
        {Weapon::SPEAR, 5, 3, 5, kKeep, 0.8f, 0.2f, 1.0f, WS::SPEAR},
        {Weapon::SWORD, 6, 3, 6, 0.7f, 0.3f, kKeep, 1.2f, WS::KNIFE},
        {Weapon::AXE, 7, 4, 7, 0.6f, kKeep, 0.4f, 1.5f, WS::SPEAR},
        {Weapon::DAGGER, 3, 2, 3, 0.4f, 0.6f, kKeep, 0.6f, WS::KNIFE},
        {Weapon::MACE, 10, 5, 10, kKeep, kKeep, 1.0f, 1.8f, WS::FIST},
        {Weapon::BOW, 5, 3, 5, 0.4f, 0.6f, kKeep, 1.5f, WS::BOW},
        {Weapon::CROSSBOW, 9, 4, 9, kKeep, 0.7f, 0.3f, 1.8f, WS::CROSSBOW},
        {Weapon::PISTOL, 5, 3, 5, 0.6f, kKeep, 0.4f, 1.5f, WS::PISTOL_9MM},
        {Weapon::RIFLE, 8, 3, 8, kKeep, 0.5f, 0.5f, 1.8f, WS::MOSIN},
    };
    const KindStats& s = stats[kind];
    // A sword with u = 1 and t = 2 gets d = 6 + 3 + 12 = 21, split into slash 14.7 and piersing
    // 6.3, while its smash stays as in the base entry.
    float d = s.d0 + s.du * u + s.dt * t;
    if (s.slash >= 0) w.damage.slash = d * s.slash;
    if (s.piersing >= 0) w.damage.piersing = d * s.piersing;
    if (s.smash >= 0) w.damage.smash = d * s.smash;
    // Each tier takes 5% of the base interval off: a sword at t = 2 goes from 1.2 to 1.08 seconds.
    w.attackSpeed = t * (-s.attackSpeed / 10) * 0.5f + s.attackSpeed;
    w.waponType = s.type;
    w.soundType = s.sound;
    w.coinPrice = 10 + 10 * t;
}

std::vector<WeaponPtr> WeaponItemsManager::GetAllMeele() const {
    std::vector<WeaponPtr> out;
    // Codes from 100 up and the bare hands are left out, so this can be shorter than the melee
    // part of `weapons`.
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
