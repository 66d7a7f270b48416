/*
 * Builds the fighter records that battles look up by id. Awake reads two JSON files and LoadData
 * turns them into records, the characters in `enemyList` and the enemies in one list per kind.
 * Start then has SetStats compute the enemy figures from a formula table, AppendEnemies join the
 * kind lists to `enemyList`, and SetNames translate the names. That order matters: SetStats may
 * shorten a kind list, and FindUnitById sees only `enemyList`. The records are shared pointers, so
 * a change through one list shows in the other.
 */
#include "battle/units_manager.h"
#include "items/json_read.h"

#include "core/game_manager.h"
#include "core/threat.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/safe_json.h"
#include "ui/localization_manager.h"

namespace {

// A kind is its index here. The keys, the formula rows and the `lists` arrays in LoadData and
// SetStats must keep the same order, since ids are built from that index too.
constexpr int kKinds = 6;
const char* const kKindKeys[kKinds] = {"zombies", "skeleton_sword", "skeleton_bow", "meh_warrior", "meh_eye", "wolf"};

// Figures are linear in the strength i, which counts from 0: base + step * i.
struct KindFormula {
    float hp0, hpI, move;
    float dmg0, dmgI;            // damage figure d = dmg0 + dmgI i
    float slash, piersing, smash;  // shares of d (wolves: all slash)
    bool melee;
    Weapon::WeaponType type;
    float as0, asI;
    SoundFactory::WeaponSoundType sound;
    float dS0, dSI, dP0, dPI, dM0, dMI;  // defence slash/piersing/smash = base + step i
    int cost0, costI;
};

using WS = SoundFactory::WeaponSoundType;
// Worked row, zombies at strength 2 with multipliers of 1: health 15 + 10 * 2 = 35, damage 8 + 8 *
// 2 = 24 split into 16.8 slash and 7.2 piersing, interval 1.8 - 0.2 * 2 = 1.4, cost 5 + 8 * 2 =
// 21.
const KindFormula kFormulas[kKinds] = {
    {15, 10, 1.2f, 8, 8, 0.7f, 0.3f, 0, true, Weapon::CLAWS, 1.8f, 0.2f, WS::FIST, 0.1f, 0.03f, -0.5f, 0.02f, 0.3f, 0.04f, 5, 8},
    {17, 12, 1.0f, 10, 12, 0.5f, 0.5f, 0, true, Weapon::SWORD, 1.4f, 0.1f, WS::KNIFE, 0.2f, 0.03f, 0.6f, 0, -0.5f, 0.03f, 8, 10},
    {11, 8, 1.0f, 8, 8, 0.3f, 0.7f, 0, false, Weapon::BOW, 1.8f, 0.1f, WS::BOW, 0.1f, 0.02f, 0.6f, 0, -0.5f, 0.03f, 7, 9},
    {20, 14, 1.5f, 15, 15, 0.3f, 0, 0.7f, true, Weapon::MECH_WEAPON, 1.5f, 0.1f, WS::FIST, -0.45f, 0.02f, 0.4f, 0.02f, 0, 0.05f, 12, 12},
    {9, 6, 1.0f, 4, 4, 0.7f, 0.3f, 0, false, Weapon::EYE, 1.0f, 0.1f, WS::E_KNIFE, -0.5f, 0.03f, 0, 0.05f, 0.4f, 0.02f, 10, 10},
    {10, 7, 0.6f, 5, 5, 1.0f, 0, 0, true, Weapon::CLAWS, 1.1f, 0.1f, WS::STAFF, 0.1f, 0.03f, 0.5f, 0.02f, -0.4f, 0.02f, 6, 8},
};

// An absent key takes the default given here. For the six formula kinds the numbers are
// provisional, as SetStats overwrites them; characters keep theirs.
UnitPtr ReadRecord(const nlohmann::json& e) {
    auto u = std::make_shared<Unit>();
    u->name = JsonGet(e, "name", std::string());
    u->sprite = JsonGet(e, "sprite", std::string());
    u->ally = JsonGet(e, "ally", false);
    u->health = JsonGet(e, "health", 0);
    u->ind = JsonGet(e, "ind", 0);
    u->moveSpeed = JsonGet(e, "moveSpeed", 1.0f);
    u->exp = JsonGet(e, "exp", 0);
    u->powerCost = JsonGet(e, "powerCost", 0);
    return u;
}

}  // namespace

UnitsManager* UnitsManager::Instance() { return engine::Instance<UnitsManager>(); }

float UnitsManager::BaseAttackSpeed(int kind, int i) {
    if (kind < 0 || kind >= kKinds) return 0;
    return kFormulas[kind].as0 - kFormulas[kind].asI * static_cast<float>(i);
}

