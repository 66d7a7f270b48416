/*
 * Works out the health, attack and armour figures of the three survivors for the stats window.
 * Awake reads the base health, then Start subscribes to each kit and derives all the figures once;
 * from then on a kit change derives only its own survivor again. figuresRevision goes up with each
 * derivation, so a reader can tell that the stored figures were renewed.
 */
#include "characters/stats_window.h"

#include "items/character_inventory.h"
#include "items/inventory_logic.h"
#include "items/json_read.h"
#include "platform/engine.h"
#include "platform/safe_json.h"
#include "ui/sound_factory.h"

StatsGuiController* StatsGuiController::Instance() { return engine::Instance<StatsGuiController>(); }

void StatsGuiController::Awake() {
    nlohmann::json data;
    std::string error;
    auto text = engine::E().Files().ReadAsset("data/characters.json");
    // A missing, unreadable or non-object file leaves the initial baseHealth in place, as does an
    // entry without a health value.
    if (!text || !engine::ParseJsonLimited(*text, data, error) || !data.is_object()) return;
    auto chars = JsonGet(data, "characters", nlohmann::json::array());
    for (size_t i = 0; i < chars.size() && i < baseHealth.size(); ++i)
        if (chars[i].is_object()) baseHealth[i] = JsonGet(chars[i], "health", baseHealth[i]);
}

void StatsGuiController::Start() {
    ConnectKits();
    for (int c = 0; c < 3; ++c) Derive(c);
}

void StatsGuiController::ConnectKits() {
    for (CharacterInventory* inv : engine::E().FindObjectsOfType<CharacterInventory>()) {
        if (inv->charCode < 0 || inv->charCode > 2) continue;
        const int c = inv->charCode;
        engine::Connection& link = kitChanged_[static_cast<size_t>(c)];
        // The link check makes repeated calls harmless: Open calls this each time, and a second
        // subscription would derive the same survivor twice per change.
        if (!link.Connected()) link = inv->kitChanged.Connect([this, c] { Derive(c); });
    }
}

void StatsGuiController::Derive(int c) {
    ++derivations;
    figures[static_cast<size_t>(c)] = FiguresOf(c);
    ++figuresRevision;
}

void StatsGuiController::Open() {
    ConnectKits();  // a survivor made after this manager
    shown = true;
    CloseDiscriptionsOpen();
}

void StatsGuiController::OnBackgroundClick() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    closeWindow();
}

void StatsGuiController::ShowDiscription(int ind) {
    static const std::array<std::array<const char*, 4>, 3> keys{{
        {"skill_battle", "battle_disk_1", "battle_disk_2", "battle_disk_3"},
        {"skill_craft", "craft_disk_1", "craft_disk_2", "craft_disk_3"},
        {"skill_building", "building_disk_1", "building_disk_2", "building_disk_3"},
    }};
    discription = ind;
    // Cleared first, so an index outside 0 to 2 leaves no text keys from the previous description.
    discriptionKeys = {};
    if (ind >= 0 && ind < 3)
        for (size_t i = 0; i < 4; ++i) discriptionKeys[i] = keys[static_cast<size_t>(ind)][i];
}

// Builds the figures in stages and returns early with what is known: defaults for a bad index,
// base health alone when there is no inventory. Without a weapon the attack figures keep their
// defaults.
StatsGuiController::Figures StatsGuiController::FiguresOf(int c) const {
    Figures f;
    if (c < 0 || c > 2) return f;
    f.health = baseHealth[static_cast<size_t>(c)];
    auto* logic = InventoryLogic::Instance();
    CharacterInventory* inv = logic ? logic->Inventory(c) : nullptr;
    if (!inv) return f;
    const StatsBonus& b = inv->statsBonus;
    f.health += b.heatlhBonus;
    if (inv->charWeapon) {
        const Weapon& w = *inv->charWeapon;
        f.attackInterval = b.GetAs(w);
        f.damage = b.GetDamage(w);
    }
    f.armour = b.armorBonus;
    // The kNoArmor item counts as wearing nothing, so only the kit's bonus remains. With a bonus
    // of 5 and a real piece of power 20, armour is 25 and hasArmour is set.
    if (CharacterInventory::HasIcon(inv->charArmor) && inv->charArmor->itemCode != ItemCodes::kNoArmor) {
        f.armour += inv->charArmor->armorPower;
        f.defence = inv->charArmor->defence;
        f.hasArmour = true;
    }
    return f;
}

nlohmann::ordered_json StatsGuiController::Dump() const {
    nlohmann::ordered_json chars = nlohmann::ordered_json::array();
    for (int c = 0; c < 3; ++c) {
        // Computed afresh instead of read from figures, so a dump shows the current kit and leaves
        // the derivation counters untouched.
        Figures f = FiguresOf(c);
        chars.push_back({{"health", f.health},
                         {"attackInterval", f.attackInterval},
                         {"damage", f.damage.GetSum()},
                         {"armour", f.armour}});
    }
    return {{"shown", shown}, {"discription", discription}, {"chars", chars}};
}
