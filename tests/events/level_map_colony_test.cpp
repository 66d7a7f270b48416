// The colony's side of the map: the main menu and its skill-tree button, the healing dialog,
// the tabs, the tutorial's highlight, and the trip colony -> map -> colony with the state kept.
#include "app/player_tap.h"
#include "battle/attack_translator.h"
#include "battle/units_manager.h"
#include "core/threat.h"
#include "economy/colony_fixture.h"
#include "events/colony_navigation.h"
#include "events/level_scene_logic.h"
#include "events/main_menu_logic.h"
#include "persistence/load_data_component.h"
#include "persistence/save_load_logic.h"
#include "ui/ui_focus_manager.h"

namespace {

// Tests start on a loaded colony screen with no dialog up and move through it by widget paths, as
// a player would. Where a rule matters more than a picture, they read the logic objects beside the
// widgets.
class ColonyNavTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        RegisterLevelScene(*engine);
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        // Later checks count the open dialogs exactly, one after a button and none after the back
        // key, so a start card left up would spoil them.
        ASSERT_EQ(engine->Modals().Count(), 0u);
    }
    ::testing::AssertionResult Tap(const std::string& path) { return player::Tap(*engine, path); }
    // Gives null for a path that is not there, which the tests use to tell a dialog that is gone
    // from one that is only hidden.
    engine::Widget* W(const std::string& path) { return engine->FindWidget(path); }
};

TEST_F(ColonyNavTest, TheSkillTreeButtonWaitsForATrainingGround) {
    int opened = 0;
    MainMenuLogic::Instance()->onOpenSkills.AddListener([&] { ++opened; });
    // The level doubles as the expected number of openings, because the counter runs on through
    // both passes: at level 0 the click is refused and it stays 0, at level 1 the click is let
    // through once and it becomes 1.
    for (int level : {0, 1}) {
        SCOPED_TRACE("training ground level " + std::to_string(level));
        ColonyModel::Instance().SetBuildLvl(BuildingsManager::TRAINING_GROUND, level);
        ColonyModel::Instance().SetBuildLvl(BuildingsManager::TRAINING_GROUND, level);
        ASSERT_TRUE(Tap("MainScene/nav/menuBt"));
        Frame();
        const std::string skills = "Overlay/modals/mainMenu/window/skillsBt";
        ASSERT_NE(W(skills), nullptr);
        EXPECT_EQ(dynamic_cast<engine::Button*>(W(skills))->interactable, level > 0);
        EXPECT_EQ(W("Overlay/modals/mainMenu/window/skillsHint")->visible, level == 0);
        MainMenuLogic::Instance()->OnSkillsBtClick();  // refused without the building whatever the button shows
        EXPECT_EQ(opened, level);
        // A refused click leaves the menu up, so this pass closes it by hand. At level 1 opening
        // the skills has to close it, and the checks below hold for both ways.
        if (level == 0) {
            ASSERT_TRUE(Tap("Overlay/modals/mainMenu/window/close"));
        }
        Frame();
        Frame();
        EXPECT_FALSE(MainMenuLogic::Instance()->mainMenuCanvas);
        EXPECT_EQ(W("Overlay/modals/mainMenu"), nullptr);
    }
}

// Each of the menu's buttons that leads on closes the menu and opens what it names.
TEST_F(ColonyNavTest, TheMenusButtonsOpenWhatTheyName) {
    // Without a training ground the skills button is refused, and its row in the table below would
    // open nothing.
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::TRAINING_GROUND, 1);
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::TRAINING_GROUND, 1);
    const std::pair<const char*, const char*> buttons[] = {{"settingsBt", "settings"}, {"skillsBt", "skillsScreen"},
                                                                {"statsBt", "statsPanel"}};
    for (const auto& [button, dialog] : buttons) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Tap("MainScene/nav/menuBt"));
        Frame();
        ASSERT_TRUE(Tap(std::string("Overlay/modals/mainMenu/window/") + button));
        Frame();
        Frame();
        EXPECT_EQ(W("Overlay/modals/mainMenu"), nullptr);
        EXPECT_FALSE(MainMenuLogic::Instance()->mainMenuCanvas);
        // One dialog, not two: the menu must be gone from the stack rather than lie under what it
        // opened.
        ASSERT_EQ(engine->Modals().Count(), 1u);
        EXPECT_EQ(engine->Modals().Top()->name, dialog);
        engine->Input().backPressed = true;
        Frame();
        Frame();
        EXPECT_EQ(engine->Modals().Count(), 0u);
    }
}