// Replaces all earlier records and leaves `enemyList` with the characters alone. `error` holds one
// message, so a later problem replaces an earlier one.
bool UnitsManager::LoadData(const nlohmann::json& enemies, const nlohmann::json& characters, std::string& error) {
    bool ok = true;
    enemyList.clear();
    if (characters.is_object())
        if (auto it = characters.find("characters"); it != characters.end() && it->is_array())
            for (auto& e : *it)
                if (e.is_object()) enemyList.push_back(ReadRecord(e));
    healthMp = enemies.is_object() ? JsonGet(enemies, "healthMp", 1.0f) : 1.0f;
    movespeedMp = enemies.is_object() ? JsonGet(enemies, "movespeedMp", 1.0f) : 1.0f;
    atSpeedMp = enemies.is_object() ? JsonGet(enemies, "atSpeedMp", 1.0f) : 1.0f;
    // Written as !(x > 0) so that NaN is refused as well. One bad value resets all three; two of
    // them are divisors in SetStats.
    if (!(healthMp > 0) || !(movespeedMp > 0) || !(atSpeedMp > 0)) {
        error = "enemy multipliers must be positive; 1 is used";
        healthMp = movespeedMp = atSpeedMp = 1;
        ok = false;
    }
    if (enemies.is_object()) {
        detectTime = JsonGet(enemies, "detectTime", 0);
        skeletonSwordSprite = JsonGet(enemies, "skeletonSwordSprite", std::string());
    }
    std::vector<UnitPtr>* lists[kKinds] = {&zombies, &skeleton_sword, &skeleton_bow, &meh_warrior, &meh_eye, &wolf};
    for (int k = 0; k < kKinds; ++k) {
        lists[k]->clear();
        if (!enemies.is_object()) continue;
        auto it = enemies.find(kKindKeys[k]);
        if (it == enemies.end() || !it->is_array()) continue;
        for (auto& e : *it) {
            if (!e.is_object()) continue;
            // Ids are 10 * kind + strength, so an eleventh zombie would get id 10, which belongs
            // to the first skeleton_sword.
            if (lists[k]->size() == 10) {
                error = std::string("the kind ") + kKindKeys[k] + " has more than ten strengths; the rest is left out";
                ok = false;
                break;
            }
            lists[k]->push_back(ReadRecord(e));
        }
    }
    // Spiders have no formula row, so their authored figures stand and the limit of ten does not
    // apply.
    spider.clear();
    if (enemies.is_object())
        if (auto it = enemies.find("spider"); it != enemies.end() && it->is_array())
            for (auto& e : *it)
                if (e.is_object()) spider.push_back(ReadRecord(e));
    // The new records have no weapon or armor until SetStats runs.
    built_ = false;
    return ok;
}

// Computes from the table and not from the records' present values, so a repeat with the same
// multipliers gives the same figures. Run it before AppendEnemies, or dropped strengths would stay
// in `enemyList` without a weapon.
bool UnitsManager::SetStats(std::string& error) {
    bool ok = true;
    std::vector<UnitPtr>* lists[kKinds] = {&zombies, &skeleton_sword, &skeleton_bow, &meh_warrior, &meh_eye, &wolf};
    for (int k = 0; k < kKinds; ++k) {
        const KindFormula& f = kFormulas[k];
        auto& list = *lists[k];
        for (size_t idx = 0; idx < list.size(); ++idx) {
            int i = static_cast<int>(idx);
            float interval = BaseAttackSpeed(k, i) / atSpeedMp;
            // An interval of 0 or less would attack every tick: such a strength is refused,
            // and the stronger ones of the kind with it.
            if (interval <= 0.001f) {
                error = std::string("enemy ") + kKindKeys[k] + " strength " + std::to_string(i) +
                        " would attack with an interval of " + std::to_string(interval) +
                        " s; the kind stops at strength " + std::to_string(i - 1);
                // Logged on the spot because Start ignores the returned text, and a second refused
                // kind would overwrite it.
                engine::Log::Error("Enemies: " + error);
                list.resize(idx);
                ok = false;
                break;
            }
            Unit& u = *list[idx];
            // The authored id is replaced: meh_warrior (kind 3) at strength 2 becomes 32.
            u.ind = 10 * k + i;
            // The cast drops the fraction: 1.5 * 15 = 22.5 gives 22.
            u.health = static_cast<int>(healthMp * (f.hp0 + f.hpI * i));
            // The multiplier divides, so raising it lowers the figure: 1.2 / 1.5 = 0.8.
            u.moveSpeed = f.move / movespeedMp;
            u.exp = 10 + 10 * i;
            u.powerCost = f.cost0 + f.costI * i;
            auto w = std::make_shared<Weapon>();
            float d = f.dmg0 + f.dmgI * i;
            // For meh_warrior at strength 1, d = 15 + 15 = 30, giving 9 slash, 0 piersing and 21
            // smash.
            w->damage = {f.slash * d, f.piersing * d, f.smash * d, 0};
            w->melee = f.melee;
            w->waponType = f.type;
            w->attackSpeed = interval;
            w->soundType = f.sound;
            if (k == 1) w->sprite = skeletonSwordSprite;
            u.weapon = w;
            auto a = std::make_shared<Armor>();
            // Defences may be negative: zombies' piersing starts at -0.5 and is still -0.32 at
            // strength 9.
            a->defence = {f.dS0 + f.dSI * i, f.dP0 + f.dPI * i, f.dM0 + f.dMI * i};
            u.armor = a;
        }
    }
    built_ = true;
    return ok;
}

