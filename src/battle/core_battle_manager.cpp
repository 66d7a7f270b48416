/*
 * Carries one wave from set-up to result on a row-major grid. CreateBattleGround lays the cells
 * out once; InitBattle then picks the enemies' cells and sets the wall, OnBattleStartClick turns
 * the wave list and the chosen places into unit objects, and TickRoutine calls RunTick until
 * CheckEnd settles the result and hands it to battleManager. ClearBattle has to come between two
 * waves, since it empties the cells and lists that the next one fills. Cells hold who stands where
 * and unitsList holds who gets a turn; the two are filled separately and must be kept in step.
 */
#include "battle/core_battle_manager.h"

#include <algorithm>

#include "battle/battle_effects.h"
#include "battle/battle_screen_start.h"
#include "battle/char_placer.h"
#include "battle/wall_creator.h"
#include "battle/grid_creator.h"
#include "battle/skill_behaviour.h"
#include "battle/units_manager.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "platform/log.h"

CoreBattleManager* CoreBattleManager::Instance() { return engine::Instance<CoreBattleManager>(); }

// A manager set beforehand is kept. Otherwise the first behaviour that also implements
// IBattleManager is taken, which is why the search casts the behaviours one after another.
void CoreBattleManager::Start() {
    if (!battleManager)
        for (auto* b : engine::E().FindObjectsOfType<engine::Behaviour>())
            if (auto* m = dynamic_cast<IBattleManager*>(b)) {
                battleManager = m;
                break;
            }
    if (!unitsManager) unitsManager = UnitsManager::Instance();
}

// ---------------------------------------------------------------- grid

void CoreBattleManager::CreateBattleGround() {
    // A second call must not run InitGrid again: it would clear the cells and with them the
    // references to the units standing there.
    if (groundCreated_) return;
    groundCreated_ = true;
    InitGrid();
    if (usePlacer)
        if (auto* placer = CharPlacer::Instance()) placer->SetPlaces();
    if (auto* gui = BattleGUIController::Instance()) gui->StartPractice();
}

void CoreBattleManager::InitGrid() {
    grid.clear();
    const int n = xBattleGround * yBattleGround;
    grid.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        CellObject cell;
        // With 8 columns, index 19 becomes column 3, row 2. CellAt, the wall cells and the enemy
        // cells rely on this row-major order.
        cell.cellPos = Point(i % xBattleGround, i / xBattleGround);
        cell.defaultSprite = "battle/cell.svg";
        cell.barrierSprites = {"battle/cell_barrier.svg"};
        grid.push_back(cell);
    }
}

// Returns null for a point off the grid. The pointer goes stale when InitGrid refills the vector.
CellObject* CoreBattleManager::GetCellByPoint(Point p) {
    for (auto& c : grid)
        if (c.cellPos == p) return &c;
    return nullptr;
}

CellObject* CoreBattleManager::CellAt(int index) {
    if (index < 0 || index >= static_cast<int>(grid.size())) return nullptr;
    return &grid[static_cast<size_t>(index)];
}

// Sets movable for the side whose turn it is: an occupied cell blocks, an unoccupied gate cell is
// open to the gate's own side, and other cells are open. The flags fit one side at one moment, so
// RunTick calls this before each turn.
void CoreBattleManager::UpdateCellStates(bool isAlly) {
    for (auto& c : grid) {
        if (c.unit) c.movable = false;
        else if (UnitObject* gate = c.gateUnit.get()) c.movable = gate->isAlly == isAlly;
        else c.movable = true;
    }
}

ValueGrid CoreBattleManager::TargetGrid() const { return GridCreator::GetTargetGrid(grid, xBattleGround, yBattleGround); }

