/*
 * Checks the battle's rules on a live core: the wall, how a wave starts, ends and is cleared, how
 * the squad is placed by call and by touch, and that a battle can be repeated exactly. The rule
 * tests drive the core by hand, with Frame for deaths and touches and RunTick for turns, so the
 * order of those calls is part of what they check. The replay tests build their own engine, let a
 * sandbox battle play itself and compare a line of text per tick.
 */
#include <functional>
#include <sstream>

#include "battle/sandbox_battle_manager.h"
#include "battle/wall_creator.h"
#include "battle_fixture.h"
#include "ui/ui_kit.h"

namespace {

// Level 0 has no wall. The levels in the table give eight pieces, with gates at 3 and 4 and a
// tower on either side of them at 2 and 5. Towers have the hit points of plain segments, and
// levels 10 and 14 give the same 25 and 65.
TEST_F(BattleTest, WallLevelsGiveTheirPiecesAndHitPoints) {
    EXPECT_TRUE(WallCreator::InitWall(0, true).empty());
    struct Case {
        int lvl, segment, gate;
    } cases[] = {{1, 7, 5}, {5, 15, 25}, {10, 25, 65}, {14, 25, 65}};
    for (auto& c : cases) {
        auto wall = WallCreator::InitWall(c.lvl, true);
        ASSERT_EQ(wall.size(), 8u);
        for (int k = 0; k < 8; ++k) {
            UnitObject* p = wall[static_cast<size_t>(k)].get();
            bool gate = k == 3 || k == 4, tower = k == 2 || k == 5;
            EXPECT_EQ(p->isGate, gate) << k;
            EXPECT_EQ(p->isTower, tower) << k;
            EXPECT_EQ(p->maxHp, gate ? c.gate : c.segment) << "level " << c.lvl << " piece " << k;
            // These pieces belong to no battle, so the test removes them itself before it asks for
            // the next level's wall.
            p->Destroy();
        }
    }
    Frame();
}

// Piece k stands on cell 16 + k, the row with y 2. Gates go into the cell's gateUnit and the other
// pieces into unit, which lets a gate's cell be open to one side and closed to the other: cell 19
// is movable after UpdateCellStates(true) and not after UpdateCellStates(false).
TEST_F(BattleTest, WallStandsOnTheThirdRowAndOwnGatesArePassable) {
    core->InitBattle({0}, false, 5, true);
    for (int k = 0; k < 8; ++k) {
        CellObject* cell = core->CellAt(16 + k);
        bool gate = k == 3 || k == 4;
        EXPECT_EQ(static_cast<bool>(cell->gateUnit), gate) << k;
        EXPECT_EQ(static_cast<bool>(cell->unit), !gate) << k;
    }
    core->UpdateCellStates(true);
    EXPECT_TRUE(core->CellAt(19)->movable);
    EXPECT_FALSE(core->CellAt(18)->movable);
    core->UpdateCellStates(false);
    EXPECT_FALSE(core->CellAt(19)->movable);
    // Enemies start on cells 55..78.
    ASSERT_EQ(core->unitPos.size(), 1u);
    // Cell 55 is x 7, y 6 and cell 78 is x 6, y 9, so the enemies start well beyond the wall's
    // row.
    EXPECT_GE(core->unitPos[0], 55);
    EXPECT_LE(core->unitPos[0], 78);
}

// Wall pieces carry priority 10 while the wall is whole, and -10 from the tick after one has
// fallen. A fighter on each side keeps RunTick from ending the wave before the priorities can be
// read.
TEST_F(BattleTest, WallPriorityDropsOnceASegmentFalls) {
    core->InitBattle({}, false, 3, true);
    Spawn(Record(true, {}, true), Cell(0, 0));
    Spawn(Record(false, {}, true), Cell(7, 9));
    core->RunTick();
    for (auto& w : core->wallUnitsList) EXPECT_EQ(w->priority, 10);
    // Zero health alone removes nothing: the frame takes the piece away, and the tick after it
    // works the priorities out again.
    core->wallUnitsList[0]->curHp = 0;
    Frame();
    core->RunTick();
    for (auto& w : core->wallUnitsList) {
        if (w) {
            EXPECT_EQ(w->priority, -10);
        }
    }
}

// Frame takes in the deaths, but the end is judged only in RunTick. Two sides that fall in one
// frame are therefore seen together, and that counts as a defeat. The cases share one core, so
// each ends by clearing the battle, and the results list is emptied before the next.
TEST_F(BattleTest, WaveEndsAfterTheNextTick) {
    struct Case {
        const char* what;
        bool killAllies, killEnemies;
        bool win;
    } cases[] = {{"last enemy falls", false, true, true},
                 {"last character falls", true, false, false},
                 {"both sides fall in one frame", true, true, false}};
    for (auto& c : cases) {
        manager->results.clear();
        UnitObject* a = Spawn(Record(true, {}, true), Cell(0, 0));
        UnitObject* e = Spawn(Record(false, {}, true), Cell(7, 9));
        core->RunTick();
        EXPECT_FALSE(core->isEnded) << c.what;
        if (c.killAllies) a->curHp = 0;
        if (c.killEnemies) e->curHp = 0;
        Frame();
        EXPECT_FALSE(core->isEnded) << c.what;  // not before the tick
        core->RunTick();
        EXPECT_TRUE(core->isEnded) << c.what;
        EXPECT_EQ(core->win, c.win) << c.what;
        ASSERT_EQ(manager->results.size(), 1u) << c.what;
        EXPECT_EQ(manager->results[0], c.win) << c.what;
        core->ClearBattle(true);
        Frame();
    }
}

// ClearBattle(false) empties the grid but keeps track of which wall pieces still stand. InitBattle
// with false as its last argument puts those back instead of building a new wall, so the fallen
// segment 0 leaves cell 16 empty while cells 17 to 23 are filled again.
TEST_F(BattleTest, ClearingAWaveEmptiesEveryCellAndTheNextPutsTheStandingWallBack) {
    core->InitBattle({0}, false, 5, true);
    Spawn(Record(true, {}, true), Cell(0, 0));
    Spawn(Record(false, {}, true), Cell(7, 9));
    core->wallUnitsList[0]->curHp = 0;  // the first segment falls in this wave
    Advance(0.3);
    core->ClearBattle(false);
    for (auto& c : core->grid) {
        // Serial 0 asks for more than a reference that tests false: the cell must not keep even a
        // link to a unit that is gone.
        EXPECT_EQ(c.unit.Serial(), 0u) << c.cellPos.x << "," << c.cellPos.y;
        EXPECT_EQ(c.gateUnit.Serial(), 0u) << c.cellPos.x << "," << c.cellPos.y;
    }
    Frame();
    core->InitBattle({0}, false, 5, false);
    EXPECT_FALSE(core->CellAt(16)->unit);
    for (int k = 1; k < 8; ++k) {
        bool gate = k == 3 || k == 4;
        EXPECT_EQ(static_cast<bool>(gate ? core->CellAt(16 + k)->gateUnit : core->CellAt(16 + k)->unit), true) << k;
    }
}

// This fixture has no battle view, so nothing draws the unit and the cooldown of 0.5 has to run
// out by itself within 0.6 seconds. The cell states are then refreshed for the unit's side, and
// one OnTick takes it from (0, 0) to (0, 1), toward the enemy at (0, 9).
TEST_F(BattleTest, AUnitWithoutItsPictureStillWaitsOutItsMoveCooldown) {
    UnitObject* u = Spawn(Record(true, {5, 0, 0, 0}, true), Cell(0, 0));
    Spawn(Record(false, {}, true), Cell(0, 9));
    u->moveCd = 0.5f;
    Advance(0.6);
    EXPECT_LE(u->moveCd, 0);
    core->UpdateCellStates(true);
    u->OnTick();
    EXPECT_TRUE(u->position == Point(0, 1));
}

// The cells are given by character index. Index 1 has no health, so cell 5 stays empty although it
// was named, and index 2 starts on cell 7 with half of its maxHp.
TEST_F(BattleTest, StartPlacesCharactersWithTheirHealthAndShufflesTurns) {
    manager->hp = {1, 0, 0.5f};
    core->InitBattle({0, 10}, false, 0, false);
    core->OnBattleStartClick({2, 5, 7});
    EXPECT_EQ(core->unitsList.size(), 4u);  // two enemies and two characters: the fallen one stays out
    EXPECT_TRUE(core->CellAt(2)->unit);
    EXPECT_FALSE(core->CellAt(5)->unit);
    UnitObject* third = core->CellAt(7)->unit.get();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->unitId, 102);
    EXPECT_EQ(third->curHp, third->maxHp / 2);
    EXPECT_EQ(third->weapon->itemCode, 22);  // nothing equipped: bare hands
    // The result is ordered by character, not by who is on the board, so the fallen one still
    // holds slot 1 with 0.
    auto hp = core->GetAllyHealths();
    EXPECT_FLOAT_EQ(hp[0], 1);
    EXPECT_FLOAT_EQ(hp[1], 0);
}

