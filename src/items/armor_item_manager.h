#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "items/item.h"
#include "items/item_catalogue.h"

// The armour catalogue: one shared copy for the whole run.
class ArmorItemManager : public ItemCatalogue::Catalogue<ArmorItemManager, Armor> {
public:
    ArmorItemManager() : Catalogue("data/items_armor.json", kCosts) {}
    static ArmorItemManager* Instance();

    std::vector<ArmorPtr> armors;  // special entries, then every kind's levels 0, 1, 2
    std::vector<ArmorPtr> lightArmor, mediumArmor, heavyArmor;

    void Start() override;

    // Power of the entries already in the list (the specials) before the build.
    void SetSpecialPower();

    ArmorPtr FindToolById(int id) const { return Find(id); }  // the armour lookup bears this name
    std::vector<ArmorPtr> GetAllArmor() const;
    std::vector<ArmorPtr> GetAllLightArmor() const { return lightArmor; }
    std::vector<ArmorPtr> GetAllMediumArmor() const { return mediumArmor; }
    std::vector<ArmorPtr> GetAllHeavyArmor() const { return heavyArmor; }

    static Armor ReadArmor(const nlohmann::json& entry);

private:
    friend Catalogue;
    static constexpr ItemCatalogue::CostConstants kCosts{{50, 100, 200, 300}, 40, 100};
    std::vector<ArmorPtr>& All() { return armors; }
    const std::vector<ArmorPtr>& All() const { return armors; }
    std::vector<Kind> Kinds() {
        return {{"lightArmor", &lightArmor, 2001}, {"mediumArmor", &mediumArmor, 2011}, {"heavyArmor", &heavyArmor, 2021}};
    }
    static Armor ReadEntry(const nlohmann::json& entry) { return ReadArmor(entry); }
    void SetKindStats(Armor& copy, size_t kind, int u, int t) const;
};