const ValueGrid& CoreBattleManager::TargetDistances(Point from) {
    const int X = xBattleGround, Y = yBattleGround;
    // A point off the grid gets the plain target grid, -1 in each cell, without a flood. The
    // reference is to a shared member that the next such call overwrites.
    if (from.x < 0 || from.y < 0 || from.x >= X || from.y >= Y) {
        noDistances_ = TargetGrid();
        return noDistances_;
    }
    // A kept flood of other grid dimensions is made again.
    if (distances_.size() != static_cast<size_t>(X * Y)) distances_.assign(static_cast<size_t>(X * Y), ValueGrid());
    // The slot index runs by column, unlike the cell list: (3, 2) with 10 rows is slot 32.
    ValueGrid& g = distances_[static_cast<size_t>(from.x * Y + from.y)];
    // One test covers a slot not flooded yet and a board that changed from 8x10 to 10x8, where the
    // product stays 80 and the vector above is not reassigned.
    if (g.X() != X || g.Y() != Y) {
        g = TargetGrid();
        WayFinder::GetWayValue(from, g);
    }
    return g;
}

ValueGrid CoreBattleManager::MovableGrid() const {
    return GridCreator::GetMovableCurrentGrid(grid, xBattleGround, yBattleGround);
}

std::vector<UnitObject*> CoreBattleManager::UnitsOnGrid() const {
    std::vector<UnitObject*> out;
    for (const auto& c : grid)
        if (UnitObject* u = c.unit.get()) out.push_back(u);
    return out;
}

// Works on the movable flags of the last UpdateCellStates, so it belongs inside the turn of the
// unit that moves. With no way between the two cells neither gate is touched; otherwise the gate
// being left closes and the one being entered starts its animation.
void CoreBattleManager::CheckPathForGate(Point current, Point next) {
    if (!WayFinder::FindWay(current, next, MovableGrid())) return;
    if (CellObject* c = GetCellByPoint(current))
        if (UnitObject* gate = c->gateUnit.get()) gate->CloseGate();
    if (CellObject* n = GetCellByPoint(next))
        if (UnitObject* gate = n->gateUnit.get()) gate->StartGateAnim(true);
}

engine::Vec2 CoreBattleManager::CellWorld(Point p) const {
    return {zeroPoint.x + xShift * static_cast<float>(p.x), zeroPoint.y + yShift * static_cast<float>(p.y)};
}

// ---------------------------------------------------------------- waves

bool CoreBattleManager::CheckPos(int i, const std::vector<int>& positions) {
    return std::find(positions.begin(), positions.end(), i) == positions.end();
}

// Without a units manager a blank record is used. Empty weapon and armour slots are filled with
// the bare-hands and no-armour items when their managers exist.
UnitPtr CoreBattleManager::CharacterRecord(int c) const {
    UnitsManager* um = unitsManager ? unitsManager : UnitsManager::Instance();
    UnitPtr rec = um ? um->FindUnitById(100 + c) : std::make_shared<Unit>();
    if (!rec->weapon)
        if (auto* w = WeaponItemsManager::Instance()) rec->weapon = w->FindWeaponById(ItemCodes::kBareHands);
    if (!rec->armor)
        if (auto* a = ArmorItemManager::Instance()) rec->armor = a->FindToolById(ItemCodes::kNoArmor);
    return rec;
}

// Returns null for an index off the grid or when there is no scene, and then nothing has been
// created. The caller adds the unit to unitsList; until then RunTick gives it no turn.
UnitObject* CoreBattleManager::CreateUnit(const Unit& record, int cellIndex) {
    CellObject* cell = CellAt(cellIndex);
    auto* scene = GetScene();
    if (!cell || !scene) return nullptr;
    UnitObject* u = scene->Add<UnitObject>();
    u->isAlly = record.ally;
    u->sprite = record.sprite;
    u->SetUnitData(record);
    u->position = cell->cellPos;
    u->worldPos = CellWorld(cell->cellPos);
    cell->unit = u;
    u->Update();  // its first frame at once, as every unit made during a frame
    return u;
}

