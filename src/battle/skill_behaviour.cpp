#include "battle/skill_behaviour.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_anims.h"
#include "battle/battle_effects.h"
#include "battle/core_battle_manager.h"
#include "battle/grid_creator.h"
#include "platform/engine.h"

namespace {

constexpr float kFixed = static_cast<float>(engine::TimeState::kFixedDeltaTime);

Weapon::Damage Scaled(Weapon::Damage d, float k) {
    d.Multiply(k);
    return d;
}

// Enemies are the units off the player's side, whatever the caster's side.
std::vector<UnitObject*> EnemiesInList() {
    std::vector<UnitObject*> out;
    if (auto* core = CoreBattleManager::Instance())
        for (auto& ref : core->unitsList)
            if (UnitObject* u = ref.get(); u && !u->isAlly) out.push_back(u);
    return out;
}

std::vector<UnitObject*> AlliesOnGrid() {
    std::vector<UnitObject*> out;
    if (auto* core = CoreBattleManager::Instance())
        for (UnitObject* u : core->UnitsOnGrid())
            if (u->isAlly) out.push_back(u);
    return out;
}

}  // namespace

SkillBehaviour* SkillBehaviour::Instance() { return engine::Instance<SkillBehaviour>(); }

void SkillBehaviour::Mark(UnitObject* unit, const std::string& sprite, float seconds) {
    if (!unit) return;
    if (auto* fx = BattleEffects::Instance()) fx->Spawn(sprite, unit->worldPos, 0.7f, seconds, "skillFx");
}

void SkillBehaviour::UseSkill(UnitObject* target, UnitObject* self, const Skill& skill) {
    if (!self) return;
    int l = skill.lvl - 1;
    switch (skill.id) {
        case 1: CleaveUse(target, self, l); break;
        case 2: ShieldUse(target, self, l); break;
        case 3: FireProjectUse(target, self, l); break;
        case 4: DoubleShotUse(target, self, l); break;
        case 5: HealUse(target, self, l); break;
        case 6: FireBallUse(target, self, l); break;
        case 7: StunUse(target, self, l); break;
        case 8: AgroUse(target, self, l); break;
        case 9: SplitArrowUse(target, self, l); break;
        case 10: HeavyShootUse(target, self, l); break;
        case 11: IceBoltUse(target, self, l); break;
        case 12: BlessUse(target, self, l); break;
        case 13: SplashUse(target, self, l); break;
        case 14: InvulnerabilityUse(target, self, l); break;
        case 15: ToxicArrowUse(target, self, l); break;
        case 16: SlowArrowUse(target, self, l); break;
        case 17: EnergyBoostUse(target, self, l); break;
        case 18: MindControlUse(target, self, l); break;
        default: break;
    }
}

void SkillBehaviour::CleaveUse(UnitObject* t, UnitObject* s, int l) {
    if (!t) return;
    bool crit = false;
    Weapon::Damage d = Scaled(s->GetDamage(t->position, crit), 1.5f + 0.5f * l);
    t->TakeDamage(d, s, crit);
    Mark(t, "battle/slash.svg", 0.5f);
}

void SkillBehaviour::ShieldUse(UnitObject* t, UnitObject*, int l) {
    if (!t) return;
    t->curArmor += l + 2;
    if (t->maxArmor < t->curArmor) t->maxArmor = t->curArmor;
    Mark(t, "emoji:🛡️", 0.6f);
}

void SkillBehaviour::FireProjectUse(UnitObject* t, UnitObject* s, int l) {
    if (!t) return;
    bool c1 = false, c2 = false;
    Weapon::Damage first = s->GetDamage(t->position, c1);
    Weapon::Damage second = s->GetDamage(t->position, c2);
    Weapon::Damage d{second.slash, second.piersing, second.smash,
                     (0.3f + 0.1f * l) * std::trunc(first.GetSum())};
    LaunchProjectile(s, t, "emoji:🔥", 13, Arrival::FireDamage, d, false, 0);
}

