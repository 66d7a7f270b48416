/*
 * Reads armour entries from JSON and computes the stats of the regular kinds. Start gives the
 * entries already listed their power first, then builds the stats and begins the names routine.
 */
#include "items/armor_item_manager.h"
#include "items/json_read.h"

#include "platform/engine.h"

ArmorItemManager* ArmorItemManager::Instance() { return engine::Instance<ArmorItemManager>(); }

Armor ArmorItemManager::ReadArmor(const nlohmann::json& e) {
    Armor a;
    ItemCatalogue::ReadItemFields(e, a);
    a.armorPower = JsonGet(e, "armorPower", 0);
    std::string type = JsonGet(e, "armorType", std::string("LIGHT"));
    // An unknown type string falls back to LIGHT, the same as a missing one.
    a.armorType = type == "HEAVY" ? Armor::HEAVY : type == "MEDIUM" ? Armor::MEDIUM : Armor::LIGHT;
    if (auto it = e.find("defence"); it != e.end() && it->is_object()) {
        a.defence.slash = JsonGet(*it, "slash", 0.0f);
        a.defence.piersing = JsonGet(*it, "piersing", 0.0f);
        a.defence.smash = JsonGet(*it, "smash", 0.0f);
    }
    return a;
}

void ArmorItemManager::Start() {
    if (duplicate_) return;
    engine::E().DontDestroyOnLoad(this);
    if (!built_) {
        // Runs before SetStats because it walks the whole list and would set power to 5 * tier on
        // any entry added by then.
        SetSpecialPower();
        SetStats();
        StartRoutine(SetNames());
    }
}

void ArmorItemManager::SetSpecialPower() {
    for (auto& a : armors)
        if (a->itemCode != ItemCodes::kNoArmor) Editable(a).power = 5 * a->tier;
}

// `kind` must be 0 to 2, in the order of Kinds(). For t = 1 and u = 2, main is 0.27, minor 0.09,
// armorPower 26 and coinPrice 20; u does not move the price.
void ArmorItemManager::SetKindStats(Armor& a, size_t kind, int u, int t) const {
    static const Armor::ArmorType types[] = {Armor::LIGHT, Armor::MEDIUM, Armor::HEAVY};
    float main = 0.1f * (t + 1) + 0.035f * u;
    float minor = 0.03f * (t + 1) + 0.015f * u;
    switch (types[kind]) {
        case Armor::LIGHT: a.defence = {minor, main, minor}; break;
        case Armor::MEDIUM: a.defence = {main, minor, minor}; break;
        case Armor::HEAVY: a.defence = {minor, minor, main}; break;
    }
    a.armorPower = 10 + 10 * t + 3 * u;
    a.armorType = types[kind];
    a.coinPrice = 10 + 10 * t;
}

std::vector<ArmorPtr> ArmorItemManager::GetAllArmor() const {
    std::vector<ArmorPtr> out;
    for (auto& a : armors)
        if (a->itemCode >= 1501 && a->itemCode <= 2099) out.push_back(a);
    return out;
}
