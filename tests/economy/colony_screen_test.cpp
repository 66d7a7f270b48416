#include <gtest/gtest.h>

#include <algorithm>

#include "app/player_tap.h"
#include "app/views/works_view.h"
#include "core/misc_func.h"
#include "economy/colony_fixture.h"
#include "economy/colony_lvl_manager.h"
#include "app/views/boost_strip_view.h"
#include "app/views/build_menu_view.h"
#include "economy/income_window_controller.h"
#include "persistence/load_data_component.h"
#include "persistence/save_load_logic.h"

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
    const std::string kMenu = "Overlay/modals/buildMenu";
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
    auto* view = BuildMenuView::Instance();
    ASSERT_TRUE(menu->shown);
    ASSERT_NE(engine->FindWidget(kMenu), nullptr);
    EXPECT_EQ(menu->buildTag, "4");
    EXPECT_TRUE(view->buildBt->interactable);      // 120 SIMPLE cover the 80 of level 1
    EXPECT_FALSE(view->instantBuildBt->interactable);  // no coins
    EXPECT_FALSE(Tap(kMenu + "/window/buttons/instantBt"));
    // The menu is a dialog: the plots under it take no tap.
    EXPECT_FALSE(Tap("MainScene/colony/ground/plot2/plotBt"));
    ASSERT_TRUE(Tap(kMenu + "/window/buttons/buildBt"));
    EXPECT_FALSE(menu->shown);
    Frame();
    EXPECT_EQ(engine->FindWidget(kMenu), nullptr);
    EXPECT_TRUE(B(BuildingsManager::MINE).inBuild);
    Frame();
    EXPECT_TRUE(engine->FindWidget("MainScene/colony/ground/plot4/site")->visible);
    EXPECT_NE(engine->FindWidget("MainScene/colony/ground/plot4/site/progress/bottom/ad/adBt"), nullptr);
    // A building under construction does not open its menu.
    BuildMenuControl::Instance()->OpenBuildMenu(BuildingsManager::MINE);
    EXPECT_FALSE(menu->shown);
    ASSERT_TRUE(Tap("MainScene/colony/ground/plot4/site/progress/bottom/right/cancel"));
    EXPECT_FALSE(B(BuildingsManager::MINE).inBuild);
    EXPECT_GE(Res()->resoursesCount[0], 120);  // the price came back
}

TEST_F(ColonyScreenTest, AMaxedBuildingShowsItsRequirementAndNoButtons) {
    DismissFirstStart();
    ColonyModel::Instance().SetCoins(100);
    ASSERT_TRUE(Tap("MainScene/colony/ground/plot0/plotBt"));  // the hideout needs colony level 2
    Advance(0.2);
    auto* view = BuildMenuView::Instance();
    EXPECT_TRUE(view->lvlReqObj->VisibleInTree());
    EXPECT_FALSE(view->detailsRoot->VisibleInTree());
    EXPECT_EQ(view->lvlReqObj->text, Loc("requiresLevel") + " 2");
    EXPECT_FALSE(view->buildBt->interactable);
    EXPECT_FALSE(view->instantBuildBt->interactable);
    // The requirement in words instead of dead buttons.
    EXPECT_FALSE(Tap(kMenu + "/window/buttons/buildBt"));
    EXPECT_FALSE(Tap(kMenu + "/window/buttons/instantBt"));
    EXPECT_FALSE(view->coinsHint->VisibleInTree());
    // No colony level opens the warehouse: the menu says so.
    ASSERT_TRUE(Tap(kMenu + "/window/header/close"));
    ASSERT_TRUE(Tap("MainScene/colony/ground/plot1/plotBt"));
    Advance(0.2);
    EXPECT_EQ(view->lvlReqObj->text, Loc("build_never"));
    EXPECT_FALSE(Tap(kMenu + "/window/buttons/buildBt"));
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::WORKSHOP, 10);
    B(BuildingsManager::WORKSHOP).maxLvl = 10;
    BuildMenuControl::Instance()->OpenBuildMenu(BuildingsManager::WORKSHOP);
    Advance(0.2);
    EXPECT_EQ(view->lvlReqObj->text, Loc("max_lvl"));
    EXPECT_FALSE(view->buildBt->interactable);
    // The back key closes it as the close button would.
    engine->Modals().HandleBack();
    EXPECT_FALSE(BuildMenu::Instance()->shown);
}

