#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/behaviour.h"
#include "platform/basics.h"  // Vec2

// The short-lived pieces of a battle: projectiles, swings, hit and heal marks, damage
// numbers, death puffs. Each is known by an id, so a routine whose piece was cleared
// away with its wave finds nothing instead of a dangling picture. Only the timing and the
// place live here; the battle view draws the pieces.
class BattleEffects : public engine::Behaviour {
public:
    static BattleEffects* Instance();

    // What a floating number tells; the view picks its colour and size.
    enum class NumberKind { Damage, Pure, Crit, Heal };

    struct Piece {
        std::string sprite;  // a picture, or the number's text
        std::string name;    // the drawn widget's name stem ("hit", "death", "damage"...)
        engine::Vec2 world;
        float life = -1;
        float age = 0;
        float opacity = 1;
        float size = 0;  // in cells
        bool text = false;
        NumberKind kind = NumberKind::Damage;
        bool engineOwned = false;
        float rotation = 0;     // degrees clockwise on the screen
        bool mirrored = false;  // drawn mirrored left to right (swings of axes and maces)
    };

    // The direction from one world point to another as the screen shows it: degrees
    // clockwise from pointing right (the grid's row 0 is drawn at the bottom).
    static float Heading(engine::Vec2 from, engine::Vec2 to);
    // The direction a picture points at rest, or false for one without a direction (a round
    // bullet, a flame), which is never turned.
    static bool RestHeading(const std::string& sprite, float& degrees);

    // A picture at a world position; lifetime < 0 keeps it until removed.
    uint64_t Spawn(const std::string& sprite, engine::Vec2 world, float size, float lifetime,
                   const std::string& name = "fx");
    // A floating number that rises and fades (none while the effects are off).
    uint64_t SpawnNumber(const std::string& text, engine::Vec2 world, NumberKind kind);
    bool Exists(uint64_t id) const { return fx_.count(id) > 0; }
    engine::Vec2 WorldPos(uint64_t id) const;
    void SetWorldPos(uint64_t id, engine::Vec2 world);
    void SetRotation(uint64_t id, float degrees);
    // Turns a piece with a direction to point from `from` to `to` (mirrored ones included).
    void TurnToward(uint64_t id, engine::Vec2 from, engine::Vec2 to);
    void SetOpacity(uint64_t id, float opacity);
    float Opacity(uint64_t id) const;
    void SetMirrored(uint64_t id, bool mirrored);
    void Remove(uint64_t id);
    void Clear();
    // Pictures of the engine's attack animations, which end with the wave.
    void MarkEngineOwned(uint64_t id);
    void ClearEngineOwned();
    size_t Count() const { return fx_.size(); }
    const std::map<uint64_t, Piece>& Pieces() const { return fx_; }

    // Off: nothing is drawn and no damage number is made, but every piece keeps its id and
    // its timing, so the battle runs exactly as with the pictures shown.
    bool effectsOn = true;
    bool Drawing() const { return effectsOn; }

    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    std::map<uint64_t, Piece> fx_;
    uint64_t next_ = 1;
};

// Fades a projectile's picture and then removes it.
class ProjectileDestroyer {
public:
    static engine::Routine DestroyObject(uint64_t effectId, float time);
};
