#include <gtest/gtest.h>

#include "app/player_tap.h"
#include "core/misc_func.h"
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
    // A player's tap: through hit testing, so a covered or hidden button is not pressed.
    ::testing::AssertionResult Tap(const std::string& path) { return player::Tap(*engine, path); }
    // The first-start cards cover the colony: turn the starter pack down and the tutorial away.
    void DismissFirstStart() {
        ASSERT_TRUE(Tap("Overlay/modals/betaReward/window/buttons/skip"));
        ASSERT_TRUE(Tap("Overlay/modals/welcome/window/buttons/no"));
    }
};

TEST_F(ColonyScreenTest, TappingAPlotOpensItsMenuAndBuildStartsTheUpgrade) {
    DismissFirstStart();
    ASSERT_TRUE(Tap("MainScene/colony/ground/plot4/plotBt"));
    Advance(0.2);
    auto* menu = BuildMenu::Instance();
    ASSERT_TRUE(menu->root->visible);
    EXPECT_EQ(menu->buildTag, "4");
    EXPECT_TRUE(menu->buildBt->interactable);      // 120 SIMPLE cover the 80 of level 1
    EXPECT_FALSE(menu->instantBuildBt->interactable);  // no coins
    ASSERT_TRUE(Tap("MainScene/buildMenu/window/buildBt"));
    EXPECT_FALSE(menu->root->visible);
    EXPECT_TRUE(B(BuildingsManager::MINE).inBuild);
    Frame();
    EXPECT_TRUE(engine->FindWidget("MainScene/colony/ground/plot4/site")->visible);
    EXPECT_NE(engine->FindWidget("MainScene/colony/ground/plot4/site/progress/adBt"), nullptr);
    // A building under construction does not open its menu.
    BuildMenuControl::Instance()->OpenBuildMenu(BuildingsManager::MINE);
    EXPECT_FALSE(menu->root->visible);
    ASSERT_TRUE(Tap("MainScene/colony/ground/plot4/site/progress/cancel"));
    EXPECT_FALSE(B(BuildingsManager::MINE).inBuild);
    EXPECT_GE(Res()->resoursesCount[0], 120);  // the price came back
}

TEST_F(ColonyScreenTest, AMaxedBuildingShowsItsRequirementAndNoButtons) {
    DismissFirstStart();
    Gm()->coinCount = 100;
    ASSERT_TRUE(Tap("MainScene/colony/ground/plot0/plotBt"));  // the hideout needs colony level 2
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
    DismissFirstStart();
    ASSERT_TRUE(Tap("MainScene/tabs/worksTab"));
    EXPECT_TRUE(engine->FindWidget("MainScene/works")->visible);
    EXPECT_FALSE(engine->FindWidget("MainScene/colony")->visible);
    float before = Bonus()->resTimer[0];
    ASSERT_TRUE(Tap("MainScene/works/row0/tap"));
    EXPECT_GT(Bonus()->resTimer[0], before);
    EXPECT_TRUE(engine->FindWidget("MainScene/works/firstTap")->visible);
    EXPECT_FALSE(Works::Instance()->firstTap);
    ASSERT_TRUE(Tap("MainScene/works/firstTap/window/close"));
    // A locked row shows why and yields nothing: its lock takes the tap.
    float bronze = Bonus()->resTimer[1];
    ::testing::AssertionResult locked = Tap("MainScene/works/row1/tap");
    EXPECT_FALSE(locked);
    EXPECT_NE(std::string(locked.message()).find("row1/lock"), std::string::npos) << locked.message();
    engine::Rect r = engine->FindWidget("MainScene/works/row1/tap")->WorldRect();
    ASSERT_TRUE(player::TapAt(*engine, {r.x + r.w / 2, r.y + r.h / 2}));
    EXPECT_FLOAT_EQ(Bonus()->resTimer[1], bronze);
    auto* row = WorksGui()->workObjects.at(1).activeText;
    EXPECT_EQ(row->text, Loc("unavailable"));
    EXPECT_TRUE(engine->FindWidget("MainScene/works/row1/lock")->visible);
}

