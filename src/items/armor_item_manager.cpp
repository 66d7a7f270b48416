#include "items/armor_item_manager.h"
#include "items/json_read.h"

#include "items/item_catalogue.h"
#include "platform/engine.h"

namespace {
const ItemCatalogue::CostConstants kCosts{{50, 100, 200, 300}, 40, 100};
}

ArmorItemManager* ArmorItemManager::Instance() { return engine::Instance<ArmorItemManager>(); }

Armor ArmorItemManager::ReadArmor(const nlohmann::json& e) {
    Armor a;
    ItemCatalogue::ReadItemFields(e, a);
    a.armorPower = JsonGet(e, "armorPower", 0);
    std::string type = JsonGet(e, "armorType", std::string("LIGHT"));
    a.armorType = type == "HEAVY" ? Armor::HEAVY : type == "MEDIUM" ? Armor::MEDIUM : Armor::LIGHT;
    if (auto it = e.find("defence"); it != e.end() && it->is_object()) {
        a.defence.slash = JsonGet(*it, "slash", 0.0f);
        a.defence.piersing = JsonGet(*it, "piersing", 0.0f);
        a.defence.smash = JsonGet(*it, "smash", 0.0f);
    }
    return a;
}

void ArmorItemManager::LoadData(const nlohmann::json& data) {
    armors.clear();
    craftSpeedMp = JsonGet(data, "craftSpeedMp", 1.0f);
    if (!(craftSpeedMp > 0)) craftSpeedMp = 1;
    if (auto it = data.find("special"); it != data.end() && it->is_array())
        for (auto& e : *it)
            if (e.is_object()) armors.push_back(std::make_shared<Armor>(ReadArmor(e)));
    auto readKind = [&](const char* key, std::vector<ArmorPtr>& list) {
        list.clear();
        if (auto it = data.find(key); it != data.end() && it->is_array())
            for (auto& e : *it)
                if (e.is_object()) list.push_back(std::make_shared<Armor>(ReadArmor(e)));
        ItemCatalogue::LimitEntries(list, key);
    };
    readKind("lightArmor", lightArmor);
    readKind("mediumArmor", mediumArmor);
    readKind("heavyArmor", heavyArmor);
    built_ = false;
}

void ArmorItemManager::Awake() {
    for (auto* other : engine::E().FindObjectsOfType<ArmorItemManager>())
        if (other != this) {
            duplicate_ = true;
            Destroy();
            return;
        }
    LoadData(ItemCatalogue::ReadData("data/items_armor.json"));
}

void ArmorItemManager::Start() {
    if (duplicate_) return;
    engine::E().DontDestroyOnLoad(this);
    if (!built_) {
        SetSpecialPower();
        SetStats();
        StartRoutine(SetNames());
    }
}

void ArmorItemManager::SetSpecialPower() {
    for (auto& a : armors)
        if (a->itemCode != ItemCodes::kNoArmor) a->power = 5 * a->tier;
}

void ArmorItemManager::SetStats() {
    struct Kind {
        std::vector<ArmorPtr>* list;
        int base;
        Armor::ArmorType type;
    };
    const Kind kinds[] = {{&lightArmor, 2001, Armor::LIGHT}, {&mediumArmor, 2011, Armor::MEDIUM},
                          {&heavyArmor, 2021, Armor::HEAVY}};
    for (const Kind& kind : kinds) {
        for (int u = 0; u < ItemCatalogue::kUpgradeLevels; ++u) {
            std::vector<ArmorPtr> copies;
            for (size_t t = 0; t < kind.list->size(); ++t) {
                auto a = std::make_shared<Armor>(*(*kind.list)[t]);
                int ti = static_cast<int>(t);
                ItemCatalogue::ApplyCommon(*a, kind.base, u, ti, kCosts, craftSpeedMp);
                float main = 0.1f * (ti + 1) + 0.035f * u;
                float minor = 0.03f * (ti + 1) + 0.015f * u;
                switch (kind.type) {
                    case Armor::LIGHT: a->defence = {minor, main, minor}; break;
                    case Armor::MEDIUM: a->defence = {main, minor, minor}; break;
                    case Armor::HEAVY: a->defence = {minor, minor, main}; break;
                }
                a->armorPower = 10 + 10 * ti + 3 * u;
                a->armorType = kind.type;
                a->coinPrice = 10 + 10 * ti;
                copies.push_back(a);
            }
            for (auto& a : copies) armors.push_back(a);
            if (u == 0) *kind.list = copies;
        }
    }
    built_ = true;
}

engine::Routine ArmorItemManager::SetNames() {
    std::vector<ItemPtr> items(armors.begin(), armors.end());
    co_await ItemCatalogue::LocalizeNames(std::move(items));
}

void ArmorItemManager::Update() {
    if (!bonusLogic) return;
    float speed = bonusLogic->BonusCraftSpeed();
    float health = bonusLogic->HealthInfluence();
    int boost = bonusLogic->CraftBoost();
    for (auto& a : armors) ItemCatalogue::RefreshCraftTime(*a, speed, health, boost);
}

ArmorPtr ArmorItemManager::FindToolById(int id) const {
    for (auto& a : armors)
        if (a->itemCode == id) return a;
    return nullptr;
}

std::vector<ArmorPtr> ArmorItemManager::GetAllArmor() const {
    std::vector<ArmorPtr> out;
    for (auto& a : armors)
        if (a->itemCode >= 1501 && a->itemCode <= 2099) out.push_back(a);
    return out;
}

nlohmann::ordered_json ArmorItemManager::Dump() const {
    nlohmann::ordered_json j;
    j["count"] = armors.size();
    j["craftSpeedMp"] = craftSpeedMp;
    auto codes = nlohmann::ordered_json::array();
    for (auto& a : armors) codes.push_back(a->itemCode);
    j["itemCodes"] = codes;
    return j;
}
