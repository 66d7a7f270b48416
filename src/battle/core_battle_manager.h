#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "battle/cell_object.h"
#include "battle/i_battle_manager.h"
#include "battle/unit.h"
#include "battle/unit_object.h"
#include "battle/way_finder.h"
#include "platform/behaviour.h"

class UnitsManager;

// Runs one wave of a battle on the grid: lays out the grid, places the enemies and the
// wall, lets the player place the characters, then gives every unit its turn every
// 0.05 s of real time until one side is gone.
class CoreBattleManager : public engine::Behaviour {
public:
    static CoreBattleManager* Instance();

    std::vector<UnitRef> unitsList;
    std::vector<UnitRef> wallUnitsList;
    std::vector<CellObject> grid;
    std::vector<int> enemiesList;
    // The coming wave stands on its cells (unitPos) as a preview until the fight starts.
    bool enemiesShown = false;
    engine::Vec2 zeroPoint{0, 0};
    float xShift = 1;
    float yShift = 1;
    int xBattleGround = 8;
    int yBattleGround = 10;
    std::vector<int> unitPos;
    bool win = false;
    int expGained = 0;
    UnitsManager* unitsManager = nullptr;
    IBattleManager* battleManager = nullptr;
    bool isEnded = false;

    int tickCount = 0;
    // A character that fell: how many so far, and the last one's name key (the screen tells it).
    int fallenCount = 0;
    std::string lastFallenName;
    // Called after every tick with its number (tests and the replay check read it).
    engine::Listeners<int> onTick;
    // Called when a cell is tapped with the unit on it (or none).
    engine::Listeners<UnitObject*> onUnitSelected;
    // When false the characters are placed by the caller (tests, benchmarks) and no
    // placement screen is opened.
    bool usePlacer = true;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // ---- grid ----
    void CreateBattleGround();
    void InitGrid();
    CellObject* GetCellByPoint(Point p);
    CellObject* CellAt(int index);
    void UpdateCellStates(bool isAlly);
    void CheckPathForGate(Point current, Point next);
    ValueGrid TargetGrid() const;
    // The target grid flooded from `from` (GetWayValue). The target grid blocks nothing, so the
    // distances depend on the cell alone: each cell's flood is made once and kept.
    const ValueGrid& TargetDistances(Point from);
    ValueGrid MovableGrid() const;
    // Units on the grid: the cells' unit references in grid order.
    std::vector<UnitObject*> UnitsOnGrid() const;

    // ---- waves ----
    void InitBattle(const std::vector<int>& stack, bool restart, int wallLvl, bool allowWall);
    void ClearBattle(bool clearWall);
    void OnBattleStartClick(std::array<int, 3> charPlaces);
    void OnUnitKilled(UnitObject& unit);
    int GetEnemyCount() const;
    std::array<float, 3> GetAllyHealths() const;
    void OnCellClick(CellObject& cell);
    static bool CheckPos(int i, const std::vector<int>& unitPos);
    // Creates a unit object of the current wave on a cell (registered in the cell, not yet in unitsList).
    UnitObject* CreateUnit(const Unit& record, int cellIndex);
    // The character records 100..102 the wave starts with (from the enemy catalogue).
    UnitPtr CharacterRecord(int c) const;
    bool IsRunning() const { return tickRoutine_ != 0 && !isEnded; }

    engine::Vec2 CellWorld(Point p) const;
    // The unit chosen with a tap on its cell (0: none).
    uint64_t SelectedSerial() const { return selectedSerial_; }

    // One turn of every unit, as the tick routine gives it (benchmarks call it directly).
    void RunTick();

private:
    engine::Routine TickRoutine();
    void CheckEnd();

    std::vector<ValueGrid> distances_;  // per cell index x * Y + y; empty until flooded
    ValueGrid noDistances_;
    engine::RoutineId tickRoutine_ = 0;
    bool groundCreated_ = false;
    uint64_t selectedSerial_ = 0;
};