// Here meh_eye (ids from 40) comes before meh_warrior (ids from 30), so a position in `enemyList`
// can't be worked out from an id. A second call without LoadData between would add every enemy
// twice.
void UnitsManager::AppendEnemies() {
    for (auto* list : {&zombies, &skeleton_sword, &skeleton_bow, &meh_eye, &meh_warrior, &wolf})
        for (auto& u : *list) enemyList.push_back(u);
}

// An unknown id yields a fresh default record, not null, so a null check won't reveal a miss.
// Characters come first in the list and win if ids clash.
UnitPtr UnitsManager::FindUnitById(int id) const {
    for (auto& u : enemyList)
        if (u->ind == id) return u;
    return std::make_shared<Unit>();
}

void UnitsManager::Awake() {
    for (auto* other : engine::E().FindObjectsOfType<UnitsManager>())
        if (other != this) {
            // Start checks this flag too, so a second manager never builds records.
            duplicate_ = true;
            Destroy();
            return;
        }
    tag = "Enemies";
    // Each file's problems are told under its own name.
    auto read = [](const char* who, const char* path) {
        // On failure the caller gets an empty object, from which LoadData makes empty lists and
        // multipliers of 1.
        nlohmann::json j = nlohmann::json::object();
        auto text = engine::E().Files().ReadAsset(path);
        std::string err = text ? "" : "the file is missing or cannot be opened";
        if (!text || !engine::ParseJsonLimited(*text, j, err) || !j.is_object()) {
            // Text that parses but is, say, an array leaves `err` empty, hence the message of its
            // own.
            if (err.empty()) err = "not a JSON object";
            engine::Log::Error(std::string(who) + ": cannot read " + path + ": " + err);
            return nlohmann::json(nlohmann::json::object());
        }
        return j;
    };
    nlohmann::json characters = read("Characters", "data/characters.json");
    if (auto it = characters.find("characters"); it == characters.end() || !it->is_array())
        engine::Log::Error("Characters: data/characters.json has no \"characters\" list; the battle has no characters");
    std::string error;
    if (!LoadData(read("Enemies", "data/enemies.json"), characters, error)) engine::Log::Error("Enemies: " + error);
}

void UnitsManager::Start() {
    if (duplicate_ || built_) return;
    locManager = LocalizationManager::instance;
    // Only the characters are in the list at this point.
    for (auto& u : enemyList) {
        u->activeSkill = nullptr;
        u->passiveSkill = nullptr;
    }
    engine::E().DontDestroyOnLoad(this);
    std::string error;
    SetStats(error);
    AppendEnemies();
    StartRoutine(SetNames());
}

void UnitsManager::Update() {
    if (auto* gm = GameManager::Instance()) colonyHealth = gm->health;
}

// The first three names become localization keys, which relies on the characters filling those
// slots; other records use their authored name as the key. It waits at most once, and a name
// without a translation stays as it is.
engine::Routine UnitsManager::SetNames() {
    auto loc = [](const std::string& key) {
        return LocalizationManager::instance ? LocalizationManager::instance->GetLocalizedValue(key)
                                             : LocalizationManager::missingTextString;
    };
    const char* charKeys[3] = {"char_name1", "char_name2", "char_name3"};
    for (size_t i = 0; i < 3 && i < enemyList.size(); ++i) enemyList[i]->name = charKeys[i];
    if (!LocalizationManager::instance || !LocalizationManager::instance->isReady)
        co_await engine::WaitForSeconds(1.2);
    for (auto& u : enemyList) {
        std::string text = loc(u->name);
        if (text != LocalizationManager::missingTextString) u->name = text;
    }
}

nlohmann::ordered_json UnitsManager::Dump() const {
    nlohmann::ordered_json j;
    j["enemyCount"] = enemyList.size();
    j["lastCompletedLvl"] = lastCompletedLvl;
    j["healthMp"] = healthMp;
    j["movespeedMp"] = movespeedMp;
    j["atSpeedMp"] = atSpeedMp;
    auto ids = nlohmann::ordered_json::array();
    for (auto& u : enemyList) ids.push_back(u->ind);
    j["ids"] = ids;
    return j;
}
