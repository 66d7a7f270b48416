#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/behaviour.h"
#include "platform/widgets.h"

class CoreBattleManager;

// The short-lived pictures of a battle: projectiles, swings, hit and heal marks, damage
// numbers, death puffs. Each is known by an id, so a routine whose piece was cleared
// away with its wave finds nothing instead of a dangling picture.
class BattleEffects : public engine::Behaviour {
public:
    static BattleEffects* Instance();

    // A picture at a world position; lifetime < 0 keeps it until removed.
    uint64_t Spawn(const std::string& sprite, engine::Vec2 world, float size, float lifetime,
                   const std::string& name = "fx");
    // A floating number that rises and fades.
    uint64_t SpawnText(const std::string& text, engine::Vec2 world, engine::Color color, float fontSize);
    bool Exists(uint64_t id) const { return fx_.count(id) > 0; }
    engine::Vec2 WorldPos(uint64_t id) const;
    void SetWorldPos(uint64_t id, engine::Vec2 world);
    void SetRotation(uint64_t id, float degrees);
    void SetOpacity(uint64_t id, float opacity);
    float Opacity(uint64_t id) const;
    void SetMirrored(uint64_t id, bool mirrored);
    void Remove(uint64_t id);
    void Clear();
    // Pictures of the engine's attack animations, which end with the wave.
    void MarkEngineOwned(uint64_t id);
    void ClearEngineOwned();
    size_t Count() const { return fx_.size(); }

    engine::Widget* root = nullptr;
    // Off: nothing is drawn and no damage number is made, but every piece keeps its id and
    // its timing, so the battle runs exactly as with the pictures shown.
    bool effectsOn = true;
    bool Drawing() const { return effectsOn && root; }

    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    struct Fx {
        engine::Widget* widget = nullptr;
        engine::Vec2 world;
        float life = -1;
        float age = 0;
        float opacity = 1;
        bool text = false;
        bool engineOwned = false;
        float size = 0;
    };
    void Place(Fx& fx);
    std::map<uint64_t, Fx> fx_;
    uint64_t next_ = 1;
};

// Fades a projectile's picture and then removes it.
class ProjectileDestroyer {
public:
    static engine::Routine DestroyObject(uint64_t effectId, float time);
};
