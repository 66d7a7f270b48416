/*
 * Turns clicks on the cave inventory into changes of the characters' battle records, the stash and
 * the battle manager's coins and health. Equipment is read from and written straight to the unit
 * records, while health fractions and coins stay with the battle manager, so this code keeps
 * little beyond the chosen stash index. Equipping and taking off swap items between a record and
 * the stash. Buying health and reviving first ask a refusal check, then pay, then change the
 * health. Refusals come back as localization keys, and a successful action emits changed.
 */
#include "caves/cave_inventory_logic.h"

#include <algorithm>
#include <cmath>

#include "battle/char_placer.h"
#include "battle/units_manager.h"
#include "caves/cave_battle_manager.h"
#include "caves/cave_stash_logic.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "ui/sound_factory.h"

CaveInventoryLogic* CaveInventoryLogic::Instance() { return engine::Instance<CaveInventoryLogic>(); }

namespace {

// Character c's battle record (100..102), or none when the records are not there: a record
// made up on the spot would forget what it was given.
UnitPtr Record(int c) {
    if (c < 0 || c > 2) return nullptr;
    auto* units = UnitsManager::Instance();
    if (!units) return nullptr;
    UnitPtr rec = units->FindUnitById(100 + c);
    // The number is checked on the record that came back, so a lookup that answers with some other
    // unit counts as no record. For c = 1 only a record numbered 101 passes.
    return rec && rec->ind == 100 + c ? rec : nullptr;
}

// Bare hands are a real catalogue weapon, not an empty slot; the handle is empty only when the
// catalogue is absent or has no such entry.
HeldWeapon BareHands() {
    auto* weapons = WeaponItemsManager::Instance();
    return weapons ? HeldWeapon(weapons->FindWeaponById(ItemCodes::kBareHands)) : HeldWeapon();
}

HeldArmor NoArmor() {
    auto* armors = ArmorItemManager::Instance();
    return armors ? HeldArmor(armors->FindToolById(ItemCodes::kNoArmor)) : HeldArmor();
}

// An empty handle and the placeholder item count alike as nothing worn, which keeps placeholders
// out of the stash when items are swapped.
bool IsBare(const HeldWeapon& w) { return !w || w.Code() == ItemCodes::kBareHands; }
bool IsBare(const HeldArmor& a) { return !a || a.Code() == ItemCodes::kNoArmor; }

// Without a battle manager, or for an index outside 0..2, this gives 0, which reads as fallen.
float Health(int c) {
    auto* battle = CaveBattleManager::Instance();
    return battle && c >= 0 && c <= 2 ? battle->currentHp[static_cast<size_t>(c)] : 0.f;
}

int Coins() {
    auto* battle = CaveBattleManager::Instance();
    return battle ? battle->coinCount : 0;
}

// Health and revival are for the next wave: bought while a wave is fought, the wave's end would
// overwrite them, and after the end they buy nothing.
bool BetweenWaves() {
    auto* battle = CaveBattleManager::Instance();
    if (!battle || battle->ended) return false;
    auto* placer = CharPlacer::Instance();
    // A missing placer does not block the purchase; when there is one, its placement must be open.
    return !placer || placer->IsOpen();
}

void Coin() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeCoinSound();
}

}  // namespace

nlohmann::ordered_json CaveInventoryLogic::Dump() const {
    nlohmann::ordered_json chars = nlohmann::ordered_json::array();
    for (int c = 0; c < 3; ++c) {
        Figures f = FiguresOf(c);
        chars.push_back({{"weapon", f.weapon.Code()},
                         {"armor", f.armor.Code()},
                         {"health", f.health},
                         {"healthFraction", f.healthFraction},
                         {"fallen", f.fallen}});
    }
    return {{"selectedItem", selectedItem}, {"chars", chars}};
}

// Health and the fallen flag are filled before the record is looked up, so a character without a
// record still shows them, with the other figures at their defaults.
CaveInventoryLogic::Figures CaveInventoryLogic::FiguresOf(int c) const {
    Figures f;
    f.healthFraction = Health(c);
    f.fallen = f.healthFraction <= 0;
    UnitPtr rec = Record(c);
    if (!rec) return f;
    f.weapon = rec->weapon ? rec->weapon : BareHands();
    f.armor = rec->armor ? rec->armor : NoArmor();
    // Works on a copy, or on a default bonus when the record has none, so the sums below need no
    // further null check.
    StatsBonus bonus = rec->statsBonus ? *rec->statsBonus : StatsBonus();
    if (f.weapon) {
        Weapon::Damage d = bonus.GetDamage(*f.weapon);
        f.smash = d.smash;
        f.slash = d.slash;
        f.piersing = d.piersing;
        f.reload = bonus.GetAs(*f.weapon);
    }
    if (f.armor) {
        f.defSlash = f.armor->defence.slash;
        f.defPiersing = f.armor->defence.piersing;
        f.defSmash = f.armor->defence.smash;
        // The bonus is added to the armour points alone; the three defences above are the armour's
        // own.
        f.armorPoints = f.armor->armorPower + bonus.armorBonus;
    }
    // A fraction of 0.5 with health 100 and a bonus of 20 shows 60. A negative fraction is raised
    // to 0 first, so the card has no negative health from it.
    f.health = static_cast<int>(std::lround(std::max(0.f, f.healthFraction) * static_cast<float>(rec->health + bonus.heatlhBonus)));
    return f;
}