// A level-0 plot says what opens it, and follows the colony level.
TEST_F(ColonyScreenTest, LockedPlotsNameWhatOpensThem) {
    DismissFirstStart();
    ColonyModel::Instance().SetLvl(1);
    Bm()->LoadMaxLvls({0, 0, 1, 0, 1, 0});
    Frame();
    auto hint = [this](int plot) {
        auto* t = dynamic_cast<engine::Text*>(engine->FindWidget("MainScene/colony/ground/plot" + std::to_string(plot) + "/plotBt/hint"));
        EXPECT_TRUE(t && t->VisibleInTree()) << plot;
        return t ? t->text : "";
    };
    const std::string waits = "🔒 " + Loc("plot_colony_lvl") + " 2";
    EXPECT_EQ(hint(BuildingsManager::HIDEOUT), waits);
    EXPECT_EQ(hint(BuildingsManager::WALL), waits);
    EXPECT_EQ(hint(BuildingsManager::TRAINING_GROUND), waits);
    EXPECT_EQ(hint(BuildingsManager::WAREHOUSE), "🔒 " + Loc("plot_never"));
    EXPECT_EQ(hint(BuildingsManager::WORKSHOP), Loc("build"));
    EXPECT_EQ(hint(BuildingsManager::MINE), Loc("build"));
    // Colony level 2 opens the hideout: its plot offers the build; the warehouse stays shut.
    ColonyModel::Instance().SetLvl(2);
    {
        auto caps = ColonyLvlManager::Instance()->GetMaxLvls(2);
        Bm()->LoadMaxLvls(std::vector<int>(caps.begin(), caps.end()));
    }
    Frame();
    EXPECT_EQ(hint(BuildingsManager::HIDEOUT), Loc("build"));
    EXPECT_EQ(hint(BuildingsManager::WAREHOUSE), "🔒 " + Loc("plot_never"));
}