void SkillBehaviour::DoubleShotUse(UnitObject* t, UnitObject* s, int l) {
    if (!t) return;
    bool crit = false;
    Weapon::Damage d = Scaled(s->GetDamage(t->position, crit), 0.5f + 0.1f * l);
    auto* core = CoreBattleManager::Instance();
    if (!core) return;
    int sent = 0;
    for (UnitObject* u : core->UnitsOnGrid()) {
        if (sent == 2) break;
        if (u->isAlly) continue;
        LaunchProjectile(s, u, BattleAnims::ProjectileSprite(*s->weapon), 10, Arrival::Damage, d, crit, 0);
        ++sent;
    }
}

void SkillBehaviour::HealUse(UnitObject* t, UnitObject*, int l) {
    if (!t) return;
    t->curHp = std::min(t->curHp + 4 * (l + 1), t->maxHp);
    Mark(t, "emoji:💚", 0.5f);
}

void SkillBehaviour::FireBallUse(UnitObject* t, UnitObject* s, int l) {
    if (!t) return;
    LaunchProjectile(s, t, "emoji:☄️", 8, Arrival::SkillDamage, {0, 0, 0, 10.0f + 4.0f * l}, false, 0);
}

void SkillBehaviour::StunUse(UnitObject* t, UnitObject*, int l) {
    if (!t) return;
    t->TakeStun(1 + 0.5f * l);
    Mark(t, "emoji:💫", 0.6f);
}

void SkillBehaviour::AgroUse(UnitObject* t, UnitObject* s, int l) {
    if (!t) return;
    t->priority += 1;
    t->defence = 0.5f + 0.1f * l;
    Mark(t, "emoji:😤", 0.6f);
    StartRoutine(AgroEnd(s, 2.5f + 0.5f * l));
}

void SkillBehaviour::SplitArrowUse(UnitObject* t, UnitObject* s, int l) {
    if (!t) return;
    Point at = t->position;
    for (UnitObject* e : EnemiesInList()) {
        bool crit = false;
        Weapon::Damage d = Scaled(s->GetDamage(at, crit), 0.2f + 0.1f * l);
        LaunchProjectile(s, e, BattleAnims::ProjectileSprite(*s->weapon), 10, Arrival::Damage, d, crit, 0);
    }
}

void SkillBehaviour::HeavyShootUse(UnitObject* t, UnitObject* s, int l) {
    if (!t) return;
    bool crit = false;
    Weapon::Damage d = Scaled(s->GetDamage(t->position, crit), 0.5f);
    LaunchProjectile(s, t, "battle/bolt.svg", 13, Arrival::StunThenDamage, d, crit, 0.3f + 0.1f * l);
}

void SkillBehaviour::IceBoltUse(UnitObject* t, UnitObject* s, int l) {
    if (!t) return;
    LaunchProjectile(s, t, "emoji:❄️", 10, Arrival::FrostBolt, {0, 0, 0, 6.0f + 2.0f * l}, false, 0.5f + 0.25f * l);
}

void SkillBehaviour::BlessUse(UnitObject*, UnitObject*, int l) {
    for (UnitObject* a : AlliesOnGrid()) {
        a->inBless = true;
        Mark(a, "emoji:🌟", 0.6f);
        StartRoutine(BlessEnd(a, 1.5f + 0.5f * l));
    }
}

void SkillBehaviour::SplashUse(UnitObject*, UnitObject* s, int) {
    auto* core = CoreBattleManager::Instance();
    if (!core) return;
    if (auto* fx = BattleEffects::Instance()) fx->Spawn("emoji:🌀", s->worldPos, 1.6f, 0.8f, "splash");
    const ValueGrid& g = core->TargetDistances(s->position);
    UnitRef self(s);
    for (UnitObject* u : core->UnitsOnGrid()) {
        if (!self.get()) return;
        if (!u->isAlly && g[u->position] <= 1.5f) UnitsActions::Attack(u, false, s);
    }
}

