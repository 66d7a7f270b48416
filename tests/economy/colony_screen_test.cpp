#include <gtest/gtest.h>

#include "economy/colony_fixture.h"
#include "economy/income_window_controller.h"

namespace {

// The colony screen as the player gets it: widgets, taps and dialogs.
class ColonyScreenTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        Open("MainScene");
    }
    engine::Button* Bt(const std::string& path) {
        auto* b = dynamic_cast<engine::Button*>(engine->FindWidget(path));
        EXPECT_NE(b, nullptr) << path;
        return b;
    }
    void Tap(const std::string& path) {
        if (engine::Button* b = Bt(path)) b->Click();
        Frame();
    }
};

TEST_F(ColonyScreenTest, ANewGameOffersTheStarterPackAndItsFollowUps) {
    EXPECT_TRUE(engine->FindWidget("MainScene/betaReward")->visible);
    Tap("MainScene/betaReward/window/take");
    EXPECT_EQ(Res()->resoursesCount[0], 1000);
    EXPECT_FALSE(engine->FindWidget("MainScene/betaReward")->visible);
    EXPECT_TRUE(engine->FindWidget("MainScene/news")->visible);
    Tap("MainScene/news/window/ok");
    Tap("MainScene/welcome/window/no");
    EXPECT_FALSE(engine->FindWidget("MainScene/welcome")->visible);
}

TEST_F(ColonyScreenTest, TappingAPlotOpensItsMenuAndBuildStartsTheUpgrade) {
    Tap("MainScene/colony/ground/plot4/plotBt");
    Advance(0.2);
    auto* menu = BuildMenu::Instance();
    ASSERT_TRUE(menu->root->visible);
    EXPECT_EQ(menu->buildTag, "4");
    EXPECT_TRUE(menu->buildBt->interactable);      // 120 SIMPLE cover the 80 of level 1
    EXPECT_FALSE(menu->instantBuildBt->interactable);  // no coins
    Tap("MainScene/buildMenu/window/buildBt");
    EXPECT_FALSE(menu->root->visible);
    EXPECT_TRUE(B(BuildingsManager::MINE).inBuild);
    Frame();
    EXPECT_TRUE(engine->FindWidget("MainScene/colony/ground/plot4/site")->visible);
    EXPECT_NE(engine->FindWidget("MainScene/colony/ground/plot4/site/progress/adBt"), nullptr);
    // A building under construction does not open its menu.
    BuildMenuControl::Instance()->OpenBuildMenu(BuildingsManager::MINE);
    EXPECT_FALSE(menu->root->visible);
    Tap("MainScene/colony/ground/plot4/site/progress/cancel");
    EXPECT_FALSE(B(BuildingsManager::MINE).inBuild);
    EXPECT_GE(Res()->resoursesCount[0], 120);  // the price came back
}

TEST_F(ColonyScreenTest, AMaxedBuildingShowsItsRequirementAndNoButtons) {
    Gm()->coinCount = 100;
    Tap("MainScene/colony/ground/plot0/plotBt");  // the hideout needs colony level 2
    Advance(0.2);
    auto* menu = BuildMenu::Instance();
    EXPECT_TRUE(menu->lvlReqObj->visible);
    EXPECT_NE(menu->lvlReqObj->text.find("2"), std::string::npos);
    EXPECT_FALSE(menu->buildBt->interactable);
    EXPECT_FALSE(menu->instantBuildBt->interactable);
    B(BuildingsManager::WORKSHOP).lvl = 10;
    B(BuildingsManager::WORKSHOP).maxLvl = 10;
    BuildMenuControl::Instance()->OpenBuildMenu(BuildingsManager::WORKSHOP);
    Advance(0.2);
    EXPECT_EQ(menu->lvlReqObj->text, Loc("max_lvl"));
    EXPECT_FALSE(menu->buildBt->interactable);
}