// An instant finish the coins do not cover is greyed, and the menu says where coins come
// from, as far as this version gives any.
TEST_F(ColonyScreenTest, AnUnaffordableInstantFinishSaysWhereCoinsComeFrom) {
    DismissFirstStart();
    auto* view = BuildMenuView::Instance();
    struct Case {
        int coins;
        bool groupJoined;
        const char* hint;  // "" when the coins cover the price
    } cases[] = {{0, false, "coins_from_group"}, {1, true, "coins_none"}, {2, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        ColonyModel::Instance().SetCoins(c.coins);
        Gm()->vkReward = c.groupJoined;
        ASSERT_TRUE(Tap("MainScene/colony/ground/plot4/plotBt"));  // the mine: 2 coins at level 0
        Advance(0.2);
        EXPECT_EQ(BuildMenu::Instance()->coinsHint, *c.hint ? Loc(c.hint) : "");
        EXPECT_EQ(view->coinsHint->VisibleInTree(), *c.hint != 0);
        if (*c.hint) EXPECT_EQ(view->coinsHint->text, Loc(c.hint));
        EXPECT_EQ(view->instantBuildBt->interactable, !*c.hint);
        EXPECT_TRUE(view->buildBt->interactable);
        ASSERT_TRUE(Tap(kMenu + "/window/header/close"));
        Frame();
    }
}

// Both bonus options look takeable from the start; the chosen one is lit and ticked, and
// the other can still be taken instead.
TEST_F(ColonyScreenTest, BothBonusOptionsLookTakeable) {
    DismissFirstStart();
    auto* lvl = ColonyLvlManager::Instance();
    lvl->freePoints = 1;
    Frame();
    ASSERT_TRUE(Tap("MainScene/nav/colonyBts/lvlUpBt"));
    Frame();
    const std::string dialog = "Overlay/modals/levelBonus/window/";
    auto option = [this, &dialog](int i) {
        return dynamic_cast<engine::Button*>(engine->FindWidget(dialog + "option" + std::to_string(i + 1)));
    };
    auto tick = [this, &dialog](int i) {
        return engine->FindWidget(dialog + "option" + std::to_string(i + 1) + "/chosen")->VisibleInTree();
    };
    ASSERT_TRUE(option(0) && option(1));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(option(i)->opacity, 1.f) << i;
        EXPECT_TRUE(option(i)->interactable) << i;
        EXPECT_FALSE(tick(i)) << i;
    }
    EXPECT_FALSE(dynamic_cast<engine::Button*>(engine->FindWidget(dialog + "acceptBt"))->interactable);
    ASSERT_TRUE(Tap(dialog + "option2"));
    Frame();
    EXPECT_TRUE(tick(1));
    EXPECT_FALSE(tick(0));
    EXPECT_EQ(option(0)->opacity, 1.f);
    EXPECT_NE(option(0)->color.r, option(1)->color.r);
    ASSERT_TRUE(Tap(dialog + "option1"));  // still takeable
    Frame();
    EXPECT_TRUE(tick(0));
    EXPECT_FALSE(tick(1));
    EXPECT_EQ(lvl->selectedOption, 0);
    ASSERT_TRUE(Tap(dialog + "acceptBt"));
    EXPECT_EQ(lvl->workTapBonus, 1);
}

TEST_F(ColonyScreenTest, WorkRowsTapOnlyWhenAvailable) {
    DismissFirstStart();
    ASSERT_TRUE(Tap("MainScene/tabs/worksTab"));
    EXPECT_TRUE(engine->FindWidget("MainScene/works")->visible);
    EXPECT_FALSE(engine->FindWidget("MainScene/colony")->visible);
    float before = Bonus()->resTimer[0];
    ASSERT_TRUE(Tap("MainScene/works/rows/content/row0/tap"));
    EXPECT_GT(Bonus()->resTimer[0], before);
    Frame();
    EXPECT_FALSE(Works::Instance()->firstTap);
    // The advice is a dialog above the rows: its text shows and the row under it takes no tap.
    ASSERT_NE(engine->FindWidget("Overlay/modals/firstTap/window/text"), nullptr);
    before = Bonus()->resTimer[0];
    EXPECT_FALSE(Tap("MainScene/works/rows/content/row0/tap"));
    EXPECT_EQ(Bonus()->resTimer[0], before);
    ASSERT_TRUE(Tap("Overlay/modals/firstTap/window/close"));
    Frame();
    EXPECT_EQ(engine->FindWidget("Overlay/modals/firstTap"), nullptr);
    EXPECT_FALSE(WorksGui()->firstTapAdvice);
    ASSERT_TRUE(Tap("MainScene/works/rows/content/row0/tap"));
    Frame();
    EXPECT_EQ(engine->FindWidget("Overlay/modals/firstTap"), nullptr) << "the advice comes once";
    // A locked row shows why and yields nothing: it has no tap button, its lock takes the tap
    // and leaves the name in view, and nothing but the picture and the name shows beside it.
    const std::string row1 = "MainScene/works/rows/content/row1";
    float bronze = Bonus()->resTimer[1];
    EXPECT_FALSE(Tap(row1 + "/tap"));
    auto& row = WorksView::Instance()->workObjects.at(1);
    engine::Rect lock = row.lockNotice->WorldRect();
    ASSERT_TRUE(player::TapAt(*engine, {lock.x + lock.w / 2, lock.y + lock.h / 2}));
    EXPECT_FLOAT_EQ(Bonus()->resTimer[1], bronze);
    EXPECT_EQ(row.activeText->text, Loc("unavailable"));
    EXPECT_TRUE(row.lockNotice->visible);
    engine::Rect name = row.nameText->WorldRect();
    EXPECT_LE(name.y + name.h, lock.y) << "the lock covers the work's name";
    for (const auto& part : row.root->Children()) {
        if (part.get() == row.lockNotice || part->name == "workIcon" || !part->VisibleInTree()) continue;
        std::vector<std::string> out;
        if (part->name == "info") {
            for (const auto& line : part->Children()) {
                if (line.get() == row.nameText || !line->visible) continue;
                if (!player::Inside(lock, line->WorldRect())) out.push_back(line->Path());
                player::CollectOffScreen(*line, lock, out);
            }
        } else {
            if (!player::Inside(lock, part->WorldRect())) out.push_back(part->Path());
            player::CollectOffScreen(*part, lock, out);
        }
        for (const std::string& p : out) ADD_FAILURE() << p << " peeks out of the lock";
    }
}