class PlacementTest : public BattleTest {
protected:
    void SetUp() override {
        withPlacer = true;
        BattleTest::SetUp();
    }
};

// Start opens only once each of the three has a cell, here 4, 9 and 3. A refused placement changes
// nothing, so character 1 can still be put on 9 after two refusals. Cell 17 is x 1, y 2.
TEST_F(PlacementTest, PlacementRules) {
    core->InitBattle({0}, false, 2, true);
    EXPECT_FALSE(placer->StartEnabled());
    EXPECT_TRUE(placer->PlaceChar(0, 3));
    EXPECT_FALSE(placer->PlaceChar(1, 3));   // held by another character
    EXPECT_FALSE(placer->PlaceChar(1, 17));  // the wall row is closed
    EXPECT_TRUE(placer->PlaceChar(1, 9));
    EXPECT_FALSE(placer->StartEnabled());
    EXPECT_TRUE(placer->PlaceChar(0, 4));    // lifting and placing again frees the old cell
    EXPECT_TRUE(placer->CheckPos(3));
    EXPECT_TRUE(placer->PlaceChar(2, 3));
    EXPECT_TRUE(placer->StartEnabled());
}

TEST_F(PlacementTest, AFallenCharacterNeedsNoPlaceAndRandomUsesTheFirstElevenCells) {
    manager->hp = {1, 0, 1};
    core->InitBattle({0}, false, 0, false);
    // A character with no health counts as settled: two placed and one dead make up the three that
    // the start needs.
    EXPECT_EQ(placer->deadCharsCount, 1);
    placer->PlaceChar(0, 1);
    placer->PlaceChar(2, 2);
    EXPECT_TRUE(placer->StartEnabled());
    // Thirty draws, each in a freshly cleared wave with all three alive. The set has three entries
    // only if no two characters share a cell, and cells 0 to 10 are the whole first row and the
    // first three of the second.
    for (int round = 0; round < 30; ++round) {
        core->ClearBattle(true);
        manager->hp = {1, 1, 1};
        core->InitBattle({0}, false, 0, false);
        placer->OnRandomClick();
        std::set<int> cells(placer->charPositions.begin(), placer->charPositions.end());
        EXPECT_EQ(cells.size(), 3u);
        for (int c : cells) {
            EXPECT_GE(c, 0);
            EXPECT_LE(c, 10);
        }
        Frame();
    }
}

