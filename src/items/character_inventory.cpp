/*
 * Keeps one character's slots, item codes and stats bonus in step. The restore, Wear and Empty
 * change the slots and then call Refresh, which derives the codes and the bonus and emits
 * kitChanged if something moved. HandOver listens to that signal and copies the result into
 * ColonyEquipment. Changes of class, colony bonus or building levels arrive through
 * OutsideChanged, which refreshes only after the restore and only if an input of the bonus
 * differs.
 */
#include "items/character_inventory.h"

#include <algorithm>

#include "core/colony_model.h"
#include "core/colony_startup.h"
#include "core/colony_state.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "items/armor_item_manager.h"
#include "items/character_class_rules.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "platform/log.h"

void CharacterInventory::Start() {
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Equipment, [this] { RestoreSteps(); });
    ConnectOutside();
}

// Runs from Start and again at the restore. The Connected checks keep a second call from
// subscribing twice, which would handle each change twice.
void CharacterInventory::ConnectOutside() {
    if (!buildingsChanged_.Connected())
        buildingsChanged_ = ColonyModel::Instance().changed.Connect([this](ColonyModel::Change c) {
            if (c == ColonyModel::Change::BuildingLevels) OutsideChanged();
        });
    if (auto* classes = engine::Instance<ICharacterClassRules>(); classes && !classChanged_.Connected())
        classChanged_ = classes->classChanged.Connect([this](int c) {
            if (c < 0 || c == charCode) OutsideChanged();
        });
    if (auto* colony = ColonyLvlManager::Instance(); colony && !colonyBonusChanged_.Connected())
        colonyBonusChanged_ = colony->bonusesChanged.Connect([this] { OutsideChanged(); });
}

void CharacterInventory::OutsideChanged() {
    // Before the restore the slots are still empty, and Refresh would overwrite the saved codes
    // with the empty ones. The comparison also drops building changes that leave the hideout's
    // level alone.
    if (ready && OutsideInputs() != outside_) Refresh();
}

void CharacterInventory::RestoreSteps() {
    ConnectOutside();  // a manager made after this one's Start
    ready = false;
    RestoreFromCodes();
}

namespace {
// A saved code that names no item of its catalogue leaves the slot empty, and is told.
void Unknown(const std::string& element, int code, const char* instead) {
    engine::Log::Error("CharacterInventory: " + element + " is " + std::to_string(code) +
                       ", which names no item; " + instead);
}
std::string Element(const char* name, int index) { return std::string(name) + "[" + std::to_string(index) + "]"; }
}  // namespace

// The codes are read here before Refresh writes them again from the slots. With empty slots, a
// code that names no item therefore ends as -1, kBareHands or kNoArmor.
void CharacterInventory::RestoreFromCodes() {
    // A code that names nothing (0, or -1 for an empty tool slot) leaves the slot as it is.
    if (auto* tools = ToolItemsManager::Instance())
        for (size_t i = 0; i < charTools.size(); ++i) {
            // The save holds two tool codes per character in one list, so the error names index 2
            // * charCode + i: character 1, slot 0 is charactersTools[2].
            if (ToolPtr t = tools->FindToolById(toolsCode[i])) charTools[i] = t;
            else if (toolsCode[i] != 0 && toolsCode[i] != -1)
                Unknown(Element("charactersTools", 2 * charCode + static_cast<int>(i)), toolsCode[i], "the slot stays empty");
        }
    if (auto* weapons = WeaponItemsManager::Instance()) {
        if (WeaponPtr w = weapons->FindWeaponById(weaponCode)) charWeapon = w;
        else if (weaponCode != 0 && weaponCode != ItemCodes::kBareHands)
            Unknown(Element("charactersWeapon", charCode), weaponCode, "the character fights bare-handed");
    }
    if (auto* armors = ArmorItemManager::Instance()) {
        if (ArmorPtr a = armors->FindToolById(armorCode)) charArmor = a;
        else if (armorCode != 0 && armorCode != ItemCodes::kNoArmor)
            Unknown(Element("charactersArmor", charCode), armorCode, "the character wears none");
    }
    // Set before Refresh so that the listeners of kitChanged already find the kit ready.
    ready = true;
    Refresh();
}

// Must cover whatever CalcCharBonuses reads from outside the kit, or OutsideChanged would miss a
// change. The hideout's level is kept whole, so a step from 2 to 3 refreshes although both give
// the same table entry.
std::array<int, 3> CharacterInventory::OutsideInputs() const {
    auto* colony = ColonyLvlManager::Instance();
    auto* bm = BuildingsManager::Instance();
    return {ClassType(), colony ? colony->healthBonus : 0, bm ? bm->GetBuildLvl(BuildingsManager::HIDEOUT) : 0};
}

// A refused item returns before the slot is written and before Refresh, so the kit, the codes and
// the listeners see nothing of it.
bool CharacterInventory::Wear(int slot, const HeldItem& item) {
    if (slot == 0 || slot == 1) {
        HeldTool tool = item.As<Tool>();
        if (!tool) return false;
        charTools[static_cast<size_t>(slot)] = tool;
    } else if (slot == 2) {
        HeldWeapon weapon = item.As<Weapon>();
        if (!weapon) return false;
        charWeapon = weapon;
    } else if (slot == 3) {
        HeldArmor armor = item.As<Armor>();
        if (!armor) return false;
        charArmor = armor;
    } else {
        return false;
    }
    Refresh();
    return true;
}