TEST_F(ColonyScreenTest, TheFirstTapAdviceClosesWithTheBackKey) {
    DismissFirstStart();
    ASSERT_TRUE(Tap("MainScene/tabs/worksTab"));
    ASSERT_TRUE(Tap("MainScene/works/rows/content/row0/tap"));
    Frame();
    ASSERT_NE(engine->FindWidget("Overlay/modals/firstTap"), nullptr);
    engine->Input().backPressed = true;
    Frame();
    Frame();
    EXPECT_EQ(engine->FindWidget("Overlay/modals/firstTap"), nullptr);
    EXPECT_FALSE(WorksGui()->firstTapAdvice);
    EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
}

TEST_F(ColonyScreenTest, ComingBackShowsWhatCameInWhileAway) {
    // The first-start cards are on the modal stack; this dialog is not on it yet.
    DismissFirstStart();
    Wear(0, 0, Constants::BRONZE, 6, ToolIncome::IDLE);
    Frame();
    Away(3 * 3600);
    Frame();
    auto* dialog = engine->FindWidget("Overlay/modals/idleIncomeDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(engine->Modals().Top(), dialog) << "it comes above whatever was open";
    // Two items: SIMPLE and BRONZE, 18 units each.
    EXPECT_EQ(dialog->Find("window/items")->Children().size(), 2u);
    ASSERT_TRUE(Tap("Overlay/modals/idleIncomeDialog/window/buttons/ok"));
    Frame();
    EXPECT_EQ(engine->FindWidget("Overlay/modals/idleIncomeDialog"), nullptr);
    EXPECT_FALSE(Bonus()->idleIncomeDialogOpen);
}

TEST_F(ColonyTest, TheIncomeWindowOpensWithTheSummaryOfTheAbsence) {
    Open("MainScene", [&] {
        Gm()->timePassed = 5 * 3600;
        Wear(1, 0, Constants::SIMPLE, 4, ToolIncome::IDLE);
    });
    auto* income = IncomeWindowController::Instance();
    EXPECT_TRUE(income->shown);
    EXPECT_EQ(income->shownItems, 2);  // 20 SIMPLE and 60 health points
    engine::Widget* items = engine->FindWidget("Overlay/modals/incomeWindow/window/items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Children().size(), 2u);
    // A new game's starter-pack card is on the modal stack too: only the top one takes taps,
    // and once it is answered the other is in reach. Nothing under the top dialog is pressed.
    engine::Widget* top = engine->Modals().Top();
    ASSERT_NE(top, nullptr);
    if (top->name == "betaReward") {
        EXPECT_FALSE(player::Tap(*engine, "Overlay/modals/incomeWindow/window/footer/take"));
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/betaReward/window/buttons/skip"));
        Frame();
    } else {
        ASSERT_EQ(top->name, "incomeWindow");
    }
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/incomeWindow/window/footer/take"));
    EXPECT_FALSE(income->shown);
    Frame();
    EXPECT_EQ(engine->FindWidget("Overlay/modals/incomeWindow"), nullptr);
}

TEST_F(ColonyTest, TheAwaySummaryIsForTimeAwayNotForATripThroughTheGamesScreens) {
    // Ten minutes bring ❤️+2 for the summary whichever way they pass; only absence shows it.
    struct Case {
        const char* name;
        bool background, closed, shown;
    } cases[] = {
        {"ten minutes on the level map", false, false, false},
        {"the level map, then ten minutes in the background", true, false, true},
        {"the game closed for ten minutes", false, true, true},
    };
    engine->RegisterScene("Map", [](engine::Scene&) {});
    auto& clock = dynamic_cast<engine::VirtualWallClock&>(engine->Clock());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        if (auto* income = IncomeWindowController::Instance()) income->Close();
        SaveLoadLogic::Instance()->LeaveMainScene("Map", false);
        Advance(0.5);
        ASSERT_EQ(engine->ActiveSceneName(), "Map");
        if (c.background) {
            engine->SetPaused(true);
            Frame();
            clock.Advance(600);
            engine->SetPaused(false);
            Frame();
        } else if (c.closed) {
            // The carrier goes with the process; save.txt is what the next start reads.
            for (LoadDataComponent* carrier : engine->FindObjectsOfType<LoadDataComponent>()) carrier->Destroy();
            clock.Advance(600);
        } else {
            Advance(600);
        }
        Open("MainScene");
        EXPECT_EQ(SaveLoadLogic::Instance()->backFromTrip, !c.background && !c.closed);
        EXPECT_GE(Gm()->timePassedTrue, 600) << "the catch-up counts the time all the same";
        EXPECT_EQ(IncomeWindowController::Instance()->shown, c.shown);
        EXPECT_EQ(engine->FindWidget("Overlay/modals/incomeWindow") != nullptr, c.shown);
    }
}

TEST_F(ColonyScreenTest, BoostBadgesOpenTheirDescription) {
    DismissFirstStart();
    Boosts()->UseBoost(2);
    Frame();
    ASSERT_TRUE(Tap("MainScene/colony/boosts/boost0"));
    Frame();
    ASSERT_NE(engine->FindWidget("Overlay/modals/boostDialog"), nullptr);
    EXPECT_EQ(BoostStripView::Instance()->boostDiscName->text, Boosts()->boostList[2].name);
    ASSERT_TRUE(Tap("Overlay/modals/boostDialog/window/buttons/close"));
    EXPECT_EQ(Boosts()->shownBoost, -1);
    Frame();
    EXPECT_EQ(engine->FindWidget("Overlay/modals/boostDialog"), nullptr);
}

}  // namespace

