#pragma once
#include <vector>

#include "characters/skill.h"
#include "battle/unit_object.h"
#include "platform/behaviour.h"

// Performs the characters' skills in battle: active effects by id with their projectiles
// and timed ends, passive values at set-up, and the resurrection of FullReadiness.
class SkillBehaviour : public engine::Behaviour {
public:
    class Ressurection {
    public:
        Ressurection(float resHealth, bool isAlly) : resHealth_(resHealth), isAlly_(isAlly) {}
        Ressurection(float resHealth, bool isAlly, float healthSacrifice, UnitObject* ressurector)
            : resHealth_(resHealth),
              isAlly_(isAlly),
              hasRessurector_(true),
              healthSacrifice_(healthSacrifice),
              ressurector_(ressurector) {}
        float ResHealth() const { return resHealth_; }
        bool IsAlly() const { return isAlly_; }
        float HealthSacrifice() const { return healthSacrifice_; }
        UnitObject* Ressurector() const { return ressurector_.get(); }
        const UnitRef& RessurectorRef() const { return ressurector_; }
        bool HasRessurector() const { return hasRessurector_; }
        void SetHasRessurector(bool v) { hasRessurector_ = v; }

    private:
        float resHealth_ = 0;
        bool isAlly_ = true;
        bool hasRessurector_ = false;
        float healthSacrifice_ = 0.5f;
        UnitRef ressurector_;
    };

    static SkillBehaviour* Instance();

    std::vector<Ressurection> ressurectionList;

    // Effect of an active skill from self on target (level taken from the skill).
    void UseSkill(UnitObject* target, UnitObject* self, const Skill& skill);
    void PassiveSkillCalc(UnitObject& unit, const Skill& skill);
    void CheckRessurection(UnitObject& unit);
    void StartHealthRegen(UnitObject& unit, float delay, int power);
    nlohmann::ordered_json Dump() const override;

private:
    // Effects by id, each taking the level minus one.
    void CleaveUse(UnitObject* t, UnitObject* s, int l);
    void ShieldUse(UnitObject* t, UnitObject* s, int l);
    void FireProjectUse(UnitObject* t, UnitObject* s, int l);
    void DoubleShotUse(UnitObject* t, UnitObject* s, int l);
    void HealUse(UnitObject* t, UnitObject* s, int l);
    void FireBallUse(UnitObject* t, UnitObject* s, int l);
    void StunUse(UnitObject* t, UnitObject* s, int l);
    void AgroUse(UnitObject* t, UnitObject* s, int l);
    void SplitArrowUse(UnitObject* t, UnitObject* s, int l);
    void HeavyShootUse(UnitObject* t, UnitObject* s, int l);
    void IceBoltUse(UnitObject* t, UnitObject* s, int l);
    void BlessUse(UnitObject* t, UnitObject* s, int l);
    void SplashUse(UnitObject* t, UnitObject* s, int l);
    void InvulnerabilityUse(UnitObject* t, UnitObject* s, int l);
    void ToxicArrowUse(UnitObject* t, UnitObject* s, int l);
    void SlowArrowUse(UnitObject* t, UnitObject* s, int l);
    void EnergyBoostUse(UnitObject* t, UnitObject* s, int l);
    void MindControlUse(UnitObject* t, UnitObject* s, int l);

    // Damage: an ordinary ranged shot, which lands only while its shooter stands;
    // SkillDamage: a skill's own projectile, which needs only its target.
    enum class Arrival { Damage, SkillDamage, FireDamage, StunThenDamage, FrostBolt, Toxic, Root };
    // A projectile from caster to target; on arrival the effect applies if the target (and,
    // for an ordinary shot, the caster) still exist.
    engine::Routine Projectile(UnitRef caster, UnitRef target, std::string sprite, float speed, Arrival kind,
                               Weapon::Damage damage, bool crit, float value);
    engine::Routine AgroEnd(UnitRef caster, float seconds);
    engine::Routine BlessEnd(UnitRef unit, float seconds);
    engine::Routine InvulnerabilityEnd(UnitRef caster, float seconds);
    engine::Routine ToxicEnd(UnitRef unit, float seconds);
    engine::Routine MindControlEnd(UnitRef unit, float seconds);
    engine::Routine HealthRegen(UnitRef unit, float delay, int power);
    void Mark(UnitObject* unit, const std::string& sprite, float seconds);
    void LaunchProjectile(UnitObject* caster, UnitObject* target, const std::string& sprite, float speed,
                          Arrival kind, Weapon::Damage damage, bool crit, float value);
};
