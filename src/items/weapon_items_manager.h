#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "items/item.h"
#include "items/item_bonus_source.h"
#include "platform/behaviour.h"

// The weapons catalogue: one shared copy for the whole run, built from the authored
// base entries by fixed formulas.
class WeaponItemsManager : public engine::Behaviour {
public:
    static WeaponItemsManager* Instance();

    std::vector<WeaponPtr> weapons;  // the whole catalogue: special entries, then every kind's levels 0, 1, 2
    std::vector<WeaponPtr> spears, swords, axes, daggers, maces, bows, crossbows, pistols, rifles;
    IItemBonusSource* bonusLogic = nullptr;
    float craftSpeedMp = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // Fills the special entries, the kind lists and craftSpeedMp from authored data.
    void LoadData(const nlohmann::json& data);
    void SetStats();
    engine::Routine SetNames();

    WeaponPtr FindWeaponById(int id) const;
    // The stats are set (the catalogue is whole once it has started).
    bool IsBuilt() const { return built_; }
    std::vector<WeaponPtr> GetAllMeele() const;
    std::vector<WeaponPtr> GetAllRange() const;
    std::vector<WeaponPtr> GetAllSpears() const { return spears; }
    std::vector<WeaponPtr> GetAllSwords() const { return swords; }
    std::vector<WeaponPtr> GetAllAxes() const { return axes; }
    std::vector<WeaponPtr> GetAllDaggers() const { return daggers; }
    std::vector<WeaponPtr> GetAllHammers() const { return maces; }
    std::vector<WeaponPtr> GetAllBows() const { return bows; }
    std::vector<WeaponPtr> GetAllCrossbows() const { return crossbows; }
    std::vector<WeaponPtr> GetAllPistols() const { return pistols; }
    std::vector<WeaponPtr> GetAllRifles() const { return rifles; }

    // Reads a weapon record (special entries and enemy weapons use it too).
    static Weapon ReadWeapon(const nlohmann::json& entry);
    static Weapon::WeaponType ParseWeaponType(const std::string& text, Weapon::WeaponType fallback);
    static SoundFactory::WeaponSoundType ParseSoundType(const std::string& text,
                                                        SoundFactory::WeaponSoundType fallback);

private:
    bool built_ = false;
    bool duplicate_ = false;
};
