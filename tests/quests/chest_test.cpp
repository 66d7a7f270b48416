// Chests: the prize draw, the open button's rule, and a chest that leaves the stock only when
// its prize is paid.
#include <map>

#include "app/player_tap.h"
#include "app/views/chest_view.h"
#include "economy/colony_fixture.h"
#include "persistence/state_handover.h"
#include "quests/chest_manager.h"

namespace {

using Prize = ChestManager::Prize;
using Type = ChestManager::RewardType;

// Gives every material the same rates, so the expected amounts hold whichever material is drawn.
ChestManager::Colony WithRates(int lastWork, int active, int work, int tap, int lvl = 0) {
    ChestManager::Colony c;
    c.lastWork = lastWork;
    c.active.fill(active);
    c.work.fill(work);
    c.tap.fill(tap);
    c.lvl = lvl;
    return c;
}

TEST(ChestDraw, PrizesFollowTheColonysWorksRatesAndLevel) {
    // The expected bounds follow from the rates: a tap rate of 10 alone gives 10*3 = 30, so 3 to
    // 6, while rates of 9 divide down to 0. Experience depends on the level instead, and level 30
    // gives the same 3600 to 7200 as level 24.
    struct Case {
        const char* name;
        ChestManager::Colony colony;
        int maxMaterial;        // materials drawn from 0..this
        int minAmount, maxAmount;  // a material prize's amount
        int minExp, maxExp;        // an experience prize's amount
    } cases[] = {
        // 105/10 + 207/10 + 5*3 = 10 + 20 + 15 = 45: a tenth to a fifth of it, rounded.
        {"only work 0: always SIMPLE", WithRates(0, 105, 207, 5), 0, 4, 9, 5, 10},
        {"no tool or work rates: a material prize can be 0", WithRates(2, 0, 0, 0, 3), 2, 0, 0, 40, 80},
        {"rates below ten per hour count for nothing", WithRates(5, 9, 9, 0, 24), 5, 0, 0, 3600, 7200},
        {"a level past the table reads its last need", WithRates(0, 0, 0, 10, 30), 0, 3, 6, 3600, 7200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded afresh for each case, so the counts repeat from run to run and do not depend on
        // the order of the cases.
        engine::Random rand(7);
        std::map<Type, int> kinds;
        std::map<int, int> materials;
        for (int i = 0; i < 3000; ++i) {
            Prize p = ChestManager::Draw(rand, c.colony);
            ++kinds[p.type];
            if (p.type == Type::RESOURSES) {
                ++materials[p.res];
                EXPECT_GE(p.count, c.minAmount);
                EXPECT_LE(p.count, c.maxAmount);
            } else if (p.type == Type::ESSENCE) {
                EXPECT_EQ(p.count, 1);
            } else {
                EXPECT_GE(p.count, c.minExp);
                EXPECT_LE(p.count, c.maxExp);
            }
        }
        EXPECT_EQ(materials.begin()->first, 0);
        EXPECT_EQ(materials.rbegin()->first, c.maxMaterial) << "every material of the run is drawn, none past it";
        // The map is sorted, so with 0 as its first key and the maximum as its last, this size
        // leaves no room for a gap between them.
        EXPECT_EQ(static_cast<int>(materials.size()), c.maxMaterial + 1);
        // Eight in ten materials, one in ten essence, one in ten experience.
        EXPECT_NEAR(kinds[Type::RESOURSES], 2400, 120);
        // The spread of a one-in-ten count over 3000 draws is about 16, so 60 either way leaves
        // room for chance but would catch a changed share.
        EXPECT_NEAR(kinds[Type::ESSENCE], 300, 60);
        EXPECT_NEAR(kinds[Type::EXP], 300, 60);
    }
}

class ChestTest : public ColonyTest {
protected:
    ChestManager& Chests() { return *ChestManager::Instance(); }
    void OpenColony() {
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        ASSERT_TRUE(ChestManager::Instance());
    }
    // Writing the field directly bypasses the manager's own commands, so the signal has to be sent
    // by hand; the frame then lets the views catch up.
    void SetStock(std::vector<int> stock) {
        Chests().chestsCount = std::move(stock);
        Chests().changed.Emit();
        Frame();
    }
    std::shared_ptr<GameState> Capture() { return CaptureColony(); }
    // Takes the state by value, so a test can deliver a saved copy and go on using it. A refusal
    // is reported here with its reason, and the result lets the caller stop.
    bool Deliver(GameState s) {
        std::string why;
        bool ok = DeliverColony(std::move(s), &why);
        EXPECT_TRUE(ok) << why;
        return ok;
    }
};

TEST_F(ChestTest, OpenIsDisabledWithNoChestOfTheFirstKindEvenWithOthersStoredAndSaysWhy) {
    OpenColony();
    // Five chests in all but none at index 0, the only kind the button looks at.
    SetStock({0, 2, 3});
    ASSERT_TRUE(player::Tap(*engine, "MainScene/nav/colonyBts/chestBt"));
    const std::string open = "Overlay/modals/chestPanel/window/openBt";
    EXPECT_FALSE(player::Tap(*engine, open)) << "the open button is disabled";
    // This pointer is read again after a chest is added. That works because the panel stays open
    // until the open button is tapped; it must not be used after that tap.
    auto* why = dynamic_cast<engine::Text*>(engine->FindWidget("Overlay/modals/chestPanel/window/requirement"));
    ASSERT_TRUE(why);
    EXPECT_TRUE(why->VisibleInTree());
    EXPECT_EQ(why->text, Loc("chest_none"));
    // Called directly, past the disabled button, to show that the command does not rely on it. The
    // checks after it make sure that a refusal changes nothing.
    ColonyResult refused = Chests().OnChestOpenClick();
    EXPECT_FALSE(refused.ok) << "the command checks too, whatever the button lets through";
    EXPECT_EQ(refused.reason, Loc("chest_none"));
    EXPECT_FALSE(Chests().openChestCanvasShown);
    EXPECT_EQ(Chests().chestsCount, (std::vector<int>{0, 2, 3}));
    EXPECT_FALSE(engine->FindWidget("MainScene/nav/colonyBts/chestBt")->animator.GetBool("Focus"))
        << "the button pulses only while a chest of the first kind waits";
    // A chest comes (a level-up, a battle): the button counts it and pulses, the panel opens it.
    ASSERT_TRUE(Chests().AddChest(0));
    Frame();
    EXPECT_TRUE(engine->FindWidget("MainScene/nav/colonyBts/chestBt")->animator.GetBool("Focus"));
    EXPECT_EQ(dynamic_cast<engine::Text*>(engine->FindWidget("MainScene/nav/colonyBts/chestBt/count"))->text, "1");
    EXPECT_FALSE(why->VisibleInTree());
    EXPECT_TRUE(player::Tap(*engine, open));
    Frame();
    EXPECT_TRUE(engine->FindWidget("Overlay/modals/chestOpen"));
    EXPECT_FALSE(engine->FindWidget("Overlay/modals/chestPanel"));
}

TEST_F(ChestTest, AChestLeavesTheStockOnlyWhenItsPrizeIsTakenAndPaid) {
    OpenColony();
    // By the draw's arithmetic the work rate alone gives 1000/10 = 100, so a material prize is at
    // least 10 and a missing payment cannot pass as a prize of zero.
    ColonyModel::Instance().SetRates(ColonyModel::Income::Work, {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    SetStock({2, 0, 1});
    ASSERT_TRUE(player::Tap(*engine, "MainScene/nav/colonyBts/chestBt"));
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/chestPanel/window/openBt"));
    Frame();
    ASSERT_TRUE(Chests().openChestCanvasShown);
    // Copied while the prize is on show, since taking it ends the opening; the payment is checked
    // against this copy.
    Prize prize = Chests().Shown();
    EXPECT_EQ(Chests().chestsCount[0], 2) << "opened, not yet taken: still in the stock";
    EXPECT_FALSE(Chests().OnChestOpenClick().ok) << "one chest at a time";
    // A save made now (the game killed on the opening scene) keeps the chest.
    auto saved = Capture();
    // The chest counts are optional in a save, so their presence is checked before they are read.
    ASSERT_TRUE(saved && saved->chestCount);
    EXPECT_EQ(*saved->chestCount, (std::vector<int>{2, 0, 1}));

    // Has to be a copy: with a reference, the amounts would change along with the payment and each
    // difference would come out as zero.
    auto before = ColonyModel::Instance().Resourses();
    int exp = ColonyModel::Instance().Exp();
    int lvl = ColonyModel::Instance().Lvl();
    // Gives the opening view its full fade before the take button is tapped.
    Advance(ChestView::kFadeSeconds);
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/chestOpen/window/take"));
    Frame();
    EXPECT_FALSE(engine->FindWidget("Overlay/modals/chestOpen"));
    // Only the first kind drops, from 2 to 1, and only now that the prize has been taken.
    EXPECT_EQ(Chests().chestsCount, (std::vector<int>{1, 0, 1}));
    const auto& now = ColonyModel::Instance().Resourses();
    // The draw is not fixed in this test, so each kind of prize has its own check.
    switch (prize.type) {
        case Type::RESOURSES:
            EXPECT_EQ(prize.res, 0) << "only work 0 is available";
            EXPECT_EQ(now[0] - before[0], prize.count);
            break;
        // Essence sits at index 10, right after the ten materials at 0 to 9.
        case Type::ESSENCE: EXPECT_EQ(now[10] - before[10], 1); break;
        case Type::EXP:
            // Compared only while the level is unchanged; across a level-up the plain difference
            // is not relied on.
            if (ColonyModel::Instance().Lvl() == lvl) EXPECT_EQ(ColonyModel::Instance().Exp() - exp, prize.count);
            break;
    }
    EXPECT_FALSE(Chests().GetReward().ok) << "a prize is taken once";
    // The refused second call must not take another chest either.
    EXPECT_EQ(Chests().chestsCount[0], 1);

    // The save of the opened chest, brought back: the chest is there to open again.
    ASSERT_TRUE(Deliver(*saved));
    // The stock goes from 1 back to 2: a delivered save replaces the counts and does not add to
    // them.
    EXPECT_EQ(Chests().chestsCount, (std::vector<int>{2, 0, 1}));
    // An older save without chest counts has none.
    GameState old = *saved;
    old.chestCount.reset();
    ASSERT_TRUE(Deliver(old));
    // The stock held chests just before this, so the zeros show that missing counts clear it and
    // do not leave the old ones standing.
    EXPECT_EQ(Chests().chestsCount, (std::vector<int>{0, 0, 0}));
}

}  // namespace
