/*
 * Declares the weapons catalogue on top of the generic Catalogue base, which takes the data file
 * and cost constants from the constructor and reaches the weapon-specific parts through private
 * hooks. The same weapons can be had by code, by kind, or by melee and range. List getters return
 * a copy of the list, but its pointers still lead to the catalogue's own weapons.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "items/item.h"
#include "items/item_catalogue.h"

// The weapons catalogue: one shared copy for the whole run, built from the authored
// base entries by fixed formulas.
class WeaponItemsManager : public ItemCatalogue::Catalogue<WeaponItemsManager, Weapon> {
public:
    WeaponItemsManager() : Catalogue("data/items_weapons.json", kCosts) {}
    static WeaponItemsManager* Instance();

    std::vector<WeaponPtr> weapons;  // the whole catalogue: special entries, then every kind's levels 0, 1, 2
    std::vector<WeaponPtr> spears, swords, axes, daggers, maces, bows, crossbows, pistols, rifles;

    void Start() override;

    WeaponPtr FindWeaponById(int id) const { return Find(id); }
    std::vector<WeaponPtr> GetAllMeele() const;
    std::vector<WeaponPtr> GetAllRange() const;
    std::vector<WeaponPtr> GetAllSpears() const { return spears; }
    std::vector<WeaponPtr> GetAllSwords() const { return swords; }
    std::vector<WeaponPtr> GetAllAxes() const { return axes; }
    std::vector<WeaponPtr> GetAllDaggers() const { return daggers; }
    // Returns the maces; there is no separate hammer list among the weapons.
    std::vector<WeaponPtr> GetAllHammers() const { return maces; }
    std::vector<WeaponPtr> GetAllBows() const { return bows; }
    std::vector<WeaponPtr> GetAllCrossbows() const { return crossbows; }
    std::vector<WeaponPtr> GetAllPistols() const { return pistols; }
    std::vector<WeaponPtr> GetAllRifles() const { return rifles; }

    // Reads a weapon record (special entries and enemy weapons use it too).
    static Weapon ReadWeapon(const nlohmann::json& entry);
    // Matches the exact text, case included, and returns `fallback` for an unknown name.
    static Weapon::WeaponType ParseWeaponType(const std::string& text, Weapon::WeaponType fallback);
    static SoundFactory::WeaponSoundType ParseSoundType(const std::string& text,
                                                        SoundFactory::WeaponSoundType fallback);

private:
    // Lets the base class call the private hooks below without making them public.
    friend Catalogue;
    static constexpr ItemCatalogue::CostConstants kCosts{{20, 60, 120, 240}, 15, 100};
    std::vector<WeaponPtr>& All() { return weapons; }
    const std::vector<WeaponPtr>& All() const { return weapons; }
    std::vector<Kind> Kinds();
    static Weapon ReadEntry(const nlohmann::json& entry) { return ReadWeapon(entry); }
    // `kind` indexes a nine-row table without a bounds check, so it must be 0..8.
    void SetKindStats(Weapon& copy, size_t kind, int u, int t) const;
};
