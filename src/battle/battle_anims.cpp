/*
 * Plays attacks, steps and heals as coroutines, with BattleEffects pieces as their pictures. A
 * routine that takes a damage value spawns a picture, moves it or waits, and calls TakeDamage
 * itself, so the animation decides when the blow lands. Pieces are spawned with no lifetime and
 * marked as engine-owned: the routine removes its own, and ClearEngineOwned can sweep up those of
 * a routine that was stopped. Units are held as UnitRef and looked up again after a wait, because
 * a unit may vanish in between.
 */
#include "battle/battle_anims.h"

#include <cmath>

#include "battle/battle_effects.h"
#include "battle/core_battle_manager.h"
#include "battle/unit_object.h"
#include "platform/engine.h"

namespace {

constexpr float kFixed = static_cast<float>(engine::TimeState::kFixedDeltaTime);

// Moves exactly dist with no stop at the goal, so a step can pass it; callers end their loops with
// Within, whose margin has to be wide enough for the step. Points closer than 1e-6 return from
// unchanged, which avoids dividing by zero.
engine::Vec2 Toward(engine::Vec2 from, engine::Vec2 to, float dist) {
    float dx = to.x - from.x, dy = to.y - from.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-6f) return from;
    return {from.x + dx / len * dist, from.y + dy / len * dist};
}

// Tests each axis on its own, so the zone is a square: with d 0.3 an offset of (0.29, 0.29)
// counts, though it is 0.41 away.
bool Within(engine::Vec2 a, engine::Vec2 b, float d) { return std::fabs(a.x - b.x) <= d && std::fabs(a.y - b.y) <= d; }

BattleEffects* Fx() { return BattleEffects::Instance(); }

}  // namespace

std::string BattleAnims::ProjectileSprite(const Weapon& weapon) {
    switch (weapon.waponType) {
        case Weapon::BOW: return "battle/arrow.svg";
        case Weapon::CROSSBOW: return "battle/bolt.svg";
        case Weapon::EYE: return "battle/plasma.svg";
        default: return "battle/bullet.svg";
    }
}

engine::Routine BattleAnims::AttckUnitAnim(UnitRef target) {
    UnitObject* t = target.get();
    if (!t || !Fx()) co_return;
    std::string hit = "emoji:💥";
    uint64_t id = Fx()->Spawn(hit, t->worldPos, 0.55f, -1, "hit");
    Fx()->MarkEngineOwned(id);
    co_await engine::WaitForSecondsRealtime(0.5);
    if (Fx()) Fx()->Remove(id);
}

engine::Routine BattleAnims::MeleeAttckUnitAnim(UnitRef attacker, UnitRef target, Weapon::Damage damage, bool crit) {
    UnitObject* a = attacker.get();
    UnitObject* t = target.get();
    if (!a || !t || !Fx()) co_return;
    // Both ends are fixed at the start: the thrust goes to where the target stood, and the damage
    // reaches it even if it has moved since.
    engine::Vec2 start = a->worldPos, goal = t->worldPos;
    uint64_t id = Fx()->Spawn(a->weapon->sprite.empty() ? "emoji:🔱" : a->weapon->sprite, start, 0.5f, -1, "thrust");
    Fx()->MarkEngineOwned(id);
    Fx()->TurnToward(id, start, goal);
    engine::Vec2 p = start;
    // A target 2 units away along one axis is reached after about 1.7 units, or 0.34 s. One
    // already within 0.3 is hit without a wait.
    while (!Within(p, goal, 0.3f)) {
        co_await engine::WaitForFixedUpdate();
        p = Toward(p, goal, 5 * kFixed);
        if (!Fx()) co_return;
        Fx()->SetWorldPos(id, p);
    }
    // If the target is gone the blow is dropped, but the weapon still returns and fades.
    if (UnitObject* tt = target.get()) tt->TakeDamage(damage, attacker.get(), crit);
    while (!Within(p, start, 0.2f)) {
        co_await engine::WaitForFixedUpdate();
        p = Toward(p, start, 3 * kFixed);
        if (!Fx()) co_return;
        Fx()->SetWorldPos(id, p);
    }
    for (float left = 0.3f; left > 0; left -= kFixed) {
        co_await engine::WaitForFixedUpdate();
        if (!Fx()) co_return;
        Fx()->SetOpacity(id, left / 0.3f);
    }
    if (Fx()) Fx()->Remove(id);
}

engine::Routine BattleAnims::SwordAttckUnitAnim(UnitRef attacker, UnitRef target, Weapon::Damage damage, bool crit,
                                                bool mirrored) {
    UnitObject* a = attacker.get();
    UnitObject* t = target.get();
    if (!a || !t || !Fx()) co_return;
    engine::Vec2 at = Toward(a->worldPos, t->worldPos, 0.3f);
    uint64_t id = Fx()->Spawn(a->weapon->sprite.empty() ? "emoji:⚔️" : a->weapon->sprite, at, 0.6f, -1, "swing");
    Fx()->MarkEngineOwned(id);
    // Must come before TurnToward, which reads the mirrored flag to choose the resting angle.
    Fx()->SetMirrored(id, mirrored);
    Fx()->TurnToward(id, a->worldPos, t->worldPos);
    co_await engine::WaitForSecondsRealtime(0.1);
    // The damage lands even if the effects are gone by now; only the fade below needs them.
    if (UnitObject* tt = target.get()) tt->TakeDamage(damage, attacker.get(), crit);
    for (float left = 0.2f; left > 0; left -= kFixed) {
        co_await engine::WaitForFixedUpdate();
        if (!Fx()) co_return;
        Fx()->SetOpacity(id, left / 0.2f);
    }
    if (Fx()) Fx()->Remove(id);
}

