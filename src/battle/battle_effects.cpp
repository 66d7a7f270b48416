#include "battle/battle_effects.h"

#include <algorithm>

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
    (degrees < 0 ? it->second.flipY : it->second.rotated) = degrees != 0;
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