// Puts in an item without an icon. For the weapon and the armour, Refresh then swaps it for the
// catalogue's bare-hands or no-armour entry through SetFists; a tool slot keeps it.
void CharacterInventory::Empty(int slot) {
    if (slot == 0 || slot == 1) charTools[static_cast<size_t>(slot)] = HeldTool(std::make_shared<const Tool>());
    else if (slot == 2) charWeapon = HeldWeapon(std::make_shared<const Weapon>());
    else if (slot == 3) charArmor = HeldArmor(std::make_shared<const Armor>());
    else return;
    Refresh();
}

// Takes copies of the old state first, since the steps below overwrite it and the end compares
// against it. SetFists has to run before CalcCharBonuses, which passes the weapon in hand to the
// class rules.
void CharacterInventory::Refresh() {
    ++bonusRefreshes;
    const int oldWeapon = weaponCode, oldArmor = armorCode;
    const std::array<int, 2> oldTools = toolsCode;
    const StatsBonus oldBonus = statsBonus;
    // The items are kept as well as the codes: SetFists can replace the weapon or armour while its
    // code stays the same.
    const HeldWeapon oldWeaponItem = charWeapon;
    const HeldArmor oldArmorItem = charArmor;
    weaponCode = HasIcon(charWeapon) ? charWeapon.Code() : ItemCodes::kBareHands;
    armorCode = HasIcon(charArmor) ? charArmor.Code() : ItemCodes::kNoArmor;
    for (size_t i = 0; i < charTools.size(); ++i) toolsCode[i] = HasIcon(charTools[i]) ? charTools[i].Code() : -1;
    SetFists();
    // Records what this bonus is built on; OutsideChanged compares later values with it.
    outside_ = OutsideInputs();
    CalcCharBonuses();
    // Production listens too: a tool changed reaches the income rates through this one notice.
    // The first refresh hands the kit over whatever it found: nothing was handed over before.
    if (!handedOver_ || toolsCode != oldTools || weaponCode != oldWeapon || armorCode != oldArmor || !(statsBonus == oldBonus) ||
        !(charWeapon == oldWeaponItem) || !(charArmor == oldArmorItem))
        kitChanged.Emit();
}

void CharacterInventory::SetFists() {
    if (!HasIcon(charWeapon))
        if (auto* weapons = WeaponItemsManager::Instance())
            if (WeaponPtr w = weapons->FindWeaponById(ItemCodes::kBareHands)) charWeapon = w;
    if (!HasIcon(charArmor))
        if (auto* armors = ArmorItemManager::Instance())
            if (ArmorPtr a = armors->FindToolById(ItemCodes::kNoArmor)) charArmor = a;
}

// Clearing comes first because ApplyClassBonus expects an empty bonus and the health parts are
// added on top. Without the clear, each refresh would add them again.
void CharacterInventory::CalcCharBonuses() {
    statsBonus.Clear();
    if (auto* classes = engine::Instance<ICharacterClassRules>())
        classes->ApplyClassBonus(charCode, charWeapon.get(), statsBonus);
    if (auto* colony = ColonyLvlManager::Instance()) statsBonus.heatlhBonus += colony->healthBonus;
    if (auto* bm = BuildingsManager::Instance()) {
        const auto& table = BuildingsManager::hideoutColonyHealthBonus;
        // Two hideout levels share one table entry: levels 0 and 1 use index 0, level 5 uses index
        // 2. Levels past the table's end use its last entry.
        int idx = std::clamp(bm->GetBuildLvl(BuildingsManager::HIDEOUT) / 2, 0, static_cast<int>(table.size()) - 1);
        statsBonus.heatlhBonus += table[static_cast<size_t>(idx)];
    }
}

// Called through kitChanged, by the connection made in the member initialiser. A charCode outside
// 0 to 2 has no place in the record and leaves handedOver_ false, so Refresh then emits each time.
void CharacterInventory::HandOver() {
    if (charCode < 0 || charCode > 2) return;
    ColonyEquipment::Worn& worn = ColonyEquipment::Of(engine::E()).worn[static_cast<size_t>(charCode)];
    worn.weapon = charWeapon;
    worn.armor = charArmor;
    worn.bonus = statsBonus;
    worn.set = true;
    handedOver_ = true;
}

bool CharacterInventory::IsItemEquiped(int itemId) const {
    // A tool code (1000..1999) in a tool slot, or the weapon; armour is not counted.
    if (itemId >= 1000 && itemId < 2000)
        for (const HeldTool& t : charTools)
            if (HasIcon(t) && t.Code() == itemId) return true;
    // No icon is asked for here, so the bare-hands entry matches its own code.
    return charWeapon && charWeapon.Code() == itemId;
}

bool CharacterInventory::IsItemTypeEquiped(int type) const {
    switch (type) {
        case 2:  // TOOL
            return std::any_of(charTools.begin(), charTools.end(), [](const HeldTool& t) { return HasIcon(t); });
        case 0:  // WEAPON
            // SetFists puts a real catalogue entry into an empty weapon slot, so the code has to
            // be checked besides the icon.
            return HasIcon(charWeapon) && charWeapon.Code() != ItemCodes::kBareHands;
        // Armour (type 1) is answered false here, whatever is worn.
        default: return false;
    }
}

nlohmann::ordered_json CharacterInventory::Dump() const {
    return {{"charCode", charCode},
            {"weaponCode", weaponCode},
            {"armorCode", armorCode},
            {"toolsCode", toolsCode},
            {"ready", ready},
            {"classType", ClassType()},
            {"heatlhBonus", statsBonus.heatlhBonus},
            {"armorBonus", statsBonus.armorBonus},
            {"dmgBonus", statsBonus.dmgBonus},
            {"asRangeBonus", statsBonus.asRangeBonus}};
}

int CharacterInventory::ClassType() const {
    auto* classes = engine::Instance<ICharacterClassRules>();
    return classes ? classes->CharClass(charCode) : 0;
}
