// What the battle draws: projectiles and swings turned toward their target, damage numbers
// that keep off each other and inside the board.
#include "battle/battle_anims.h"
#include "battle_fixture.h"

namespace {

TEST_F(BattleTest, ProjectilesAndSwingsPointAtTheirTarget) {
    // The grid's row 0 is drawn at the bottom, so "up" on the grid is up on the screen.
    struct Case {
        const char* sprite;
        engine::Vec2 to;
        bool mirrored;
        float rotation;
    } cases[] = {{"battle/arrow.svg", {1, 0}, false, 45},   {"battle/arrow.svg", {0, 1}, false, -45},
                 {"battle/arrow.svg", {-1, -1}, false, 180}, {"battle/arrow.svg", {-1, 0}, true, -45},
                 {"battle/bullet.svg", {1, 1}, false, 0},    {"emoji:🔥", {0, -3}, false, 0},
                 {"emoji:☄️", {-2, -2}, false, 0}};
    auto* fx = BattleEffects::Instance();
    for (const Case& c : cases) {
        uint64_t id = fx->Spawn(c.sprite, {0, 0}, 0.4f, -1);
        fx->SetMirrored(id, c.mirrored);
        fx->TurnToward(id, {0, 0}, c.to);
        EXPECT_NEAR(std::remainder(fx->Pieces().at(id).rotation - c.rotation, 360.f), 0, 0.01)
            << c.sprite << " to " << c.to.x << "," << c.to.y;
    }
    // What the battle launches is turned: an arrow shot straight up the grid.
    Unit rec = Record(true, {10, 0, 0, 0}, false);
    UnitObject* archer = Spawn(rec, Cell(1, 0));
    UnitObject* target = Spawn(Record(false, {}, true, 100), Cell(1, 8));
    UnitsActions::Attack(target, true, archer);
    Frame();
    bool seen = false;
    for (const auto& [id, p] : fx->Pieces())
        if (p.name == "projectile") {
            seen = true;
            EXPECT_NEAR(p.rotation, -45, 0.01);
        }
    EXPECT_TRUE(seen);
}

class BattleViewTest : public BattleTest {
protected:
    void SetUp() override {
        withPlacer = true;
        BattleTest::SetUp();
    }
};

TEST_F(BattleViewTest, DamageNumbersKeepOffEachOtherAndInsideTheBoard) {
    // Hits on one unit in a burst, on a unit by the top edge and on its neighbour.
    struct Case {
        const char* what;
        std::vector<int> cells;
    } cases[] = {{"five on one unit", {Cell(3, 4), Cell(3, 4), Cell(3, 4), Cell(3, 4), Cell(3, 4)}},
                 {"the top row and its neighbours", {Cell(0, 9), Cell(1, 9), Cell(0, 9), Cell(1, 9), Cell(0, 8)}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core->ClearBattle(true);
        Frame();
        std::map<int, UnitObject*> units;
        for (int cell : c.cells)
            if (!units.count(cell)) units[cell] = Spawn(Record(false, {}, true, 1000), cell);
        for (int cell : c.cells) {
            units[cell]->TakeDamage({12, 0, 0, 0}, units[cell], false);
            Frame();
        }
        Frame();
        engine::Widget* layer = engine->FindWidget("Battle/battleGround/effects");
        ASSERT_NE(layer, nullptr);
        std::vector<engine::Rect> numbers;
        for (auto& w : layer->Children())
            if (w->name.rfind("damage", 0) == 0) numbers.push_back(w->WorldRect());
        ASSERT_EQ(numbers.size(), c.cells.size());
        engine::Rect board = battleView->gridRect;
        for (size_t i = 0; i < numbers.size(); ++i) {
            const engine::Rect& r = numbers[i];
            EXPECT_GE(r.y, board.y - 0.5f) << i;
            EXPECT_GE(r.x, board.x - 0.5f) << i;
            EXPECT_LE(r.x + r.w, board.x + board.w + 0.5f) << i;
            for (size_t j = 0; j < i; ++j) {
                const engine::Rect& o = numbers[j];
                bool overlap = r.x < o.x + o.w - 0.5f && o.x < r.x + r.w - 0.5f && r.y < o.y + o.h - 0.5f && o.y < r.y + r.h - 0.5f;
                EXPECT_FALSE(overlap) << "numbers " << j << " and " << i;
            }
        }
    }
}

}  // namespace
