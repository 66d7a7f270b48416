// The survivors' window as a player uses it: taps through hit testing on the colony screen.
#include <gtest/gtest.h>

#include "app/player_tap.h"
#include "characters/skill_manager.h"
#include "characters/skills_manager.h"
#include "characters/stats_window.h"
#include "economy/buildings_manager.h"
#include "economy/colony_fixture.h"
#include "platform/headless/headless_backend.h"

namespace {

// Fixture that runs the colony screen on a headless backend, so taps given by widget path go
// through layout and hit testing. The tests check both what the widgets show and the SkillManager
// state behind them. The first-start cards are dismissed first, since one left open could take a
// tap.
class CharactersWindowTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        // The engine gets only a raw pointer, so the fixture owns the backend and must keep it
        // alive while the engine may use it.
        backend_ = std::make_unique<engine::HeadlessBackend>(720, 1560, AssetsPath());
        engine->SetBackend(backend_.get());
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        // Resource 10 pays for a class: from 100, one choice at 25 leaves 75, still enough for the
        // next character to open the chooser.
        ColonyModel::Instance().SetResourse(10, 100);
        Frame();
        Frame();
    }
    void TearDown() override {
        // Cleared before the base teardown and before backend_ is destroyed with the fixture;
        // otherwise the engine would be left holding a dangling pointer.
        engine->SetBackend(nullptr);
        ColonyTest::TearDown();
    }
    ::testing::AssertionResult Tap(const std::string& path) { return player::Tap(*engine, path); }
    std::unique_ptr<engine::HeadlessBackend> backend_;
};

TEST_F(CharactersWindowTest, ATakenClassIsDimmedAndItsPanelIgnoresTaps) {
    SkillManager& sm = *SkillManager::Instance();
    const std::string chars = "MainScene/characters/body/chars/content/";
    ASSERT_TRUE(Tap("MainScene/nav/colonyBts/charactersBt"));
    ASSERT_TRUE(Tap(chars + "char0/mid/chooseClass/chooseClassBt"));
    ASSERT_TRUE(Tap("Overlay/modals/classChooser/window/class1"));  // RANGER
    ASSERT_TRUE(Tap("Overlay/modals/classChooser/window/accept"));
    Frame();
    EXPECT_EQ(sm.charStats[0].classType, Skill::RANGER);
    EXPECT_EQ(Res()->resoursesCount[10], 75);
    EXPECT_EQ(engine->FindWidget("Overlay/modals/classChooser"), nullptr);
    EXPECT_FALSE(engine->FindWidget(chars + "char0/mid/chooseClass")->visible);
    EXPECT_TRUE(engine->FindWidget(chars + "char0/mid/slots")->visible);

    ASSERT_TRUE(Tap(chars + "char1/mid/chooseClass/chooseClassBt"));
    Frame();
    engine::Widget* ranger = engine->FindWidget("Overlay/modals/classChooser/window/class1");
    ASSERT_NE(ranger, nullptr);
    EXPECT_FLOAT_EQ(ranger->opacity, 0.5f);
    engine::Widget* warrior = engine->FindWidget("Overlay/modals/classChooser/window/class0");
    EXPECT_FLOAT_EQ(warrior->opacity, 0.8f);  // open, not yet chosen
    ASSERT_TRUE(Tap("Overlay/modals/classChooser/window/class1"));
    Frame();
    // The tap is expected to land, yet choice stays -1, meaning no class is chosen, so accept
    // remains disabled and dimmed to 0.6.
    EXPECT_EQ(sm.classChooser.choice, -1);
    auto* accept = engine->FindWidget("Overlay/modals/classChooser/window/accept");
    EXPECT_FALSE(dynamic_cast<engine::Button*>(accept)->interactable);
    EXPECT_FLOAT_EQ(accept->opacity, 0.6f);
    // The chosen class stands out, the others step back.
    ASSERT_TRUE(Tap("Overlay/modals/classChooser/window/class0"));
    Frame();
    EXPECT_FLOAT_EQ(warrior->opacity, 1.f);
    EXPECT_FLOAT_EQ(ranger->opacity, 0.5f);
    EXPECT_FLOAT_EQ(accept->opacity, 1.f);
    // Without the essence the class button is greyed and takes no tap.
    ASSERT_TRUE(Tap("Overlay/modals/classChooser/window/header/close"));
    // One below the 25 a class costs, so the check sits right at the limit. The frames let the
    // window pick up the new amount before the button is read.
    ColonyModel::Instance().SetResourse(10, 24);
    Frame();
    Frame();
    auto* classBt = dynamic_cast<engine::Button*>(engine->FindWidget(chars + "char1/mid/chooseClass/chooseClassBt"));
    EXPECT_FALSE(classBt->interactable);
}