namespace {

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f && b.y < a.y + a.h - 0.5f;
}

// The last tap effect floating over a row.
std::string LastEffect(size_t row) {
    auto* view = WorksView::Instance();
    if (!view || row >= view->workObjects.size() || !view->workObjects[row].lastFx) return "";
    return view->workObjects[row].lastFx->text;
}

TEST_F(ColonyScreenTest, ATapShowsWhatItBringsInTheMaterialsUnits) {
    DismissFirstStart();
    ASSERT_TRUE(Tap("MainScene/tabs/worksTab"));
    ASSERT_TRUE(Tap("MainScene/works/rows/content/row0/tap"));
    Frame();
    ASSERT_TRUE(Tap("Overlay/modals/firstTap/window/close"));
    const std::string wood = Res()->GetResourseSprite(0).substr(6);  // the material's emoji
    for (bool boosted : {false, true}) {
        SCOPED_TRACE(boosted);
        if (boosted) WorksGui()->OnWorkAd();  // the advert paid: three times the yield for 30 s
        float points = WorksGui()->streaksPowers[WorksGui()->streakLvl] * static_cast<float>(WorksGui()->GetTapPower(0));
        float before = Bonus()->resTimer[0];
        ASSERT_TRUE(Tap("MainScene/works/rows/content/row0/tap"));
        Frame();
        EXPECT_GE(Bonus()->resTimer[0] - before, points - 0.01f);
        ASSERT_GT(points, 0);
        ASSERT_LT(points, 3600);  // less than a unit: the effect tells the share of the next one
        EXPECT_EQ(LastEffect(0), "+" + MiscFunc::OneDecimal(points / 36.f) + "% " + wood);
    }
    EXPECT_EQ(WorksGUIController::TapGainText(5400, "emoji:🪵"), "+1.5 🪵");
    // The tap power label shows the boost and its time left while it runs.
    auto* label = WorksView::Instance()->workObjects.at(0).tapText;
    EXPECT_NE(label->text.find("×3 0:29"), std::string::npos) << label->text;
    Advance(10);
    EXPECT_NE(label->text.find("×3 0:19"), std::string::npos) << label->text;
    Advance(21);
    EXPECT_EQ(label->text.find("×3"), std::string::npos) << label->text;
}

