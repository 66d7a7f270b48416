/*
 * Exercises the way from a colony level to a bonus: OnGetLevel hands out a free point,
 * OnBonusClick opens the dialog, OnOptionClick marks a choice and OnRewardAccepted spends the
 * point. What a point raises depends on spendPoints, the number spent before it, so the tests set
 * that counter directly to reach a row of the option table. Tests of the rules alone open the
 * Rules scene and call the manager; those that read or tap widgets open MainScene.
 */
#include <gtest/gtest.h>

#include "app/player_tap.h"
#include "app/views/top_message_view.h"
#include "characters/skill_manager.h"
#include "core/colony_model.h"
#include "core/top_message_manager.h"
#include "economy/colony_fixture.h"
#include "quests/chest_manager.h"

namespace {

class ColonyLevelTest : public ColonyTest {
protected:
    ColonyLvlManager& Lvl() { return *ColonyLvlManager::Instance(); }
    // Spends the next point on `option` through the dialog's commands.
    bool Spend(int option) {
        // Brings its own point because the dialog stays closed without one. The order matters too:
        // the option has to be marked before the accept, which otherwise returns false and spends
        // nothing.
        Lvl().freePoints += 1;
        Lvl().OnBonusClick();
        Lvl().OnOptionClick(option);
        return Lvl().OnRewardAccepted();
    }
    // All six counters in one value, so a comparison also catches a point that raised the wrong
    // bonus.
    struct Bonuses {
        int tap, tools, build, craft, health, count;
        bool operator==(const Bonuses&) const = default;
    };
    Bonuses Now() {
        ColonyLvlManager& l = Lvl();
        return {l.workTapBonus, l.toolIncomeBonus, l.buildSpeedBonus, l.craftSpeedBonus, l.healthBonus, l.workCountBonus};
    }
};

TEST_F(ColonyLevelTest, EveryPointRaisesWhatTheOptionTableSays) {
    Open("Rules");
    // n is the number of points already spent, and gain follows the field order of Bonuses. For
    // example {3, 1, {0, 0, 0, 0, 2, 0}} says that after three points the second option adds 2 to
    // health. The rows for 25 and 40 lie past the end of the table and gain nothing.
    struct Case {
        int n, option;
        Bonuses gain;
    } cases[] = {
        {0, 0, {1, 0, 0, 0, 0, 0}},  {0, 1, {0, 1, 0, 0, 0, 0}},  {2, 0, {0, 0, 1, 0, 0, 0}},
        {2, 1, {0, 0, 0, 1, 0, 0}},  {3, 1, {0, 0, 0, 0, 2, 0}},  {4, 0, {0, 1, 0, 0, 0, 0}},
        {4, 1, {0, 0, 0, 0, 0, 1}},  {5, 0, {0, 0, 0, 0, 4, 0}},  {7, 0, {0, 0, 0, 0, 0, 1}},
        {7, 1, {1, 0, 0, 0, 0, 0}},  {11, 0, {0, 0, 0, 0, 6, 0}}, {17, 1, {0, 0, 0, 0, 8, 0}},
        {23, 0, {0, 0, 0, 0, 10, 0}}, {24, 1, {0, 1, 0, 0, 0, 0}}, {25, 0, {0, 0, 0, 0, 0, 0}},
        {40, 1, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.option));
        Lvl().spendPoints = c.n;
        // Bonuses pile up from case to case in the same scene, so only the difference around one
        // point is compared.
        Bonuses before = Now();
        ASSERT_TRUE(Spend(c.option));
        Bonuses after = Now();
        EXPECT_EQ((Bonuses{after.tap - before.tap, after.tools - before.tools, after.build - before.build,
                           after.craft - before.craft, after.health - before.health, after.count - before.count}),
                  c.gain);
        EXPECT_EQ(Lvl().spendPoints, c.n + 1);  // counted even where nothing is raised
    }
}

TEST_F(ColonyLevelTest, EveryPointRecomputesTheFactorsEvenBeyondTheTable) {
    Open("Rules");
    Lvl().spendPoints = 2;
    ASSERT_TRUE(Spend(1));  // craft speed
    // One craft speed bonus takes 5 % off the factor: 1 - 0.05 = 0.95.
    EXPECT_FLOAT_EQ(Bonus()->bonusCraftSpeed, 0.95f);
    // The 26th point raises nothing but still recomputes: a change made meanwhile shows.
    Lvl().toolIncomeBonus = 3;
    Lvl().spendPoints = 25;
    ASSERT_TRUE(Spend(0));
    // Three tool income bonuses at 5 % each: 1 + 3 * 0.05 = 1.15. The counter was written
    // directly, so the factor can only show it if this point triggered a recompute.
    EXPECT_FLOAT_EQ(Bonus()->bonusToolsIncome, 1.15f);
    EXPECT_EQ(Lvl().spendPoints, 26);
    // Without a free point or a marked option nothing is spent.
    Lvl().spendPoints = 5;
    Lvl().freePoints = 0;
    Lvl().OnBonusClick();
    EXPECT_FALSE(Lvl().dialogShown);
    EXPECT_FALSE(Lvl().OnRewardAccepted());
    // Now a point is free and only the choice is missing; the refused accept must leave the point
    // in place.
    Lvl().freePoints = 1;
    Lvl().OnBonusClick();
    EXPECT_FALSE(Lvl().OnRewardAccepted());
    EXPECT_EQ(Lvl().freePoints, 1);
}

