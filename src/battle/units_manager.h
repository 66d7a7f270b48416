#pragma once
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/unit.h"
#include "platform/behaviour.h"

class Attack;
class LocalizationManager;

// Every fighter record of the battles: the three characters (100..102) and the enemy
// kinds in their strengths, with statistics computed by fixed formulas. Lives for the run.
class UnitsManager : public engine::Behaviour {
public:
    static UnitsManager* Instance();

    std::vector<UnitPtr> enemyList;
    std::vector<UnitPtr> zombies, skeleton_sword, skeleton_bow, meh_warrior, meh_eye, wolf, spider;
    bool isEquiped = false;
    std::array<std::shared_ptr<Attack>, 3> dailyEvents1{};
    std::vector<std::shared_ptr<Attack>> levels = std::vector<std::shared_ptr<Attack>>(200);
    std::array<int, 3> dailyComplited{0, 0, 0};
    int detectTime = 0;
    int lastCompletedLvl = -1;
    LocalizationManager* locManager = nullptr;
    int colonyHealth = 0;  // the game manager's colony health, copied every frame while it exists
    float healthMp = 1, movespeedMp = 1, atSpeedMp = 1;
    std::string skeletonSwordSprite;

    const std::vector<UnitPtr>& EnemyList() const { return enemyList; }

    void Awake() override;
    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // Reads the authored records; false and `error` when a record is refused (the
    // records before it are kept).
    bool LoadData(const nlohmann::json& enemies, const nlohmann::json& characters, std::string& error);
    // Fills in the enemy statistics; false and `error` when a strength would attack with
    // an interval of 0 or less (that record and the stronger ones of its kind are dropped).
    bool SetStats(std::string& error);
    void AppendEnemies();
    UnitPtr FindUnitById(int id) const;
    engine::Routine SetNames();
    bool IsBuilt() const { return built_; }

    // The attack interval the formulas give a kind (0..5) at strength i, before atSpeedMp.
    static float BaseAttackSpeed(int kind, int i);

private:
    bool built_ = false;
    bool duplicate_ = false;
};
