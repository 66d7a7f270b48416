#include "battle/unit_object.h"

#include <cmath>
#include <vector>

#include "battle/battle_anims.h"
#include "battle/battle_effects.h"
#include "battle/core_battle_manager.h"
#include "battle/grid_creator.h"
#include "battle/skill_behaviour.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "ui/sound_factory.h"

namespace {
// Live units by slot. A serial is the slot's generation (from 1) above its index, so a
// reference to a unit that is gone misses even once its slot serves another unit, and a
// look-up is an index and a compare: the battle's queries make thousands a tick.
struct Slot {
    UnitObject* unit = nullptr;
    uint32_t generation = 0;
};
std::vector<Slot> slots;
std::vector<uint32_t> freeSlots;
}  // namespace

// ---------------------------------------------------------------- references

UnitRef::UnitRef(const UnitObject* unit) : serial_(unit ? unit->Serial() : 0) {}

UnitObject* UnitRef::get() const { return serial_ ? UnitObject::FindLive(serial_) : nullptr; }

UnitObject* UnitObject::FindLive(uint64_t serial) {
    const auto index = static_cast<uint32_t>(serial & 0xffffffffu);
    if (index >= slots.size()) return nullptr;
    const Slot& slot = slots[index];
    if (slot.generation != static_cast<uint32_t>(serial >> 32) || !slot.unit || slot.unit->IsDestroyed()) return nullptr;
    return slot.unit;
}

UnitObject::UnitObject() {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.generation += 1;
    slot.unit = this;
    serial_ = (static_cast<uint64_t>(slot.generation) << 32) | index;
}

UnitObject::~UnitObject() {
    const auto index = static_cast<uint32_t>(serial_ & 0xffffffffu);
    slots[index].unit = nullptr;
    freeSlots.push_back(index);
}

CoreBattleManager* UnitObject::Core() const { return CoreBattleManager::Instance(); }

// ---------------------------------------------------------------- set-up

void UnitObject::SetUnitData(const Unit& unit) {
    unitId = unit.ind;
    statsBonus = unit.statsBonus ? unit.statsBonus : std::make_shared<StatsBonus>();
    moveSpeed = unit.moveSpeed * statsBonus->msBonus * 1.5f;
    unitName = unit.name;
    exp = unit.exp;
    sprite = unit.sprite;
    isAlly = unit.ally;
    maxHp = curHp = unit.health + statsBonus->heatlhBonus;
    weapon = unit.weapon ? unit.weapon : HeldWeapon(std::make_shared<const Weapon>());
    attackSpeed = weaponCd = statsBonus->GetAs(*weapon);
    if (SkillPresent(unit.passiveSkill)) passiveSkill = unit.passiveSkill;
    if (SkillPresent(unit.activeSkill)) activeSkill = unit.activeSkill;
    maxMana = activeSkill ? activeSkill->manaCost : 0;
    armor = unit.armor ? unit.armor : HeldArmor(std::make_shared<const Armor>());
    maxArmor = curArmor = armor->armorPower + statsBonus->armorBonus;
    if (passiveSkill)
        if (auto* skills = SkillBehaviour::Instance()) skills->PassiveSkillCalc(*this, *passiveSkill);
}

void UnitObject::SetTowerData(int lvl, bool ally) {
    isAlly = ally;
    exp = 0;
    maxHp = curHp = 2 * lvl + 5;
    // The tower's own weapon, made from the catalogue's tower weapon with the wall's level:
    // the catalogue's record stays as it was built, and towers of other levels keep theirs.
    auto* weapons = WeaponItemsManager::Instance();
    WeaponPtr base = weapons ? weapons->FindWeaponById(ItemCodes::kTowerWeapon) : nullptr;
    auto own = base ? std::make_shared<Weapon>(*base) : std::make_shared<Weapon>();
    own->damage.slash = own->damage.piersing = own->damage.smash = static_cast<float>(lvl);
    own->damage.pure = 0;
    own->attackSpeed = 1.5f;
    weapon = own;
    weaponCd = attackSpeed = 1.5f;
    auto* armors = ArmorItemManager::Instance();
    armor = armors ? armors->FindToolById(ItemCodes::kWallArmor) : nullptr;
    if (!armor) armor = std::make_shared<const Armor>();
    isTower = true;
}