// Prepares the wave without creating its enemies: until OnBattleStartClick they are ids in
// enemiesList and cells in unitPos, paired by index.
void CoreBattleManager::InitBattle(const std::vector<int>& stack, bool /*restart*/, int wallLvl, bool allowWall) {
    enemiesList = stack;
    if (enemiesList.size() > 24) {
        // The start cells 55..78 hold 24 enemies; a larger wave would never find a free cell.
        engine::Log::Error("Battle: a wave of " + std::to_string(stack.size()) + " enemies is cut to 24");
        enemiesList.resize(24);
    }
    if (usePlacer)
        if (auto* placer = CharPlacer::Instance()) {
            std::array<float, 3> hp = battleManager ? battleManager->GetCurrentHp() : std::array<float, 3>{1, 1, 1};
            placer->Init(hp, battleManager ? battleManager->GetHpRegen() : 0);
        }
    // With allowWall false the list keeps the pieces of the earlier wave, and the loop further
    // down puts them back on their cells.
    if (allowWall) wallUnitsList = WallCreator::InitWall(wallLvl, true);
    engine::E().SetTimeScale(1);
    unitPos.clear();
    for (size_t i = 0; i < enemiesList.size(); ++i) {
        int cell;
        // Draws again until the cell is unused. On the 8-column board the range runs from column 7
        // of row 6 to column 6 of row 9, as the upper bound 79 is exclusive.
        do cell = engine::E().Rand().Range(55, 79);
        while (!CheckPos(cell, unitPos));
        unitPos.push_back(cell);
    }
    enemiesShown = true;
    for (size_t k = 0; k < wallUnitsList.size(); ++k) {
        UnitObject* piece = wallUnitsList[k].get();
        CellObject* cell = CellAt(16 + static_cast<int>(k));
        // Piece k belongs on cell 16 + k, so eight pieces fill row 2 from (0, 2) to (7, 2). A
        // destroyed piece is skipped but keeps its number, which leaves a hole in its place
        // instead of shifting the others.
        if (!piece || piece->isDestroyed || !cell) continue;
        piece->position = cell->cellPos;
        piece->worldPos = CellWorld(cell->cellPos);
        // A gate leaves the cell's unit slot empty, so that a unit of its side can stand in the
        // gateway.
        if (piece->isGate) cell->gateUnit = piece;
        else cell->unit = piece;
        piece->Update();
    }
    if (usePlacer)
        if (auto* placer = CharPlacer::Instance()) placer->SetWallEffect(!wallUnitsList.empty(), xBattleGround);
}

void CoreBattleManager::OnBattleStartClick(std::array<int, 3> charPlaces) {
    enemiesShown = false;
    std::array<float, 3> hp = battleManager ? battleManager->GetCurrentHp() : std::array<float, 3>{1, 1, 1};
    float regen = battleManager ? battleManager->GetHpRegen() : 0;
    for (int c = 0; c < 3; ++c) {
        float h = hp[static_cast<size_t>(c)];
        // Health 0 means the character is out and a negative place means it was not placed;
        // neither gets a unit object.
        if (h == 0 || charPlaces[static_cast<size_t>(c)] < 0) continue;
        UnitPtr rec = CharacterRecord(c);
        rec->ally = true;
        UnitObject* u = CreateUnit(*rec, charPlaces[static_cast<size_t>(c)]);
        if (!u) continue;
        // Regen restores a share of what is missing: health 0.5 and regen 0.5 give 0.75, so 100
        // points become 75. The cast drops any fraction.
        u->curHp = static_cast<int>((h + (1 - h) * regen) * static_cast<float>(u->curHp));
        unitsList.push_back(u);
    }
    UnitsManager* um = unitsManager ? unitsManager : UnitsManager::Instance();
    for (size_t i = 0; i < enemiesList.size() && i < unitPos.size(); ++i) {
        UnitPtr rec = um ? um->FindUnitById(enemiesList[i]) : std::make_shared<Unit>();
        UnitObject* u = CreateUnit(*rec, unitPos[i]);
        if (u) unitsList.push_back(u);
    }
    // Shuffles the turn order by swapping the last open slot with a random one at or before it;
    // otherwise the characters would act before the enemies in each tick. A list of one unit or
    // none skips the loop.
    for (size_t n = unitsList.size(); n >= 2; --n) {
        int k = engine::E().Rand().Range(0, static_cast<int>(n));
        std::swap(unitsList[static_cast<size_t>(k)], unitsList[n - 1]);
    }
    // Has to be false before the routine's loop tests it, or the wave would get no tick.
    isEnded = false;
    tickCount = 0;
    tickRoutine_ = StartRoutine(TickRoutine());
    // Selects the first character in the shuffled order as if its cell had been tapped, so the
    // listeners have a unit from the start of the fight.
    for (auto& ref : unitsList)
        if (UnitObject* u = ref.get(); u && u->isAlly) {
            if (CellObject* cell = GetCellByPoint(u->position)) OnCellClick(*cell);
            break;
        }
}