TEST_F(ColonyScreenTest, WorkRowsTapOnlyWhenAvailable) {
    Tap("MainScene/tabs/worksTab");
    EXPECT_TRUE(engine->FindWidget("MainScene/works")->visible);
    EXPECT_FALSE(engine->FindWidget("MainScene/colony")->visible);
    float before = Bonus()->resTimer[0];
    Tap("MainScene/works/row0/tap");
    EXPECT_GT(Bonus()->resTimer[0], before);
    EXPECT_TRUE(engine->FindWidget("MainScene/works/firstTap")->visible);
    EXPECT_FALSE(Works::Instance()->firstTap);
    Tap("MainScene/works/firstTap/window/close");
    // A locked row shows why and yields nothing.
    float bronze = Bonus()->resTimer[1];
    Tap("MainScene/works/row1/tap");
    EXPECT_FLOAT_EQ(Bonus()->resTimer[1], bronze);
    auto* row = WorksGui()->workObjects.at(1).activeText;
    EXPECT_EQ(row->text, Loc("unavailable"));
    EXPECT_TRUE(engine->FindWidget("MainScene/works/row1/lock")->visible);
}

TEST_F(ColonyScreenTest, ComingBackShowsWhatCameInWhileAway) {
    Wear(0, 0, Constants::BRONZE, 6, ToolIncome::IDLE);
    Frame();
    Away(3 * 3600);
    auto* dialog = engine->FindWidget("MainScene/idleIncomeDialog");
    ASSERT_TRUE(dialog->visible);
    // Two items: SIMPLE and BRONZE, 18 units each.
    EXPECT_EQ(dialog->Find("window/items")->Children().size(), 2u);
    Tap("MainScene/idleIncomeDialog/window/ok");
    EXPECT_FALSE(dialog->visible);
}

TEST_F(ColonyTest, TheIncomeWindowOpensWithTheSummaryOfTheAbsence) {
    Open("MainScene", [&] {
        Gm()->timePassed = 5 * 3600;
        Wear(1, 0, Constants::SIMPLE, 4, ToolIncome::IDLE);
    });
    auto* income = IncomeWindowController::Instance();
    EXPECT_TRUE(income->window->visible);
    EXPECT_EQ(income->shownItems, 2);  // 20 SIMPLE and 60 health points
}

TEST_F(ColonyScreenTest, BoostBadgesOpenTheirDescription) {
    Boosts()->UseBoost(2);
    Frame();
    Tap("MainScene/colony/boosts/boost0");
    EXPECT_TRUE(engine->FindWidget("MainScene/boostDialog")->visible);
    EXPECT_EQ(Boosts()->boostDiscName->text, Boosts()->boostList[2].name);
    Tap("MainScene/boostDialog/window/close");
    EXPECT_FALSE(engine->FindWidget("MainScene/boostDialog")->visible);
}

}  // namespace

namespace {

TEST_F(ColonyScreenTest, ANewGameIsAskedForThenStartsOver) {
    Tap("MainScene/betaReward/window/take");
    Tap("MainScene/top/newGameBt");
    ASSERT_TRUE(engine->FindWidget("MainScene/newGameDialog")->visible);
    Tap("MainScene/newGameDialog/window/cancel");
    EXPECT_FALSE(engine->FindWidget("MainScene/newGameDialog")->visible);
    EXPECT_EQ(Res()->resoursesCount[0], 1000);
    Tap("MainScene/top/newGameBt");
    Tap("MainScene/newGameDialog/window/accept");
    Advance(2.5);
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_TRUE(Gm()->isNewGame);
    EXPECT_LT(Res()->resoursesCount[0], 1000);  // the starter pack is offered again
    EXPECT_TRUE(engine->FindWidget("MainScene/betaReward")->visible);
}

}  // namespace

namespace {

TEST_F(ColonyScreenTest, TheSocialCardComesAndGoesUntilItsRewardIsTaken) {
    auto* card = engine->FindWidget("MainScene/vkPanel");
    EXPECT_FALSE(card->visible);
    Advance(88);
    EXPECT_FALSE(card->visible);
    Advance(3);
    EXPECT_TRUE(card->visible);
    Advance(7);
    EXPECT_FLOAT_EQ(card->opacity, 0.f);
    Advance(88);  // the next round: 90 s after the last one ended
    ASSERT_TRUE(card->visible);
    Tap("MainScene/vkPanel/vkBt");
    EXPECT_EQ(Gm()->coinCount, 50);
    EXPECT_FALSE(card->visible);
    Advance(100);
    EXPECT_FALSE(card->visible);
}

}  // namespace