void UnitObject::SetWallData(int lvl, bool ally, bool gate) {
    isGate = gate;
    exp = 0;
    isAlly = ally;
    maxHp = curHp = 2 * lvl + 5;
    auto* armors = ArmorItemManager::Instance();
    armor = armors ? armors->FindToolById(ItemCodes::kWallArmor) : nullptr;
    if (!armor) armor = std::make_shared<const Armor>();
    if (!weapon) weapon = std::make_shared<const Weapon>();
}

// ---------------------------------------------------------------- target queries

float UnitObject::DistanceTo(Point p) {
    CoreBattleManager* core = Core();
    if (!core) return 0;
    const ValueGrid& g = core->TargetDistances(position);
    return g.Inside(p.x, p.y) ? g[p] : -1;
}

void UnitObject::EnemiesAndInRange(std::vector<UnitObject*>* enemies, std::vector<UnitObject*>* inRange) {
    CoreBattleManager* core = Core();
    if (!core) return;
    const ValueGrid& g = core->TargetDistances(position);
    const bool melee = weapon && weapon->melee;
    for (UnitObject* u : core->UnitsOnGrid()) {
        const float d = g[u->position];
        if (d <= 0 || u->isAlly == isAlly) continue;
        if (enemies) enemies->push_back(u);
        if (inRange && (!melee || d <= 1.5f)) inRange->push_back(u);
    }
}

std::vector<UnitObject*> UnitObject::GetAllEnemyUnits() {
    std::vector<UnitObject*> out;
    EnemiesAndInRange(&out, nullptr);
    return out;
}

std::vector<UnitObject*> UnitObject::GetUnitsInRange() {
    std::vector<UnitObject*> out;
    EnemiesAndInRange(nullptr, &out);
    return out;
}

std::vector<UnitObject*> UnitObject::GetPriorityUnits(const std::vector<UnitObject*>& units) {
    int best = -9999;
    for (auto* u : units) best = std::max(best, u->priority);
    std::vector<UnitObject*> out;
    for (auto* u : units)
        if (u->priority == best) out.push_back(u);
    return out;
}

std::vector<UnitObject*> UnitObject::GetPriorityUnitsInRange(const std::vector<UnitObject*>& inRange,
                                                             const std::vector<UnitObject*>& priorityUnits) {
    std::vector<UnitObject*> out;
    for (auto* u : priorityUnits)
        if (std::find(inRange.begin(), inRange.end(), u) != inRange.end()) out.push_back(u);
    return out;
}

std::vector<UnitObject*> UnitObject::GetAllyUnitsInRange() {
    std::vector<UnitObject*> out;
    if (CoreBattleManager* core = Core())
        for (UnitObject* u : core->UnitsOnGrid())
            if (u->isAlly == isAlly) out.push_back(u);
    return out;
}

UnitObject* UnitObject::GetClosestUnit(const std::vector<UnitObject*>& units) {
    CoreBattleManager* core = Core();
    if (!core) return nullptr;
    const ValueGrid& g = core->TargetDistances(position);
    UnitObject* best = nullptr;
    float bestD = 0;
    for (auto* u : units) {
        float d = g[u->position];
        if (d > 0 && (!best || d < bestD)) {
            best = u;
            bestD = d;
        }
    }
    return best;
}

UnitObject* UnitObject::GetMinHealthUnit(const std::vector<UnitObject*>& units) {
    UnitObject* best = nullptr;
    int bestQ = 0;
    for (auto* u : units) {
        int q = u->maxHp != 0 ? u->curHp / u->maxHp : 0;
        if (!best || q < bestQ) {
            best = u;
            bestQ = q;
        }
    }
    return best;
}

// ---------------------------------------------------------------- turn

void UnitObject::OnTick() {
    if (IsDestroyed() || stunTime != 0) return;
    if (!manaRegen) StartRoutine(ManaRoutine());
    std::vector<UnitObject*> enemies, inRange;
    EnemiesAndInRange(&enemies, &inRange);  // one pass over the grid for both
    auto priorityUnits = GetPriorityUnits(enemies);
    auto priorityInRange = GetPriorityUnitsInRange(inRange, priorityUnits);
    if (!priorityInRange.empty() && !inWeaponCd) StartWeaponCd();
    if (inWeaponCd && priorityInRange.empty()) weaponCd = 0.01f;
    bool skillTried = false;
    if (HasActiveSkill() && curMana >= activeSkill->manaCost) {
        UseSkill();
        skillTried = true;
    }
    if (IsDestroyed()) return;
    if (weaponCd == 0) {
        // Only a skill can have changed who stands in reach since the pass above.
        if (CheckUnitToAttack(priorityUnits, skillTried ? GetUnitsInRange() : inRange)) return;
    } else if (inWeaponCd) {
        return;
    }
    if (moveCd <= 0) Move(priorityUnits);
}