// The touch goes down on the icon, then moves to the cell and lifts there, with a frame after each
// push so that the phases are handled one at a time. charMoved holds the dragged character's index
// and returns to -1 after the drop.
TEST_F(PlacementTest, DraggingAnIconOntoACell) {
    core->InitBattle({0}, false, 0, false);
    Frame();
    engine::Vec2 onIcon = Centre(placerView->charsColliders[0]->WorldRect());
    engine::Vec2 onCell = battleView->WorldToCanvas(core->CellWorld({5, 0}));
    engine->PushTouch({0, onIcon, engine::TouchPhase::Began});
    Frame();
    EXPECT_EQ(placer->charMoved, 0);
    engine->PushTouch({0, onCell, engine::TouchPhase::Moved});
    Frame();
    engine->PushTouch({0, onCell, engine::TouchPhase::Ended});
    Frame();
    EXPECT_EQ(placer->charPositions[0], 5);
    EXPECT_EQ(placer->charMoved, -1);
}

// A touch that goes down and lifts without moving is a tap, even when both phases arrive in one
// frame. The first tap only puts index 1 into tapChosen and leaves its position at -1. The second,
// on {2, 1}, places it on 1 * 8 + 2 = 10 and clears the choice.
TEST_F(PlacementTest, ATapOnAnIconThenOnACellPlacesTheCharacter) {
    core->InitBattle({0}, false, 0, false);
    Frame();
    engine::Vec2 onIcon = Centre(placerView->charsColliders[1]->WorldRect());
    engine::Vec2 onCell = battleView->WorldToCanvas(core->CellWorld({2, 1}));
    engine->PushTouch({0, onIcon, engine::TouchPhase::Began});
    engine->PushTouch({0, onIcon, engine::TouchPhase::Ended});
    Frame();
    EXPECT_EQ(placer->tapChosen, 1);
    EXPECT_EQ(placer->charPositions[1], -1);
    engine->PushTouch({0, onCell, engine::TouchPhase::Began});
    engine->PushTouch({0, onCell, engine::TouchPhase::Ended});
    Frame();
    EXPECT_EQ(placer->charPositions[1], 10);
    EXPECT_EQ(placer->tapChosen, -1);
}

