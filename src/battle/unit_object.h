#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "battle/point.h"
#include "battle/unit.h"
#include "battle/unit_ref.h"
#include "platform/behaviour.h"
#include "platform/basics.h"  // Vec2

class CoreBattleManager;

// A live fighter on the battle grid: a character, an enemy or a piece of the wall.
class UnitObject : public engine::Behaviour {
public:
    UnitObject();
    ~UnitObject() override;
    UnitObject(const UnitObject&) = delete;
    UnitObject& operator=(const UnitObject&) = delete;

    static UnitObject* FindLive(uint64_t serial);
    uint64_t Serial() const { return serial_; }

    bool isAlly = false;
    bool isDestroyed = false;
    bool inWeaponCd = false;
    bool isGate = false;
    bool isTower = false;
    bool isWallPiece = false;  // a piece of the colony's wall (gates and towers too)
    bool inBless = false;
    bool haveEnergyShiled = false;
    bool haveInvulnerability = false;
    bool haveToxic = false;
    int curHp = 0;
    int curArmor = 0;
    int priority = 0;
    int unitId = 0;
    int maxHp = 0;
    int maxArmor = 0;
    int curMana = 0;
    int maxMana = 0;
    int skillCasts = 0;  // active skills cast this battle
    int exp = 0;
    int energyShiledCur = 0;
    int energyShiledMax = 0;
    float moveSpeed = 1;
    float defence = 0;
    float critChance = 0;
    float accuracy = 0;
    float attackSpeed = 1;
    float regenerationRate = 0;
    float acrobatic = 0;
    Point position;
    HeldWeapon weapon;  // a catalogue's record, or the unit's own (a tower's)
    HeldArmor armor;
    ActiveSkillPtr activeSkill;
    PassiveSkillPtr passiveSkill;
    std::shared_ptr<StatsBonus> statsBonus = std::make_shared<StatsBonus>();
    std::string unitName;
    bool manaRegen = false;
    float manaRegenSpeed = 0.1f;
    float stunTime = 0;
    float maxStunTime = 0;
    float weaponCd = 0;
    float moveCd = 0;

    // Where the unit is drawn, in world units (the move animation slides it).
    engine::Vec2 worldPos;
    std::string sprite;
    // The gate's look: held open while a unit passes; `gateSide` mirrors the left leaf;
    // `gateAnimStarts` counts the swings started (the view plays one per step).
    bool gateHoldOpen = false;
    bool gateSide = false;
    int gateAnimStarts = 0;

    // ---- set-up ----
    void SetUnitData(const Unit& unit);
    void SetTowerData(int lvl, bool ally);
    void SetWallData(int lvl, bool ally, bool isGate);

    // ---- turn ----
    void OnTick();
    bool CheckUnitToAttack(const std::vector<UnitObject*>& priorityUnits);
    void Move(const std::vector<UnitObject*>& priorityUnits);
    void UseSkill();
    UnitObject* GetUnitToSkill();

    // ---- damage ----
    Weapon::Damage GetDamage(Point targetPos, bool& crit);
    void TakeDamage(Weapon::Damage damage, UnitObject* attacker, bool crit);
    void TakeStun(float time);
    void StartWeaponCd();

    // ---- gate look ----
    void StartGateAnim(bool holdGate);
    void CloseGate();
    bool IsOpened() const;

    // ---- target queries (units on the grid are the cells' `unit` references in grid order) ----
    std::vector<UnitObject*> GetAllEnemyUnits();
    std::vector<UnitObject*> GetUnitsInRange();
    static std::vector<UnitObject*> GetPriorityUnits(const std::vector<UnitObject*>& units);
    static std::vector<UnitObject*> GetPriorityUnitsInRange(const std::vector<UnitObject*>& inRange,
                                                           const std::vector<UnitObject*>& priorityUnits);
    std::vector<UnitObject*> GetAllyUnitsInRange();
    UnitObject* GetClosestUnit(const std::vector<UnitObject*>& units);
    static UnitObject* GetMinHealthUnit(const std::vector<UnitObject*>& units);
    // Distance on the target grid (nothing blocks) from this unit's cell to p.
    float DistanceTo(Point p);

    bool HasActiveSkill() const { return activeSkill && !activeSkill->sprite.empty(); }

    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    bool CheckUnitToAttack(const std::vector<UnitObject*>& priorityUnits, const std::vector<UnitObject*>& inRange);
    // Enemies on the grid, and those within reach of the weapon, in grid order (either may be null).
    void EnemiesAndInRange(std::vector<UnitObject*>* enemies, std::vector<UnitObject*>* inRange);
    engine::Routine WeaponCdRoutine();
    engine::Routine StunRoutine();
    engine::Routine ManaRoutine();
    engine::Routine DestroyLater(double seconds);
    void DestroyObject();
    CoreBattleManager* Core() const;

    uint64_t serial_ = 0;
    engine::RoutineId weaponCdRoutine_ = 0;
};

// The two plain actions of a unit.
class UnitsActions {
public:
    static void Attack(UnitObject* target, bool anim, UnitObject* attacker);
    static void Move(UnitObject& unit, Point targetPos, bool anim);
};