engine::Routine CoreBattleManager::TickRoutine() {
    co_await engine::WaitForSecondsRealtime(0.3);
    while (!isEnded) {
        RunTick();
        if (isEnded) co_return;
        co_await engine::WaitForSecondsRealtime(0.05);
    }
}

void CoreBattleManager::RunTick() {
    int standing = 0;
    for (auto& ref : wallUnitsList)
        if (UnitObject* w = ref.get(); w && !w->isDestroyed) ++standing;
    // The pieces get priority 10 only while all eight stand. With one gone, or with a wall of
    // another size, the rest drop to -10.
    int wallPriority = standing == static_cast<int>(wallUnitsList.size()) && standing == 8 ? 10 : -10;
    for (auto& ref : wallUnitsList)
        if (UnitObject* w = ref.get()) w->priority = wallPriority;
    // The loop runs over a copy because OnUnitKilled erases from unitsList, which would invalidate
    // the iterators when a unit falls during a turn.
    std::vector<UnitRef> order = unitsList;
    for (auto& ref : order)
        if (UnitObject* u = ref.get()) {
            UpdateCellStates(u->isAlly);
            u->OnTick();
        }
    // Towers act after the units. They are in the wall list and not in unitsList, so a standing
    // tower does not keep its side alive in CheckEnd.
    for (auto& ref : wallUnitsList)
        if (UnitObject* w = ref.get(); w && w->isTower && !w->isDestroyed) {
            UpdateCellStates(w->isAlly);
            w->OnTick();
        }
    unitsList.erase(std::remove_if(unitsList.begin(), unitsList.end(),
                                   [](const UnitRef& r) { return !r.get() || r.get()->isDestroyed; }),
                    unitsList.end());
    ++tickCount;
    // Comes after the removal, so that only survivors are counted, and before onTick, so that
    // listeners of the last tick find the result settled.
    CheckEnd();
    onTick.Invoke(tickCount);
}

void CoreBattleManager::CheckEnd() {
    if (isEnded) return;
    int allies = 0, others = 0;
    for (auto& ref : unitsList)
        if (UnitObject* u = ref.get()) (u->isAlly ? allies : others) += 1;
    if (others == 0 && allies > 0) {
        win = true;
        isEnded = true;
    } else if (allies == 0) {
        // No character left: a defeat, also when the last enemy fell in the same frame.
        win = false;
        isEnded = true;
    }
    if (!isEnded) return;
    // This stops the tick routine as well, so its id is cleared by hand for IsRunning.
    StopAllRoutines();
    tickRoutine_ = 0;
    // The stopped animations leave their pictures behind; skill projectiles fly on.
    if (auto* fx = BattleEffects::Instance()) fx->ClearEngineOwned();
    if (battleManager) battleManager->OnWaveEnd(win, GetAllyHealths());
}

