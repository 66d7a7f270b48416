/*
 * Keeps the battle's pictures and floating numbers in one map of pieces keyed by id. Callers spawn
 * a piece, keep its id and steer it through the setters; an unknown id is ignored, so a routine
 * can outlive its piece. Update ages the pieces and removes those whose lifetime has run out,
 * while ClearEngineOwned removes only the marked ones. ProjectileDestroyer fades a piece tick by
 * tick and then removes it.
 */
#include "battle/battle_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

BattleEffects* BattleEffects::Instance() { return engine::Instance<BattleEffects>(); }

uint64_t BattleEffects::Spawn(const std::string& sprite, engine::Vec2 world, float size, float lifetime,
                              const std::string& name) {
    // Undrawn pieces are kept too: the routines that move them decide when damage lands.
    uint64_t id = next_++;
    Piece fx;
    fx.sprite = sprite;
    fx.name = name;
    fx.world = world;
    fx.life = lifetime;
    fx.size = size;
    fx_[id] = fx;
    return id;
}

uint64_t BattleEffects::SpawnNumber(const std::string& text, engine::Vec2 world, NumberKind kind) {
    // Unlike the pieces from Spawn, a number decides nothing in the fight, so without drawing none
    // is made and 0 comes back.
    if (!Drawing()) return 0;
    uint64_t id = next_++;
    Piece fx;
    fx.sprite = text;
    fx.name = "damage";
    fx.world = world;
    fx.life = 0.9f;
    fx.text = true;
    fx.kind = kind;
    fx_[id] = fx;
    return id;
}

engine::Vec2 BattleEffects::WorldPos(uint64_t id) const {
    auto it = fx_.find(id);
    return it == fx_.end() ? engine::Vec2{} : it->second.world;
}

void BattleEffects::SetWorldPos(uint64_t id, engine::Vec2 world) {
    auto it = fx_.find(id);
    if (it == fx_.end()) return;
    it->second.world = world;
}

void BattleEffects::SetRotation(uint64_t id, float degrees) {
    auto it = fx_.find(id);
    if (it == fx_.end()) return;
    it->second.rotation = degrees;
}

// Degrees with y flipped, for a screen where y points down: a target up and to the right, (1, 1)
// away, gives -45. Equal points give 0.
float BattleEffects::Heading(engine::Vec2 from, engine::Vec2 to) {
    float dx = to.x - from.x, dy = to.y - from.y;
    if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) return 0;
    return std::atan2(-dy, dx) * 180.0f / 3.14159265f;
}

// Tells at what angle a picture points when unrotated, on Heading's scale. A false result means it
// has no direction, and TurnToward then leaves its rotation alone.
bool BattleEffects::RestHeading(const std::string& sprite, float& degrees) {
    // Arrows, bolts, blades and most item pictures are drawn pointing up and to the right.
    if (sprite == "battle/bullet.svg" || sprite == "battle/plasma.svg") return false;
    if (sprite.rfind("emoji:", 0) == 0) {
        static const std::pair<const char*, float> kPointing[] = {
            {"emoji:🗡️", 135}, {"emoji:🗡", 135}, {"emoji:⚔️", -90}, {"emoji:🔱", -90}, {"emoji:🏹", -45},
            {"emoji:☄️", 135}, {"emoji:🪓", -45}, {"emoji:🔪", 135}, {"emoji:⛏️", -45}};
        for (const auto& [glyph, rest] : kPointing)
            if (sprite == glyph) {
                degrees = rest;
                return true;
            }
        return false;  // flames, frost, potions: the same from every side
    }
    degrees = -45;
    return true;
}

void BattleEffects::TurnToward(uint64_t id, engine::Vec2 from, engine::Vec2 to) {
    auto it = fx_.find(id);
    float rest = 0;
    if (it == fx_.end() || !RestHeading(it->second.sprite, rest)) return;
    // A mirrored picture points the mirrored way at rest.
    if (it->second.mirrored) rest = 180 - rest;
    // The remainder brings the turn into -180 to 180: heading -90 with a rest of 135 gives -225,
    // which becomes 135.
    float turn = std::remainder(Heading(from, to) - rest, 360.0f);
    it->second.rotation = turn;
}

void BattleEffects::SetOpacity(uint64_t id, float opacity) {
    auto it = fx_.find(id);
    if (it == fx_.end()) return;
    it->second.opacity = std::clamp(opacity, 0.0f, 1.0f);
}

float BattleEffects::Opacity(uint64_t id) const {
    auto it = fx_.find(id);
    return it == fx_.end() ? 0 : it->second.opacity;
}

void BattleEffects::SetMirrored(uint64_t id, bool mirrored) {
    auto it = fx_.find(id);
    if (it != fx_.end()) it->second.mirrored = mirrored;
}

void BattleEffects::Remove(uint64_t id) {
    auto it = fx_.find(id);
    if (it != fx_.end()) fx_.erase(it);
}

void BattleEffects::Clear() {
    fx_.clear();
}

void BattleEffects::MarkEngineOwned(uint64_t id) {
    auto it = fx_.find(id);
    if (it != fx_.end()) it->second.engineOwned = true;
}

void BattleEffects::ClearEngineOwned() {
    // Ids are gathered first, since erasing inside the range loop would invalidate its iterator.
    std::vector<uint64_t> owned;
    for (auto& [id, fx] : fx_)
        if (fx.engineOwned) owned.push_back(id);
    for (uint64_t id : owned) Remove(id);
}

void BattleEffects::Update() {
    float dt = static_cast<float>(engine::E().Time().unscaledDeltaTime);
    std::vector<uint64_t> done;
    for (auto& [id, fx] : fx_) {
        fx.age += dt;
        // A negative lifetime does not run out; such a piece stays until it is removed by id or by
        // a clear.
        if (fx.life >= 0 && fx.age >= fx.life) done.push_back(id);
    }
    for (uint64_t id : done) Remove(id);
}

nlohmann::ordered_json BattleEffects::Dump() const {
    nlohmann::ordered_json j;
    j["count"] = fx_.size();
    return j;
}

engine::Routine ProjectileDestroyer::DestroyObject(uint64_t effectId, float time) {
    // The step is per tick, not per second: with time 0.5 each tick takes 0.2, so a fully opaque
    // piece is invisible after about five ticks. It is removed only once time has passed; a time
    // of 0 or less removes it at once.
    float step = time > 0 ? 0.1f / time : 1.0f;
    float left = time;
    while (left > 0) {
        co_await engine::WaitForFixedUpdate();
        auto* fx = BattleEffects::Instance();
        if (!fx || !fx->Exists(effectId)) co_return;
        fx->SetOpacity(effectId, fx->Opacity(effectId) - step);
        left -= static_cast<float>(engine::TimeState::kFixedDeltaTime);
    }
    if (auto* fx = BattleEffects::Instance()) fx->Remove(effectId);
}