// The same seed and placement give the same battle, tick for tick. `effects` off draws no
// pictures and no damage numbers; the characters dodge and strike critically often, so
// any draw that effects took from the rules' stream would show in later rolls.
std::vector<std::string> RunSandbox(uint64_t seed, bool effects = true) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // The folder is removed at the end, so one run leaves no saved data for the next.
    auto dir = std::filesystem::temp_directory_path() / ("colony-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Engine::Config config;
    config.dataPath = dir.string();
    config.assetsPath = TestAssetsPath();
    config.seed = seed;
    engine::Engine e(config);
    engine::Log::SetQuiet(true);
    std::vector<std::string> log;
    SandboxBattleManager* mgr = nullptr;
    e.RegisterScene("Battle", [&](engine::Scene& s) {
        auto* core = AddBattleObjects(s);
        BattleEffects::Instance()->effectsOn = effects;
        s.Add<CharPlacer>();
        mgr = s.Add<SandboxBattleManager>();
        // The battle's own view draws the effects; with them off it draws none.
        auto* view = s.Add<BattleView>();
        view->manager = mgr;
        // The squad is placed without input, and two waves make the replay cover the passage from
        // one wave to the next.
        mgr->autoPlace = true;
        mgr->waveCount = 2;
        core->onTick.AddListener([&log, core, effects](int tick) {
            std::ostringstream line;
            line << tick;
            for (auto& ref : core->unitsList)
                if (UnitObject* u = ref.get()) {
                    // The chances are raised on tick 1 because the characters are not on the board
                    // yet while the scene is being built.
                    if (tick == 1 && u->isAlly) {
                        u->critChance = 0.4f;
                        u->acrobatic = 1.4f;
                    }
                    // A unit reads id@x,y:health/armour/mana, for example 102@3,4:20/5/0. Units
                    // are written in the order of unitsList, so a different order of turns shows
                    // up too.
                    line << ' ' << u->unitId << '@' << u->position.x << ',' << u->position.y << ':' << u->curHp << '/'
                         << u->curArmor << '/' << u->curMana;
                }
            log.push_back(line.str());
            // Confirms that the quiet run really draws nothing; if it drew as well, equal logs
            // would prove nothing about effects.
            if (!effects) {
                auto* effects = engine::E().ActiveScene()->Root().Find("battleGround/effects");
                EXPECT_TRUE(effects && effects->Children().empty()) << "tick " << tick;
            }
        });
    });
    e.LoadScene("Battle");
    // The step is fixed, so the machine's speed has no part in the result. The limit is 60 * 120 =
    // 7200 frames, or 120 seconds of battle, and ends a battle that would never finish.
    for (int i = 0; i < 60 * 120 && !(mgr && mgr->finished); ++i) e.RunFrame(1.0 / 60.0);
    // The last entry tells a battle that was played out from one cut off by the frame limit.
    log.push_back(mgr && mgr->finished ? "finished" : "unfinished");
    std::filesystem::remove_all(dir);
    return log;
}

TEST(BattleReplay, SameSeedSameBattleTickForTick) {
    auto a = RunSandbox(77), b = RunSandbox(77), c = RunSandbox(78);
    // Two logs that are empty or cut short would compare equal, so a fair length is asked for
    // first.
    ASSERT_GT(a.size(), 20u);
    EXPECT_EQ(a.back(), "finished");
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "tick " << i;
    EXPECT_NE(a, c);  // another seed, another battle
}

TEST(BattleReplay, EffectsOnOrOffGiveTheSameBattle) {
    for (uint64_t seed : {5u, 77u}) {
        auto on = RunSandbox(seed, true), off = RunSandbox(seed, false);
        ASSERT_GT(on.size(), 20u);
        // Compares as far as both logs reach and stops at the first tick that differs. The lengths
        // are compared after it, so a battle that only ran longer is still caught.
        for (size_t i = 0; i < on.size() && i < off.size(); ++i) ASSERT_EQ(on[i], off[i]) << "seed " << seed << " tick " << i;
        EXPECT_EQ(on.size(), off.size()) << "seed " << seed;
    }
}

}  // namespace