// Takes the unit out of unitsList at once, so GetEnemyCount no longer counts it and GetAllyHealths
// reports 0 for a fallen character. Only allies with ids 100 to 102 count as fallen characters,
// and only enemy kills are passed to the battle manager.
void CoreBattleManager::OnUnitKilled(UnitObject& unit) {
    if (unit.isAlly && unit.unitId >= 100 && unit.unitId <= 102) {
        ++fallenCount;
        lastFallenName = unit.unitName;
    }
    if (!unit.isAlly && battleManager) battleManager->OnUnitKilled(unit.unitId);
    unitsList.erase(std::remove_if(unitsList.begin(), unitsList.end(),
                                   [&](const UnitRef& r) { return r.Serial() == unit.Serial(); }),
                    unitsList.end());
}

int CoreBattleManager::GetEnemyCount() const {
    int n = 0;
    for (auto& ref : unitsList)
        if (UnitObject* u = ref.get(); u && !u->isAlly) ++n;
    return n;
}

// The slot is the id minus 100: unit 101 with 30 of 120 points gives 0.25 in slot 1. A character
// without a unit in the list keeps 0, which the next wave reads as out.
std::array<float, 3> CoreBattleManager::GetAllyHealths() const {
    std::array<float, 3> out{0, 0, 0};
    for (auto& ref : unitsList)
        if (UnitObject* u = ref.get())
            if (u->unitId >= 100 && u->unitId <= 102 && u->maxHp > 0)
                out[static_cast<size_t>(u->unitId - 100)] = static_cast<float>(u->curHp) / static_cast<float>(u->maxHp);
    return out;
}

// Keeps the serial and not the pointer, so the selection cannot dangle once the unit is destroyed.
void CoreBattleManager::OnCellClick(CellObject& cell) {
    UnitObject* u = cell.unit.get();
    selectedSerial_ = u ? u->Serial() : 0;
    onUnitSelected.Invoke(u);
}

// Goes through the UnitObjects the engine finds and not just unitsList, so units outside the list
// are destroyed too. With clearWall false the wall pieces that still exist are spared for the next
// wave.
void CoreBattleManager::ClearBattle(bool clearWall) {
    if (auto* skills = SkillBehaviour::Instance()) skills->ressurectionList.clear();
    std::vector<UnitObject*> wall;
    for (auto& ref : wallUnitsList)
        if (UnitObject* w = ref.get()) wall.push_back(w);
    for (UnitObject* u : engine::E().FindObjectsOfType<UnitObject>()) {
        bool isWall = std::find(wall.begin(), wall.end(), u) != wall.end();
        if (isWall && !clearWall) continue;
        u->Destroy();
    }
    if (auto* fx = BattleEffects::Instance()) fx->Clear();
    unitsList.clear();
    if (clearWall) wallUnitsList.clear();
    // Kept wall pieces leave their cells too; the next wave puts them back.
    for (auto& c : grid) {
        c.unit.Reset();
        c.gateUnit.Reset();
    }
    enemiesList.clear();
    enemiesShown = false;
    win = false;
    isEnded = false;
}

// Moves a gate found in the ordinary slot to gateUnit; left in unit, it would block the cell for
// both sides in UpdateCellStates.
void CoreBattleManager::Update() {
    for (auto& c : grid)
        if (UnitObject* u = c.unit.get(); u && u->isGate) {
            c.gateUnit = u;
            c.unit.Reset();
        }
}

nlohmann::ordered_json CoreBattleManager::Dump() const {
    nlohmann::ordered_json j;
    j["isEnded"] = isEnded;
    j["win"] = win;
    j["expGained"] = expGained;
    j["tickCount"] = tickCount;
    j["enemiesList"] = enemiesList;
    int allies = 0, enemies = 0;
    auto units = nlohmann::ordered_json::array();
    for (auto& ref : unitsList)
        if (UnitObject* u = ref.get()) {
            (u->isAlly ? allies : enemies) += 1;
            units.push_back(u->Dump());
        }
    j["allies"] = allies;
    j["enemies"] = enemies;
    int wall = 0;
    for (auto& ref : wallUnitsList)
        if (UnitObject* w = ref.get(); w && !w->isDestroyed) ++wall;
    j["wallStanding"] = wall;
    j["unitsList"] = units;
    return j;
}
