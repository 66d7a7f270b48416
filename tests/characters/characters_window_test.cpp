// The survivors' window as a player uses it: taps through hit testing on the colony screen.
#include <gtest/gtest.h>

#include "app/player_tap.h"
#include "characters/skill_manager.h"
#include "economy/colony_fixture.h"
#include "platform/headless/headless_backend.h"

namespace {

class CharactersWindowTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        backend_ = std::make_unique<engine::HeadlessBackend>(720, 1560, AssetsPath());
        engine->SetBackend(backend_.get());
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        Res()->resoursesCount[10] = 100;
        Frame();
        Frame();
    }
    void TearDown() override {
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
    ASSERT_TRUE(Tap("Overlay/modals/classChooser/window/class1"));
    Frame();
    EXPECT_EQ(sm.classChooser.choice, -1);
    auto* accept = engine->FindWidget("Overlay/modals/classChooser/window/accept");
    EXPECT_FALSE(dynamic_cast<engine::Button*>(accept)->interactable);
    // Without the essence the class button is greyed and takes no tap.
    ASSERT_TRUE(Tap("Overlay/modals/classChooser/window/header/close"));
    Res()->resoursesCount[10] = 24;
    Frame();
    Frame();
    auto* classBt = dynamic_cast<engine::Button*>(engine->FindWidget(chars + "char1/mid/chooseClass/chooseClassBt"));
    EXPECT_FALSE(classBt->interactable);
}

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

}  // namespace