TEST_F(ColonyLevelTest, TheThirteenthPointGivesEssenceOrResetsTheSkills) {
    struct Case {
        int option, essenceAfter;
    } cases[] = {{0, 30 + 50}, {1, 0}};  // the reset empties the essence; no battle level won, no refund
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Open("Rules");
        // Resource 10 is the essence. A start of 30 tells the two options apart: the gift of 50
        // makes 80, the reset leaves 0.
        ColonyModel::Instance().SetResourse(10, 30);
        Lvl().spendPoints = 13;
        ASSERT_TRUE(Spend(c.option));
        EXPECT_EQ(Res()->resoursesCount[10], c.essenceAfter);
    }
    // The refund by battle levels won: 20 for every fifth, 5 for the others.
    struct Refund {
        int last, essence;
    } refunds[] = {{-1, 0}, {0, 5}, {4, 40}, {9, 80}, {24, 5 * 20 + 20 * 5}};
    // The argument is the zero-based index of the last battle level won, so -1 means none and 4
    // means five levels: four at 5 plus the fifth at 20 make 40. Index 9 covers ten levels, 8 * 5
    // + 2 * 20 = 80.
    for (const Refund& r : refunds) EXPECT_EQ(ColonyLvlManager::RefundFor(r.last), r.essence) << r.last;
}

TEST_F(ColonyLevelTest, ALevelUpGrantsAPointFireworksAndFromLevelThreeToTwentyFiveAChest) {
    Open("Rules");
    struct Case {
        int lvl;
        int chests;
    } cases[] = {{2, 0}, {3, 1}, {25, 1}, {26, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lvl);
        int before = ChestManager::Instance()->chestsCount[0];
        int points = Lvl().freePoints;
        // Cleared so that a level without a chest can't pass or fail on the message left by the
        // case before.
        Lvl().lastMessage.clear();
        Lvl().OnGetLevel(c.lvl);
        EXPECT_EQ(ChestManager::Instance()->chestsCount[0] - before, c.chests);
        EXPECT_EQ(Lvl().lastMessage, c.chests ? Loc("chest_received") : "");
        EXPECT_EQ(Lvl().freePoints, points + 1);
        // Four fireworks 0.6 s of real time apart.
        EXPECT_EQ(Lvl().fireworksLaunched, 1);
        // The first firework goes up with the call, the others at 0.6, 1.2 and 1.8 s. At 0.65 s
        // two are up, and at 1.95 s all four.
        Advance(0.65);
        EXPECT_EQ(Lvl().fireworksLaunched, 2);
        Advance(1.3);
        EXPECT_EQ(Lvl().fireworksLaunched, 4);
    }
    // The button shows while points are free, with their number.
    Frame();
    EXPECT_TRUE(Lvl().lvlUpBtShown);
    EXPECT_EQ(Lvl().freePointsText, std::to_string(Lvl().freePoints));
}

TEST_F(ColonyLevelTest, PointsStopWhereTheOptionsEndAndTheDialogSaysSo) {
    Open("MainScene");
    player::DismissFirstStartCards(*engine);
    // Levels 1..25 bring the 25 points the options cover, and no more.
    Lvl().spendPoints = 24;
    Lvl().freePoints = 1;
    // 24 spent and 1 free already make 25, so this level adds no point.
    Lvl().OnGetLevel(20);
    EXPECT_EQ(Lvl().freePoints, 1);
    struct Case {
        int spent;
        bool options;
    } cases[] = {{0, true}, {24, true}, {25, false}, {30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spent + 1);
        Lvl().spendPoints = c.spent;
        // Set by hand, because a level-up grants no point beyond the 25th, yet the dialog must
        // still cope with one.
        Lvl().freePoints = 1;
        Frame();
        ASSERT_TRUE(player::Tap(*engine, "MainScene/nav/colonyBts/lvlUpBt"));
        const std::string dialog = "Overlay/modals/levelBonus/window";
        for (const char* text : {"/chooseBonusText", "/option1/optionText", "/option2/optionText"}) {
            auto* t = dynamic_cast<engine::Text*>(engine->FindWidget(dialog + text));
            ASSERT_NE(t, nullptr) << text;
            // Runs before the visibility checks, so even the texts of hidden options must be free
            // of the missing-text marker.
            EXPECT_EQ(t->text.find(LocalizationManager::missingTextString), std::string::npos) << text;
        }
        EXPECT_EQ(engine->FindWidget(dialog + "/option1")->VisibleInTree(), c.options);
        EXPECT_EQ(engine->FindWidget(dialog + "/option2")->VisibleInTree(), c.options);
        if (c.options) {
            ASSERT_TRUE(player::Tap(*engine, dialog + "/option2"));
        } else {
            // The loop above has already shown that this widget exists and is a Text, which the
            // static_cast relies on.
            EXPECT_EQ(static_cast<engine::Text*>(engine->FindWidget(dialog + "/chooseBonusText"))->text,
                      Loc("bonus_options_used_up"));
        }
        Bonuses before = Now();
        ASSERT_TRUE(player::Tap(*engine, dialog + "/acceptBt"));
        EXPECT_EQ(Lvl().spendPoints, c.spent + 1);
        EXPECT_EQ(Lvl().freePoints, 0);
        if (!c.options) {
            EXPECT_EQ(Now(), before) << "a point past the options brings nothing";
        }
        Frame();
        EXPECT_FALSE(Lvl().lvlUpBtShown);
    }
}