void SkillBehaviour::InvulnerabilityUse(UnitObject* t, UnitObject* s, int l) {
    if (!t) return;
    t->haveInvulnerability = true;
    Mark(t, "emoji:🔆", 0.6f);
    StartRoutine(InvulnerabilityEnd(s, static_cast<float>(l + 2)));
}

void SkillBehaviour::ToxicArrowUse(UnitObject* t, UnitObject* s, int l) {
    if (!t) return;
    LaunchProjectile(s, t, "emoji:☣️", 13, Arrival::Toxic, {}, false, 1 + 0.5f * l);
}

void SkillBehaviour::SlowArrowUse(UnitObject*, UnitObject* s, int l) {
    for (UnitObject* e : EnemiesInList())
        LaunchProjectile(s, e, "battle/arrow.svg", 13, Arrival::Root, {}, false, 0.6f + 0.1f * l);
}

void SkillBehaviour::EnergyBoostUse(UnitObject*, UnitObject*, int l) {
    for (UnitObject* a : AlliesOnGrid()) {
        a->curHp = std::min(a->curHp + 8 + 4 * l, a->maxHp);
        Mark(a, "emoji:💚", 0.5f);
    }
}

void SkillBehaviour::MindControlUse(UnitObject* t, UnitObject*, int l) {
    auto* core = CoreBattleManager::Instance();
    if (!t || !core || core->GetEnemyCount() < 2) return;
    t->isAlly = !t->isAlly;
    Mark(t, "emoji:🌀", 0.6f);
    StartRoutine(MindControlEnd(t, 1.5f + 0.5f * l));
}

// ---------------------------------------------------------------- projectiles and timed ends

void SkillBehaviour::LaunchProjectile(UnitObject* caster, UnitObject* target, const std::string& sprite, float speed,
                                      Arrival kind, Weapon::Damage damage, bool crit, float value) {
    StartRoutine(Projectile(caster, target, sprite, speed, kind, damage, crit, value));
}

engine::Routine SkillBehaviour::Projectile(UnitRef caster, UnitRef target, std::string sprite, float speed,
                                           Arrival kind, Weapon::Damage damage, bool crit, float value) {
    UnitObject* c = caster.get();
    UnitObject* t = target.get();
    auto* fx = BattleEffects::Instance();
    if (!c || !t || !fx) co_return;
    engine::Vec2 p = c->worldPos, goal = t->worldPos;
    uint64_t id = fx->Spawn(sprite, p, 0.45f, -1, "skillProjectile");
    fx->TurnToward(id, p, goal);
    while (std::fabs(p.x - goal.x) > 0.2f || std::fabs(p.y - goal.y) > 0.2f) {
        co_await engine::WaitForFixedUpdate();
        float dx = goal.x - p.x, dy = goal.y - p.y, len = std::sqrt(dx * dx + dy * dy);
        float step = speed * kFixed;
        if (len > 1e-6f) p = {p.x + dx / len * step, p.y + dy / len * step};
        fx = BattleEffects::Instance();
        if (!fx || !fx->Exists(id)) co_return;  // cleared away with its wave
        fx->SetWorldPos(id, p);
    }
    t = target.get();
    c = caster.get();
    if (t) switch (kind) {
            case Arrival::Damage:
                if (c) t->TakeDamage(damage, c, crit);
                break;
            case Arrival::SkillDamage: t->TakeDamage(damage, c, crit); break;
            case Arrival::FireDamage: t->TakeDamage(damage, c, false); break;
            case Arrival::StunThenDamage:
                t->TakeStun(value);
                t->TakeDamage(damage, c, crit);
                break;
            case Arrival::FrostBolt:
                t->TakeStun(value);
                t->TakeDamage(damage, c, false);
                break;
            case Arrival::Toxic:
                t->haveToxic = true;
                StartRoutine(ToxicEnd(t, value));
                break;
            case Arrival::Root: t->TakeStun(value); break;
        }
    co_await ProjectileDestroyer::DestroyObject(id, 0.5f);
}