// Slot 0 holds the active skill and slot 1 the passive one. The chooser is opened from slot 0, but
// the skill's own kind decides where it goes: 102 is passive, so it lands at index 1 and index 0
// stays 0, meaning empty.
TEST_F(CharactersWindowTest, APassiveSkillChosenFromTheActiveSlotFillsThePassiveSlot) {
    SkillManager& sm = *SkillManager::Instance();
    const std::string chars = "MainScene/characters/body/chars/content/";
    const std::string chooser = "Overlay/modals/skillChooser/window/";
    ASSERT_TRUE(Tap("MainScene/nav/colonyBts/charactersBt"));
    ASSERT_TRUE(Tap(chars + "char2/mid/chooseClass/chooseClassBt"));
    ASSERT_TRUE(Tap("Overlay/modals/classChooser/window/class0"));  // WARRIOR
    ASSERT_TRUE(Tap("Overlay/modals/classChooser/window/accept"));
    ASSERT_TRUE(Tap(chars + "char2/mid/slots/slot0"));
    ASSERT_TRUE(Tap(chooser + "tiers/tier0/skill102"));
    // Each tap on upgrade adds one level: 102 goes from 0 to 1 here, drawn as one filled dot of
    // three, and the later tap makes it 2.
    ASSERT_TRUE(Tap(chooser + "detail/buttons/upgradeBt"));
    ASSERT_TRUE(Tap(chooser + "detail/buttons/selectBt"));
    Frame();
    EXPECT_EQ(sm.charStats[2].skillInds, (std::vector<int>{0, 102}));
    EXPECT_EQ(engine->FindWidget("Overlay/modals/skillChooser"), nullptr);
    auto* dots = dynamic_cast<engine::Text*>(engine->FindWidget(chars + "char2/mid/slots/slot1/texts/dots"));
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->text, "●○○");
    // Opened again, the skill already chosen cannot be chosen but can still be upgraded.
    ASSERT_TRUE(Tap(chars + "char2/mid/slots/slot1"));
    ASSERT_TRUE(Tap(chooser + "tiers/tier0/skill102"));
    Frame();
    EXPECT_FALSE(dynamic_cast<engine::Button*>(engine->FindWidget(chooser + "detail/buttons/selectBt"))->interactable);
    ASSERT_TRUE(Tap(chooser + "detail/buttons/upgradeBt"));
    EXPECT_EQ(sm.GetSkillById(102)->lvl, 2);
}

TEST_F(CharactersWindowTest, TheDescriptionButtonsKeepTheirPlaceSoASecondTapClosesTheOpenOne) {
    ASSERT_TRUE(Tap("MainScene/nav/colonyBts/charactersBt"));
    auto* ctrl = StatsGuiController::Instance();
    ASSERT_NE(ctrl, nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string disc = "MainScene/characters/body/discs/disc" + std::to_string(i);
        // Measured while the panels are closed, then used for the second tap as plain coordinates.
        // Tapping by path would find the button wherever it had moved to and so could not reveal a
        // shift.
        engine::Rect closed = engine->FindWidget(disc)->WorldRect();
        ASSERT_TRUE(Tap(disc));
        Frame();
        EXPECT_EQ(ctrl->discription, i);
        EXPECT_TRUE(engine->FindWidget("MainScene/characters/body/discription")->VisibleInTree());
        engine::Rect open = engine->FindWidget(disc)->WorldRect();
        EXPECT_FLOAT_EQ(open.y, closed.y) << "the buttons jump when a panel opens";
        // The same spot again: the same button, which closes its panel.
        ASSERT_TRUE(player::TapAt(*engine, {closed.x + closed.w / 2, closed.y + closed.h / 2}));
        Frame();
        EXPECT_EQ(ctrl->discription, -1);
    }
}

TEST_F(CharactersWindowTest, TheSquadSkillsShowTheirNamesLevelsAndPricesAcrossTheWindow) {
    // Level 4 lists four skills. Levels are set before the window opens so that the cards cover a
    // skill in progress (1 of 3), one not learned (skill 2, left at 0) and one at its maximum (3
    // of 3).
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::TRAINING_GROUND, 4);
    SkillManager& sm = *SkillManager::Instance();
    sm.GetSkillById(1)->lvl = 1;
    sm.GetSkillById(3)->lvl = 3;
    Frame();
    ASSERT_TRUE(Tap("MainScene/nav/colonyBts/charactersBt"));
    ASSERT_TRUE(Tap("MainScene/characters/body/skillsScreenBt"));
    Frame();
    const std::string window = "Overlay/modals/skillsScreen/window";
    // Gives "(none)" for a missing widget or one that is not text, so a wrong path fails the
    // comparison instead of dereferencing null.
    auto text = [&](const std::string& path) {
        auto* t = dynamic_cast<engine::Text*>(engine->FindWidget(window + "/skills/" + path));
        return t ? t->text : "(none)";
    };
    const Skill& learned = *sm.GetSkillById(1);
    std::vector<ActiveSkillPtr> listed = SkillsManager::Instance()->Listed();
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(text("skill1/texts/name"), Loc(listed[0]->name));
    // cost is indexed by the current level: skill 1 at level 1 shows cost[1] for its next step,
    // skill 2 at level 0 shows cost[0], and skill 3 at level 3 has no next step, so no price.
    EXPECT_EQ(text("skill1/texts/meta"), Loc("lvl") + ". 1/3 · ✨ " + std::to_string(learned.cost[1]));
    EXPECT_EQ(text("skill2/texts/meta"), Loc("skill_not_learned") + " · ✨ " + std::to_string(sm.GetSkillById(2)->cost[0]));
    EXPECT_EQ(text("skill3/texts/meta"), Loc("lvl") + ". 3/3 · " + Loc("skill_max_short"));
    // The cards fill the window's width under the centred slots, two to a row.
    engine::Rect w = engine->FindWidget(window)->WorldRect();
    engine::Rect first = engine->FindWidget(window + "/skills/skill1")->WorldRect();
    engine::Rect second = engine->FindWidget(window + "/skills/skill2")->WorldRect();
    EXPECT_NEAR(first.x - w.x, w.x + w.w - (second.x + second.w), 1) << "the cards hang to one side";
    EXPECT_FLOAT_EQ(first.y, second.y);
    ASSERT_TRUE(Tap(window + "/skills/skill2"));
    Frame();
    EXPECT_EQ(dynamic_cast<engine::Text*>(engine->FindWidget(window + "/detail/texts/name"))->text, Loc(listed[1]->name));
}

}  // namespace
