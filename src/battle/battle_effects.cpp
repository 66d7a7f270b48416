#include "battle/battle_effects.h"

#include <algorithm>

#include "battle/core_battle_manager.h"
#include "platform/engine.h"

BattleEffects* BattleEffects::Instance() { return engine::Instance<BattleEffects>(); }

uint64_t BattleEffects::Spawn(const std::string& sprite, engine::Vec2 world, float size, float lifetime,
                              const std::string& name) {
    uint64_t id = next_++;
    Fx fx;
    // Undrawn pieces are kept too: the routines that move them decide when damage lands.
    if (Drawing()) {
        auto* img = root->Add<engine::Image>(name + std::to_string(id), sprite);
        img->anchor = {0, 0};
        img->pivot = {0.5f, 0.5f};
        fx.widget = img;
    }
    fx.world = world;
    fx.life = lifetime;
    fx.size = size;
    Place(fx);
    fx_[id] = fx;
    return id;
}

uint64_t BattleEffects::SpawnText(const std::string& text, engine::Vec2 world, engine::Color color, float fontSize) {
    if (!Drawing()) return 0;
    uint64_t id = next_++;
    auto* t = root->Add<engine::Text>("damage" + std::to_string(id), text);
    t->anchor = {0, 0};
    t->pivot = {0.5f, 0.5f};
    t->size = {140, 60};
    t->fontSize = fontSize;
    t->bold = true;
    t->color = color;
    t->wrap = false;
    Fx fx;
    fx.widget = t;
    fx.world = world;
    fx.life = 0.9f;
    fx.text = true;
    Place(fx);
    fx_[id] = fx;
    return id;
}

void BattleEffects::Place(Fx& fx) {
    auto* core = CoreBattleManager::Instance();
    if (!core || !fx.widget) return;
    engine::Vec2 c = core->WorldToCanvas(fx.world);
    if (fx.text) c.y -= fx.age * 70;  // numbers rise as they fade
    fx.widget->pos = c;
    if (!fx.text) {
        float px = fx.size * core->CellPx();
        fx.widget->size = {px, px};
    }
}

engine::Vec2 BattleEffects::WorldPos(uint64_t id) const {
    auto it = fx_.find(id);
    return it == fx_.end() ? engine::Vec2{} : it->second.world;
}

void BattleEffects::SetWorldPos(uint64_t id, engine::Vec2 world) {
    auto it = fx_.find(id);
    if (it == fx_.end()) return;
    it->second.world = world;
    Place(it->second);
}

void BattleEffects::SetRotation(uint64_t id, float degrees) {
    auto it = fx_.find(id);
    if (it != fx_.end() && it->second.widget) it->second.widget->animator.SetBool(degrees < 0 ? "FlipY" : "Rotated", degrees != 0);
}

void BattleEffects::SetOpacity(uint64_t id, float opacity) {
    auto it = fx_.find(id);
    if (it == fx_.end()) return;
    it->second.opacity = std::clamp(opacity, 0.0f, 1.0f);
    if (it->second.widget) it->second.widget->opacity = it->second.opacity;
}

float BattleEffects::Opacity(uint64_t id) const {
    auto it = fx_.find(id);
    return it == fx_.end() ? 0 : it->second.opacity;
}

void BattleEffects::SetMirrored(uint64_t id, bool mirrored) {
    auto it = fx_.find(id);
    if (it != fx_.end() && it->second.widget) it->second.widget->animator.SetBool("Mirror", mirrored);
}

void BattleEffects::Remove(uint64_t id) {
    auto it = fx_.find(id);
    if (it == fx_.end()) return;
    if (root && it->second.widget) root->RemoveChild(it->second.widget);
    fx_.erase(it);
}

void BattleEffects::Clear() {
    if (root)
        for (auto& [id, fx] : fx_)
            if (fx.widget) root->RemoveChild(fx.widget);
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
        if (fx.text && fx.widget) fx.widget->opacity = std::clamp(1.0f - (fx.age - 0.45f) / 0.45f, 0.0f, 1.0f);
        Place(fx);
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