engine::Routine SkillBehaviour::AgroEnd(UnitRef caster, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (UnitObject* u = caster.get()) {
        u->priority -= 1;
        u->defence = 0;
    }
}

engine::Routine SkillBehaviour::BlessEnd(UnitRef unit, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (UnitObject* u = unit.get()) u->inBless = false;
}

engine::Routine SkillBehaviour::InvulnerabilityEnd(UnitRef caster, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (UnitObject* u = caster.get()) u->haveInvulnerability = false;
}

engine::Routine SkillBehaviour::ToxicEnd(UnitRef unit, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (UnitObject* u = unit.get()) u->haveToxic = false;
}

engine::Routine SkillBehaviour::MindControlEnd(UnitRef unit, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (UnitObject* u = unit.get()) u->isAlly = !u->isAlly;
}

engine::Routine SkillBehaviour::HealthRegen(UnitRef unit, float delay, int power) {
    while (true) {
        UnitObject* u = unit.get();
        if (!u) co_return;
        if (u->curHp < u->maxHp) u->curHp = std::min(u->curHp + power, u->maxHp);
        co_await engine::WaitForSecondsRealtime(delay);
    }
}

void SkillBehaviour::StartHealthRegen(UnitObject& unit, float delay, int power) {
    StartRoutine(HealthRegen(&unit, delay, power));
}

// ---------------------------------------------------------------- passives

void SkillBehaviour::PassiveSkillCalc(UnitObject& unit, const Skill& skill) {
    float l = static_cast<float>(skill.lvl - 1);
    switch (skill.id) {
        case 101: unit.moveSpeed /= 1.2f + 0.2f * l; break;
        case 102: unit.critChance = 0.1f + 0.05f * l; break;
        case 103: unit.manaRegenSpeed /= 1.1f + 0.1f * l; break;
        case 104: unit.attackSpeed /= 1.15f + 0.05f * l; break;
        case 105: unit.accuracy = 0.05f + 0.02f * l; break;
        case 106:
            unit.haveEnergyShiled = true;
            unit.energyShiledCur = unit.energyShiledMax = 5 - skill.lvl;
            break;
        case 107: StartHealthRegen(unit, 3, 3 * skill.lvl); break;
        case 108: unit.acrobatic = 0.15f + 0.5f * l; break;
        case 109: ressurectionList.emplace_back(0.3f + 0.2f * l, true, 0.5f, &unit); break;
        default: break;
    }
}

void SkillBehaviour::CheckRessurection(UnitObject& unit) {
    std::vector<size_t> used;
    for (size_t i = 0; i < ressurectionList.size(); ++i) {
        Ressurection& r = ressurectionList[i];
        if (r.IsAlly() != unit.isAlly) continue;
        if (r.HasRessurector()) {
            UnitObject* granter = r.Ressurector();
            if (!granter || granter == &unit || granter->isDestroyed) return;  // nothing is used
        }
        unit.curHp = std::min(static_cast<int>(r.ResHealth() * static_cast<float>(unit.maxHp)), unit.maxHp);
        if (r.HasRessurector()) {
            UnitObject* granter = r.Ressurector();
            granter->TakeDamage({0, 0, 0, static_cast<float>(unit.curHp / 2)}, granter, false);
            if (auto* fx = BattleEffects::Instance()) fx->Spawn("emoji:👼", unit.worldPos, 0.8f, 1.2f, "ressurect");
            used.push_back(i);
        }
    }
    for (auto it = used.rbegin(); it != used.rend(); ++it)
        ressurectionList.erase(ressurectionList.begin() + static_cast<std::ptrdiff_t>(*it));
}

nlohmann::ordered_json SkillBehaviour::Dump() const {
    nlohmann::ordered_json j;
    j["ressurectionList"] = ressurectionList.size();
    return j;
}