TEST_F(ColonyScreenTest, QuickTapsFloatTheirNumbersInTheTapButtonWithoutPilingUp) {
    DismissFirstStart();
    ASSERT_TRUE(Tap("MainScene/tabs/worksTab"));
    ASSERT_TRUE(Tap("MainScene/works/rows/content/row0/tap"));
    Frame();
    ASSERT_TRUE(Tap("Overlay/modals/firstTap/window/close"));
    auto& row = WorksView::Instance()->workObjects.at(0);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("tap " + std::to_string(i));
        ASSERT_TRUE(Tap("MainScene/works/rows/content/row0/tap"));
        Frame();
        engine::Rect tap = row.tap->WorldRect(), name = row.nameText->WorldRect(), rate = row.activeText->WorldRect();
        std::vector<engine::Rect> shown;
        for (const auto& fx : row.effects->Children()) {
            if (!fx->VisibleInTree() || fx->opacity <= 0) continue;
            // What shows of it: the tap button's upper part clips it.
            engine::Rect r = fx->WorldRect(), clip = row.effects->WorldRect();
            float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
            float x1 = std::min(r.x + r.w, clip.x + clip.w), y1 = std::min(r.y + r.h, clip.y + clip.h);
            if (x1 <= x0 || y1 <= y0) continue;
            engine::Rect seen{x0, y0, x1 - x0, y1 - y0};
            EXPECT_TRUE(player::Inside(tap, seen)) << fx->Path();
            EXPECT_FALSE(Overlaps(seen, name) || Overlaps(seen, rate)) << fx->Path();
            for (const engine::Rect& o : shown) EXPECT_FALSE(Overlaps(seen, o)) << fx->Path() << " piles up";
            shown.push_back(seen);
        }
        EXPECT_FALSE(shown.empty()) << "a tap shows what it brings";
    }
}

TEST_F(ColonyScreenTest, HiddenWorkRowsWaitForTheirTabAndKeepOneTapListener) {
    DismissFirstStart();
    auto& row = WorksView::Instance()->workObjects.at(0);
    std::string shown = row.activeText->text;
    Wear(0, 0, Constants::SIMPLE, 120, ToolIncome::ACTIVE);  // two units a minute more
    Advance(0.5);
    EXPECT_EQ(row.activeText->text, shown);  // the colony tab shows: the rows are left alone
    ASSERT_TRUE(Tap("MainScene/tabs/worksTab"));
    EXPECT_NE(row.activeText->text, shown);
    EXPECT_NE(row.activeText->text.find("+2 "), std::string::npos) << row.activeText->text;
    for (const auto& r : WorksView::Instance()->workObjects) EXPECT_EQ(r.tap->onClick.Count(), 1u);
}

}  // namespace