// The notices at the top of the colony, as the player sees them, one after the other: what a
// level opened, then the chest it brought.
TEST_F(ColonyLevelTest, ALevelUpShowsWhatItOpenedAtTheTopThenTheChest) {
    Open("MainScene");
    player::DismissFirstStartCards(*engine);
    const std::string path = "MainScene/topMessage";
    // Returns the lines of the visible notice joined by newlines, or an empty string when none is
    // on show. It expects each child of the frame to be a Text.
    auto shown = [&]() -> std::string {
        engine::Widget* w = engine->FindWidget(path);
        if (!w || !w->VisibleInTree()) return "";
        EXPECT_TRUE(player::Inside(player::VisibleCanvas(*engine), w->WorldRect())) << "drawn inside the screen";
        std::string text;
        for (const auto& line : w->Find("frame")->Children())
            text += (text.empty() ? "" : "\n") + dynamic_cast<engine::Text*>(line.get())->text;
        return text;
    };
    // Sets the experience to the threshold for the current level and gives the game 1.1 s to act
    // on it. A failed ASSERT here leaves only the lambda, not the test.
    auto levelUp = [&] {
        int lvl = Gm()->colonyLvl;
        ColonyModel::Instance().SetExp(Constants::expForLvl[static_cast<size_t>(lvl)]);
        Advance(1.1);
        ASSERT_EQ(Gm()->colonyLvl, lvl + 1);
    };
    // Builds the expected notice: a heading, then one line per building with its name and the
    // level that became available.
    auto opened = [](std::initializer_list<std::pair<const char*, int>> builds) {
        std::string text = Loc("available") + ":";
        for (auto [key, lvl] : builds) text += "\n" + Loc(key) + " " + Loc("lvl") + std::to_string(lvl);
        return text;
    };
    ASSERT_EQ(Gm()->colonyLvl, 0);
    levelUp();
    EXPECT_EQ(shown(), "") << "a new colony has the workshop and the mine open already";
    levelUp();
    EXPECT_EQ(shown(), opened({{"hideout", 1}, {"wall", 1}, {"training_field", 1}}));
    Advance(TopMessageView::kShowSeconds + 0.1);
    EXPECT_EQ(shown(), "") << "it goes after its time";

    // Level 3 opens the workshop's and the mine's next level and brings a chest.
    levelUp();
    EXPECT_EQ(shown(), opened({{"workshop", 2}, {"mine", 2}}));
    // The notice on show has already left the queue, so the one entry counted is the chest's.
    EXPECT_EQ(TopMessageManager::Instance()->queue.size(), 1u) << "the chest waits its turn";
    Advance(TopMessageView::kShowSeconds + 0.1);
    EXPECT_EQ(shown(), Loc("chest_received"));
    Advance(TopMessageView::kShowSeconds + 0.1);
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(TopMessageManager::Instance()->queue.empty());
}

TEST_F(ColonyLevelTest, TheDialogNamesTheOptionsOfTheNextPoint) {
    Open("Rules");
    Lvl().freePoints = 1;
    // Four points spent make the next one the fifth, and the text keys join that number with the
    // option's: option51 and option52.
    Lvl().spendPoints = 4;
    Lvl().OnBonusClick();
    EXPECT_EQ(Lvl().optionText1, Loc("option51"));
    EXPECT_EQ(Lvl().optionText2, Loc("option52"));
    EXPECT_EQ(Lvl().leveltext, Loc("level_reached") + " 5");
    EXPECT_FALSE(Lvl().optionChosen);
    // Options are counted from 0 here but from 1 in the text keys, so this marks the one described
    // by option52.
    Lvl().OnOptionClick(1);
    EXPECT_EQ(Lvl().selectedOption, 1);
    EXPECT_TRUE(Lvl().optionChosen);
}

}  // namespace