bool UnitObject::CheckUnitToAttack(const std::vector<UnitObject*>& priorityUnits) {
    return CheckUnitToAttack(priorityUnits, GetUnitsInRange());
}

bool UnitObject::CheckUnitToAttack(const std::vector<UnitObject*>& priorityUnits,
                                   const std::vector<UnitObject*>& inRange) {
    auto targets = GetPriorityUnitsInRange(inRange, priorityUnits);
    if (targets.empty()) return false;
    UnitObject* target = targets.size() == 1 ? targets[0] : GetClosestUnit(targets);
    if (!target) return false;
    UnitsActions::Attack(target, true, this);
    weaponCd = attackSpeed;
    StartWeaponCd();
    return true;
}

void UnitObject::Move(const std::vector<UnitObject*>& priorityUnits) {
    if (isTower) return;
    CoreBattleManager* core = Core();
    if (!core) return;
    UnitObject* target = GetClosestUnit(priorityUnits);
    if (!target) return;
    auto path = WayFinder::RecoveryWay(WayFinder::FindWave(position, target->position, core->MovableGrid()),
                                       position, target->position);
    if (!path) return;
    auto next = WayFinder::WayGrid::GetMaxWayPointByDistance(*path, 1);
    if (!next) return;
    core->CheckPathForGate(position, *next);
    UnitsActions::Move(*this, *next, true);
    moveCd = moveSpeed;
    weaponCd = attackSpeed;
}

UnitObject* UnitObject::GetUnitToSkill() {
    if (!activeSkill) return nullptr;
    std::vector<UnitObject*> candidates;
    switch (activeSkill->targetType) {
        case ActiveSkill::ENEMY:
            if (activeSkill->melle || activeSkill->classType != Skill::SUPPORT) candidates = GetUnitsInRange();
            else candidates = GetAllEnemyUnits();
            break;
        case ActiveSkill::SELF: return this;
        case ActiveSkill::ALLY: candidates = GetAllyUnitsInRange(); break;
    }
    if (candidates.empty()) return nullptr;
    if (candidates.size() == 1) return candidates[0];
    return GetMinHealthUnit(candidates);
}

void UnitObject::UseSkill() {
    auto* skills = SkillBehaviour::Instance();
    if (!skills || !activeSkill) return;
    ActiveSkillPtr skill = activeSkill;  // the effect may change the unit
    UnitRef self(this);
    auto fire = [&](UnitObject* target) {
        skills->UseSkill(target, this, *skill);
        ++skillCasts;
        curMana = 0;
        weaponCd = attackSpeed;
        StartWeaponCd();
    };
    UnitObject* target = GetUnitToSkill();
    UnitRef targetRef(target);
    if (target == this) fire(this);
    if (!self.get()) return;
    target = targetRef.get();
    bool rangedSupport = !skill->melle && skill->classType == Skill::SUPPORT;
    if (target && (rangedSupport || skill->melle == (weapon && weapon->melee))) fire(target);
}

// ---------------------------------------------------------------- damage

Weapon::Damage UnitObject::GetDamage(Point targetPos, bool& crit) {
    crit = false;
    Weapon w = weapon ? *weapon : Weapon();
    Weapon::Damage d = statsBonus->GetDamage(w);
    if (inBless) d = {0, 0, 0, w.damage.slash + w.damage.piersing + w.damage.smash + w.damage.pure};
    if (accuracy != 0) {
        float r = DistanceTo(targetPos);
        float m = std::fmod(r, 2.0f) == 0 ? 1.0f : 1.5f;
        d.Multiply(accuracy * (r - m) + 1);
    }
    if (critChance != 0) {
        float roll = engine::E().Rand().Range(0.0f, 1.0f);
        if (roll <= critChance) {
            crit = true;
            d.Multiply(2);
        }
    }
    if (haveToxic) d.SetToZero();
    return d;
}