engine::Routine BattleAnims::SlashAttckUnitAnim(UnitRef attacker, UnitRef target, Weapon::Damage damage, bool crit) {
    UnitObject* a = attacker.get();
    UnitObject* t = target.get();
    if (!a || !t || !Fx()) co_return;
    uint64_t id = Fx()->Spawn("battle/slash.svg", Toward(a->worldPos, t->worldPos, 0.3f), 0.6f, -1, "slash");
    Fx()->MarkEngineOwned(id);
    Fx()->TurnToward(id, a->worldPos, t->worldPos);
    co_await engine::WaitForSecondsRealtime(0.1);
    if (UnitObject* tt = target.get()) tt->TakeDamage(damage, attacker.get(), crit);
    if (Fx()) Fx()->Remove(id);
}

engine::Routine BattleAnims::MechAttckUnitAnim(UnitRef attacker, UnitRef target, Weapon::Damage damage, bool crit) {
    UnitObject* a = attacker.get();
    UnitObject* t = target.get();
    if (!a || !t || !Fx()) co_return;
    uint64_t id = Fx()->Spawn("emoji:⚙️", Toward(a->worldPos, t->worldPos, 0.2f), 0.5f, -1, "mechHit");
    Fx()->MarkEngineOwned(id);
    co_await engine::WaitForSecondsRealtime(0.1);
    if (UnitObject* tt = target.get()) tt->TakeDamage(damage, attacker.get(), crit);
    if (Fx()) Fx()->Remove(id);
}

engine::Routine BattleAnims::RangeAttckUnitAnim(UnitRef attacker, UnitRef target, Weapon::Damage damage, bool crit) {
    UnitObject* a = attacker.get();
    UnitObject* t = target.get();
    if (!a || !t || !Fx()) co_return;
    engine::Vec2 p = a->worldPos, goal = t->worldPos;
    // A hitSprite is used in flight only when it starts with "battle/"; anything else falls back
    // to the projectile of the weapon's type.
    std::string sprite = !a->weapon->hitSprite.empty() && a->weapon->hitSprite.rfind("battle/", 0) == 0
                             ? a->weapon->hitSprite
                             : ProjectileSprite(*a->weapon);
    uint64_t id = Fx()->Spawn(sprite, p, 0.42f, -1, "projectile");
    Fx()->MarkEngineOwned(id);
    Fx()->TurnToward(id, p, goal);
    while (!Within(p, goal, 0.2f)) {
        co_await engine::WaitForFixedUpdate();
        p = Toward(p, goal, kProjectileSpeed * kFixed);
        // Removing the piece in flight, as ClearEngineOwned does, also cancels the damage.
        if (!Fx() || !Fx()->Exists(id)) co_return;
        Fx()->SetWorldPos(id, p);
    }
    UnitObject* tt = target.get();
    UnitObject* aa = attacker.get();
    // Unlike the close attacks, a shot needs its attacker to be there on arrival as well.
    if (tt && aa) tt->TakeDamage(damage, aa, crit);
    // Awaited, so this routine lasts until the piece has faded and been removed.
    co_await ProjectileDestroyer::DestroyObject(id, 0.5f);
}

engine::Routine BattleAnims::MoveUnitAnim(UnitRef unit, engine::Vec2 targetWorld) {
    UnitObject* u = unit.get();
    if (!u) co_return;
    engine::Vec2 from = u->worldPos;
    double start = engine::E().Time().unscaledTime;
    while (true) {
        co_await engine::NextFrame();
        u = unit.get();
        if (!u) co_return;
        float t = static_cast<float>(engine::E().Time().unscaledTime - start);
        // A smooth step from 0 to 1.5 of the elapsed time, capped at the cell.
        float k = std::clamp(t / 0.8f, 0.0f, 1.0f);
        // At 0.4 s k is 0.5, the smooth step 0.5 and s 0.75. The cap is reached near 0.49 s, and
        // the unit then stands on the cell until the routine ends at 0.8 s.
        float s = std::min(1.0f, 1.5f * k * k * (3 - 2 * k));
        u->worldPos = {from.x + (targetWorld.x - from.x) * s, from.y + (targetWorld.y - from.y) * s};
        if (t >= 0.8f) {
            u->worldPos = targetWorld;
            co_return;
        }
    }
}

engine::Routine BattleAnims::HealUnitAnim(UnitRef target) {
    UnitObject* t = target.get();
    if (!t || !Fx()) co_return;
    uint64_t id = Fx()->Spawn("emoji:💚", t->worldPos, 0.5f, -1, "heal");
    Fx()->MarkEngineOwned(id);
    co_await engine::WaitForSecondsRealtime(0.5);
    if (Fx()) Fx()->Remove(id);
}