TEST_F(ColonyNavTest, TheHealingAlertShowsWhileHurtAndOpensItsDialog) {
    ColonyModel::Instance().SetHealth(Gm()->maxHealth);
    Frame();
    EXPECT_FALSE(W("MainScene/nav/healingAlertBt")->visible);
    ColonyModel::Instance().SetHealth(1);
    Frame();
    ASSERT_TRUE(Tap("MainScene/nav/healingAlertBt"));
    Frame();
    ASSERT_NE(W("Overlay/modals/healingDialog/window/back"), nullptr);
    ASSERT_TRUE(Tap("Overlay/modals/healingDialog/window/back"));
    Frame();
    // The controller's own reference and the widget are checked apart, since a reference left
    // behind would still say that the dialog is open.
    EXPECT_FALSE(GUIController::Instance()->healingDialog);
    EXPECT_EQ(W("Overlay/modals/healingDialog"), nullptr);
}

TEST_F(ColonyNavTest, TabsAndTheTutorialsHighlightFollowTheRules) {
    GUIController::Instance()->OnGuiChange(1);
    Frame();
    EXPECT_TRUE(W("MainScene/works")->visible);
    EXPECT_FALSE(W("MainScene/colony")->visible);
    ASSERT_TRUE(Tap("MainScene/tabs/colonyTab"));
    EXPECT_EQ(GUIController::Instance()->currentGui, 0);
    EXPECT_TRUE(W("MainScene/colony")->visible);

    UiFocusManager* focus = UiFocusManager::Instance();
    // Both highlights are on together, so one must not replace the other. The craft one lands on
    // the workshop button and the warehouse one on plot1's button; the equipment button belongs to
    // neither and shows that the focus does not spill over.
    focus->FocusCraftBt(true);
    focus->FocusWarehouseBt(true);
    Frame();
    EXPECT_TRUE(W("MainScene/tabs/workshopBt")->animator.GetBool("Focus"));
    EXPECT_TRUE(W("MainScene/colony/ground/plot1/plotBt")->animator.GetBool("Focus"));
    EXPECT_FALSE(W("MainScene/tabs/equipmentBt")->animator.GetBool("Focus"));
    focus->FocusCraftBt(false);
    Frame();
    EXPECT_FALSE(W("MainScene/tabs/workshopBt")->animator.GetBool("Focus"));
}

TEST_F(ColonyNavTest, TheTripToTheMapAndBackKeepsTheColony) {
    // A colony with progress and a few levels of its own.
    ColonyModel::Instance().SetCoins(4321);
    ColonyModel::Instance().SetResourse(3, 77);
    UnitsManager* units = UnitsManager::Instance();
    ASSERT_NE(units, nullptr);
    units->levels.assign(200, nullptr);
    for (int i = 0; i < 20; ++i) {
        auto a = std::make_shared<Attack>();
        a->power = 14 + i;
        a->stack = {{0, 1}, {10}};
        units->levels[static_cast<size_t>(i)] = a;
    }
    // Progress is a zero-based index: 2 means that indexes 0, 1 and 2 are won, so the map has to
    // open on index 3.
    units->lastCompletedLvl = 2;

    ASSERT_TRUE(Tap("MainScene/nav/attackBt"));
    // The colony shows its loading screen for a frame before it goes.
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_TRUE(W("MainScene/loadCover")->visible);
    Advance(0.5);
    ASSERT_EQ(engine->ActiveSceneName(), "LevelScene");
    EXPECT_TRUE(units->isEquiped);
    ASSERT_NE(AttackTranslator::Instance(), nullptr);
    // The carrier goes along empty, because the player picks a camp only on the map.
    EXPECT_EQ(AttackTranslator::Instance()->threat, nullptr);
    ASSERT_EQ(engine->FindObjectsOfType<LoadDataComponent>().size(), 1u) << "the colony travels in its carrier";
    EXPECT_EQ(LevelSceneLogic::Instance()->chosen, 3);
    EXPECT_TRUE(LevelSceneLogic::Instance()->problem.empty());

    ASSERT_TRUE(Tap("LevelScene/page/footer/buttons/backBt"));
    Advance(2);
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    // The colony has to come back from the component that travelled with it, not from a save file;
    // the coins and resource 3 below are the values set before the trip.
    EXPECT_EQ(SaveLoadLogic::Instance()->loadedFrom, "carrier");
    EXPECT_EQ(Gm()->coinCount, 4321);
    EXPECT_EQ(Res()->resoursesCount[3], 77);
    EXPECT_EQ(AttackTranslator::Instance(), nullptr);
    EXPECT_FALSE(W("MainScene/loadCover")->visible) << "the cover fades once the colony is back";

    // And again: the second trip finds the colony as the first one left it.
    ASSERT_TRUE(Tap("MainScene/nav/attackBt"));
    Advance(0.5);
    ASSERT_EQ(engine->ActiveSceneName(), "LevelScene");
    engine->Input().backPressed = true;  // the back key takes the way back as well
    Advance(2);
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_EQ(Gm()->coinCount, 4321);
}

}  // namespace