void UnitObject::TakeDamage(Weapon::Damage damage, UnitObject* attacker, bool crit) {
    if (IsDestroyed()) return;
    const Armor::Defence def = armor ? armor->defence : Armor::Defence{};
    float s = damage.slash * (1 - def.slash);
    float p = damage.piersing * (1 - def.piersing);
    float m = damage.smash * (1 - def.smash);
    // The pure part counts in whole points; the rest is rounded half to even.
    int n = static_cast<int>(damage.pure) + static_cast<int>(std::nearbyint(s + p + m));
    if (haveEnergyShiled) {
        if (energyShiledCur == 0) {
            if (auto* fx = BattleEffects::Instance()) fx->Spawn("emoji:🔰", worldPos, 1.1f, 0.7f, "energyShield");
            energyShiledCur = energyShiledMax;
            if (attacker && attacker != this) attacker->TakeDamage({s, p, m, damage.pure}, this, crit);
            return;
        }
        energyShiledCur -= 1;
    }
    if (defence != 0) n = static_cast<int>(std::floor((1 - defence) * static_cast<float>(n)));
    if (haveInvulnerability) n = 0;
    if (acrobatic != 0) {
        float roll = engine::E().Rand().Range(1.0f, 2.0f);
        if (roll <= acrobatic) n = 0;
    }
    if (curArmor >= 1) {
        int a = curArmor;
        curArmor = a - n;
        n = n - a;
    }
    if (n >= 1) curHp -= n;
    int shown = n >= 0 ? n : 0;
    if (auto* fx = BattleEffects::Instance(); fx && fx->Drawing()) {
        auto kind = BattleEffects::NumberKind::Damage;
        if (s == 0 && p == 0 && m == 0 && damage.pure != 0) kind = BattleEffects::NumberKind::Pure;
        if (crit) kind = BattleEffects::NumberKind::Crit;
        engine::Vec2 at{worldPos.x - 0.4f + engine::E().CosmeticRand().Range(-0.1f, 0.1f),
                        worldPos.y + engine::E().CosmeticRand().Range(-0.1f, 0.1f)};
        fx->SpawnNumber(std::to_string(shown), at, kind);
    }
}

void UnitObject::TakeStun(float time) {
    weaponCd = attackSpeed;
    moveCd = moveSpeed;
    float old = stunTime;
    float length = std::max(time, stunTime);
    maxStunTime = stunTime = length;
    if (old == 0) StartRoutine(StunRoutine());
}

void UnitObject::StartWeaponCd() {
    // One countdown at a time: a running one takes up the new value.
    if (weaponCdRoutine_ != 0 && engine::E().Routines().IsRunning(weaponCdRoutine_)) return;
    weaponCdRoutine_ = StartRoutine(WeaponCdRoutine());
}

// ---------------------------------------------------------------- routines (real time)

// The countdowns take off the real time that passed since their last resume: a routine
// resumes at most once a frame, so a fixed amount per resume would run at the frame rate.

engine::Routine UnitObject::WeaponCdRoutine() {
    double last = engine::E().Time().unscaledTime;
    while (weaponCd > 0) {
        inWeaponCd = true;
        const double now = engine::E().Time().unscaledTime;
        if (stunTime == 0) weaponCd -= static_cast<float>(now - last);  // stands still while stunned
        last = now;
        if (weaponCd <= 0) break;
        co_await engine::WaitForSecondsRealtime(0.01);
    }
    inWeaponCd = false;
    weaponCd = 0;
}

engine::Routine UnitObject::StunRoutine() {
    double last = engine::E().Time().unscaledTime;
    while (stunTime > 0) {
        const double now = engine::E().Time().unscaledTime;
        stunTime -= static_cast<float>(now - last);
        last = now;
        if (stunTime <= 0) break;
        co_await engine::WaitForSecondsRealtime(0.01);
    }
    stunTime = 0;
}

engine::Routine UnitObject::ManaRoutine() {
    if (!activeSkill) co_return;
    manaRegen = true;
    while (true) {
        if (curMana < maxMana) curMana += 1;
        co_await engine::WaitForSecondsRealtime(manaRegenSpeed);
    }
}

engine::Routine UnitObject::DestroyLater(double seconds) {
    co_await engine::WaitForSeconds(seconds);
    Destroy();
}

// ---------------------------------------------------------------- gates

void UnitObject::StartGateAnim(bool holdGate) {
    ++gateAnimStarts;
    if (holdGate) gateHoldOpen = true;
}

