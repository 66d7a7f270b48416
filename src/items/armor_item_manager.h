#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "items/item.h"
#include "items/item_bonus_source.h"
#include "platform/behaviour.h"

// The armour catalogue: one shared copy for the whole run.
class ArmorItemManager : public engine::Behaviour {
public:
    static ArmorItemManager* Instance();

    std::vector<ArmorPtr> armors;  // special entries, then every kind's levels 0, 1, 2
    std::vector<ArmorPtr> lightArmor, mediumArmor, heavyArmor;
    IItemBonusSource* bonusLogic = nullptr;
    float craftSpeedMp = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    void LoadData(const nlohmann::json& data);
    // Power of the entries already in the list (the specials) before the build.
    void SetSpecialPower();
    void SetStats();
    engine::Routine SetNames();

    ArmorPtr FindToolById(int id) const;  // the armour lookup bears this name
    std::vector<ArmorPtr> GetAllArmor() const;
    std::vector<ArmorPtr> GetAllLightArmor() const { return lightArmor; }
    std::vector<ArmorPtr> GetAllMediumArmor() const { return mediumArmor; }
    std::vector<ArmorPtr> GetAllHeavyArmor() const { return heavyArmor; }

    static Armor ReadArmor(const nlohmann::json& entry);

private:
    bool built_ = false;
    bool duplicate_ = false;
};