TEST_F(ColonyScreenTest, ComingBackShowsWhatCameInWhileAway) {
    // The first-start cards are on the modal stack; this dialog is not on it yet.
    DismissFirstStart();
    Wear(0, 0, Constants::BRONZE, 6, ToolIncome::IDLE);
    Frame();
    Away(3 * 3600);
    auto* dialog = engine->FindWidget("MainScene/idleIncomeDialog");
    ASSERT_TRUE(dialog->visible);
    // Two items: SIMPLE and BRONZE, 18 units each.
    EXPECT_EQ(dialog->Find("window/items")->Children().size(), 2u);
    ASSERT_TRUE(Tap("MainScene/idleIncomeDialog/window/ok"));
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
    DismissFirstStart();
    Boosts()->UseBoost(2);
    Frame();
    ASSERT_TRUE(Tap("MainScene/colony/boosts/boost0"));
    EXPECT_TRUE(engine->FindWidget("MainScene/boostDialog")->visible);
    EXPECT_EQ(Boosts()->boostDiscName->text, Boosts()->boostList[2].name);
    ASSERT_TRUE(Tap("MainScene/boostDialog/window/close"));
    EXPECT_FALSE(engine->FindWidget("MainScene/boostDialog")->visible);
}

}  // namespace

namespace {

// The last tap effect floating over a row.
std::string LastEffect(engine::Engine& e, const std::string& row) {
    engine::Widget* fx = e.FindWidget("MainScene/works/" + row + "/effects");
    if (!fx || fx->Children().empty()) return "";
    auto* t = dynamic_cast<engine::Text*>(fx->Children().back().get());
    return t ? t->text : "";
}

TEST_F(ColonyScreenTest, ATapShowsWhatItBringsInTheMaterialsUnits) {
    DismissFirstStart();
    ASSERT_TRUE(Tap("MainScene/tabs/worksTab"));
    ASSERT_TRUE(Tap("MainScene/works/row0/tap"));
    ASSERT_TRUE(Tap("MainScene/works/firstTap/window/close"));
    const std::string wood = Res()->GetResourseSprite(0).substr(6);  // the material's emoji
    for (bool boosted : {false, true}) {
        SCOPED_TRACE(boosted);
        if (boosted) WorksGui()->OnWorkAd();  // the advert paid: three times the yield for 30 s
        float points = WorksGui()->streaksPowers[WorksGui()->streakLvl] * static_cast<float>(WorksGui()->GetTapPower(0));
        float before = Bonus()->resTimer[0];
        ASSERT_TRUE(Tap("MainScene/works/row0/tap"));
        EXPECT_GE(Bonus()->resTimer[0] - before, points - 0.01f);
        ASSERT_GT(points, 0);
        ASSERT_LT(points, 3600);  // less than a unit: the effect tells the share of the next one
        EXPECT_EQ(LastEffect(*engine, "row0"), "+" + MiscFunc::OneDecimal(points / 36.f) + "% " + wood);
    }
    EXPECT_EQ(WorksGUIController::TapGainText(5400, "emoji:🪵"), "+1.5 🪵");
    // The tap power label shows the boost and its time left while it runs.
    auto* label = WorksGui()->workObjects.at(0).tapText;
    EXPECT_NE(label->text.find("×3 0:29"), std::string::npos) << label->text;
    Advance(10);
    EXPECT_NE(label->text.find("×3 0:19"), std::string::npos) << label->text;
    Advance(21);
    EXPECT_EQ(label->text.find("×3"), std::string::npos) << label->text;
}

TEST_F(ColonyScreenTest, HiddenWorkRowsWaitForTheirTabAndKeepOneTapListener) {
    DismissFirstStart();
    auto& row = WorksGui()->workObjects.at(0);
    std::string shown = row.activeText->text;
    Wear(0, 0, Constants::SIMPLE, 120, ToolIncome::ACTIVE);  // two units a minute more
    Advance(0.5);
    EXPECT_EQ(row.activeText->text, shown);  // the colony tab shows: the rows are left alone
    ASSERT_TRUE(Tap("MainScene/tabs/worksTab"));
    EXPECT_NE(row.activeText->text, shown);
    EXPECT_NE(row.activeText->text.find("+2 "), std::string::npos) << row.activeText->text;
    for (const auto& r : WorksGui()->workObjects) EXPECT_EQ(r.tap->onClick.Count(), 1u);
}

}  // namespace