void UnitObject::CloseGate() { gateHoldOpen = false; }

bool UnitObject::IsOpened() const { return gateHoldOpen; }

// ---------------------------------------------------------------- frame and death

void UnitObject::Update() {
    if (curHp <= 0 && !isDestroyed) DestroyObject();
    // The move cooldown is a rule of the unit, drawn or not (wall pieces never step).
    if (stunTime == 0) moveCd -= static_cast<float>(engine::E().Time().deltaTime);
}

void UnitObject::DestroyObject() {
    if (isDestroyed) return;
    if (auto* skills = SkillBehaviour::Instance()) skills->CheckRessurection(*this);
    if (curHp > 0) return;
    CoreBattleManager* core = Core();
    if (!isAlly && core) core->expGained += exp;
    if (core) core->OnUnitKilled(*this);
    isDestroyed = true;
    StopAllRoutines();
    StartRoutine(DestroyLater(0.2));
    if (auto* fx = BattleEffects::Instance()) fx->Spawn("emoji:💨", worldPos, 0.7f, 0.6f, "death");
}

nlohmann::ordered_json UnitObject::Dump() const {
    nlohmann::ordered_json j;
    j["unitId"] = unitId;
    j["unitName"] = unitName;
    j["isAlly"] = isAlly;
    j["curHp"] = curHp;
    j["maxHp"] = maxHp;
    j["curArmor"] = curArmor;
    j["curMana"] = curMana;
    if (activeSkill) j["activeSkill"] = {activeSkill->id, activeSkill->lvl};
    if (passiveSkill) j["passiveSkill"] = {passiveSkill->id, passiveSkill->lvl};
    j["hasCast"] = skillCasts > 0;
    j["skillCasts"] = skillCasts;
    j["position"] = {position.x, position.y};
    j["isDestroyed"] = isDestroyed;
    return j;
}

// ---------------------------------------------------------------- actions

void UnitsActions::Move(UnitObject& unit, Point targetPos, bool anim) {
    if (auto* sounds = SoundFactory::Instance()) sounds->InvokeStepsSound();
    CoreBattleManager* core = CoreBattleManager::Instance();
    if (!core) return;
    CellObject* target = core->GetCellByPoint(targetPos);
    if (!target) return;
    if (CellObject* old = core->GetCellByPoint(unit.position); old && old->unit.get() == &unit) old->unit.Reset();
    unit.position = target->cellPos;
    target->unit = &unit;
    if (anim) core->StartRoutine(BattleAnims::MoveUnitAnim(&unit, core->CellWorld(target->cellPos)));
    else unit.worldPos = core->CellWorld(target->cellPos);
}

void UnitsActions::Attack(UnitObject* target, bool anim, UnitObject* attacker) {
    if (!target || !attacker) return;
    bool crit = false;
    Weapon::Damage damage = attacker->GetDamage(target->position, crit);
    if (!anim) {
        target->TakeDamage(damage, attacker, crit);
        return;
    }
    CoreBattleManager* core = CoreBattleManager::Instance();
    if (!core) {
        target->TakeDamage(damage, attacker, crit);
        return;
    }
    const Weapon& w = *attacker->weapon;
    if (auto* sounds = SoundFactory::Instance()) sounds->CastAttackSound(w.soundType);
    if (w.melee) {
        core->StartRoutine(BattleAnims::AttckUnitAnim(target));
        switch (w.waponType) {
            case Weapon::SWORD:
                core->StartRoutine(BattleAnims::SwordAttckUnitAnim(attacker, target, damage, crit, false));
                break;
            case Weapon::AXE:
            case Weapon::MACE:
                core->StartRoutine(BattleAnims::SwordAttckUnitAnim(attacker, target, damage, crit, true));
                break;
            case Weapon::CLAWS:
                core->StartRoutine(BattleAnims::SlashAttckUnitAnim(attacker, target, damage, crit));
                break;
            case Weapon::MECH_WEAPON:
                core->StartRoutine(BattleAnims::MechAttckUnitAnim(attacker, target, damage, crit));
                break;
            default: core->StartRoutine(BattleAnims::MeleeAttckUnitAnim(attacker, target, damage, crit)); break;
        }
    } else {
        core->StartRoutine(BattleAnims::RangeAttckUnitAnim(attacker, target, damage, crit));
    }
}