// All refusals come before the first change, so a refused call leaves stash and record as they
// were.
ColonyResult CaveInventoryLogic::EquipItem(int stashIndex, int c) {
    auto* stash = CaveStashLogic::Instance();
    if (!stash) return ColonyResult::No("cave_market_no_stash");
    UnitPtr rec = Record(c);
    if (!rec) return ColonyResult::No("cave_inv_no_character");
    if (stashIndex < 0 || stashIndex >= static_cast<int>(stash->itemList.size()))
        return ColonyResult::No("cave_stash_nothing_chosen");
    // Held by value, because removing the entry from the stash list would leave a reference into
    // it dangling.
    HeldItem item = stash->itemList[static_cast<size_t>(stashIndex)];
    if (HeldWeapon w = item.As<Weapon>()) {
        HeldWeapon old = rec->weapon;
        // The new one leaves the stash before the old one joins it, so the index still holds.
        if (!IsBare(w)) stash->Remove(stashIndex);
        if (!IsBare(old)) stash->Add(old);
        rec->weapon = w;
    } else if (HeldArmor a = item.As<Armor>()) {
        HeldArmor old = rec->armor;
        if (!IsBare(a)) stash->Remove(stashIndex);
        if (!IsBare(old)) stash->Add(old);
        rec->armor = a;
    } else {
        return ColonyResult::No("cave_inv_cannot_wear");
    }
    // The swap may have shifted the stash's entries, so an index chosen earlier could now point at
    // another item; the choice is dropped here.
    stash->OnCloseClick();
    selectedItem = -1;
    changed.Emit();
    return ColonyResult::Done();
}

// With nothing chosen, selectedItem is -1 and EquipItem's range check refuses it.
ColonyResult CaveInventoryLogic::OnSelectorClick(int c) { return EquipItem(selectedItem, c); }

ColonyResult CaveInventoryLogic::UnequipItem(int c, bool isWeapon) {
    auto* stash = CaveStashLogic::Instance();
    if (!stash) return ColonyResult::No("cave_market_no_stash");
    UnitPtr rec = Record(c);
    if (!rec) return ColonyResult::No("cave_inv_no_character");
    if (isWeapon) {
        if (IsBare(rec->weapon)) return ColonyResult::No("cave_inv_nothing_worn");
        // The stash takes the item before the slot is overwritten, since the record's handle is
        // the one passed on.
        stash->Add(rec->weapon);
        rec->weapon = BareHands();
    } else {
        if (IsBare(rec->armor)) return ColonyResult::No("cave_inv_nothing_worn");
        stash->Add(rec->armor);
        rec->armor = NoArmor();
    }
    changed.Emit();
    return ColonyResult::Done();
}

ColonyResult CaveInventoryLogic::OnItemClick(int c, bool isWeapon) { return UnequipItem(c, isWeapon); }

// The order decides which reason is shown: a fallen character is told to revive first even when
// coins are short too. Exactly 5 coins are enough.
std::string CaveInventoryLogic::HealthRefusal(int c) const {
    if (c < 0 || c > 2) return "cave_inv_no_character";
    if (!BetweenWaves()) return "cave_inv_between_waves";
    float hp = Health(c);
    if (hp <= 0) return "cave_inv_revive_first";
    if (hp >= 1) return "cave_inv_full_health";
    if (Coins() < kHealthPrice) return "cave_market_short";
    return "";
}

std::string CaveInventoryLogic::ReviveRefusal(int c) const {
    if (c < 0 || c > 2) return "cave_inv_no_character";
    if (!BetweenWaves()) return "cave_inv_between_waves";
    if (Health(c) > 0) return "cave_inv_not_fallen";
    if (Coins() < kRevivePrice) return "cave_market_short";
    return "";
}

bool CaveInventoryLogic::CanBuyHealth(int c) const { return HealthRefusal(c).empty(); }
bool CaveInventoryLogic::CanRevive(int c) const { return ReviveRefusal(c).empty(); }

// A refusal check that passes also proves the battle manager exists, because BetweenWaves is false
// without one; the pointer below relies on that.
ColonyResult CaveInventoryLogic::BuyHealth(int c) {
    if (std::string why = HealthRefusal(c); !why.empty()) return ColonyResult::No(why);
    auto* battle = CaveBattleManager::Instance();
    if (ColonyResult paid = battle->Pay(kHealthPrice); !paid) return paid;
    // The step is capped at full health: 0.95 becomes 1, not 1.05, at the same price.
    battle->SetHealth(c, std::min(1.f, Health(c) + kHealthStep));
    Coin();
    changed.Emit();
    return ColonyResult::Done();
}

ColonyResult CaveInventoryLogic::Resurect(int c) {
    if (std::string why = ReviveRefusal(c); !why.empty()) return ColonyResult::No(why);
    auto* battle = CaveBattleManager::Instance();
    if (ColonyResult paid = battle->Pay(kRevivePrice); !paid) return paid;
    // A fraction below 0 counts as 0, so a revived character stands at 0.2 however far down it
    // was. This has to be set before OnResurect, which expects health above 0.
    battle->SetHealth(c, std::min(1.f, std::max(0.f, Health(c)) + kReviveHealth));
    Coin();
    // Placement opens again with the character back among the living.
    battle->OnResurect();
    changed.Emit();
    return ColonyResult::Done();
}
