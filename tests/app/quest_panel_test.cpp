// The quest strip and dialog on the real colony screen, and the threat buttons the first
// quests keep locked, all through taps.
#include <gtest/gtest.h>

#include "app/player_tap.h"
#include "app/views/quest_panel_view.h"
#include "app/views/top_message_view.h"
#include "core/colony_model.h"
#include "economy/colony_fixture.h"
#include "quests/quest_manager.h"
#include "quests/task.h"

namespace {

constexpr const char* kStrip = "MainScene/colony/ground/questStrip";
constexpr const char* kDialog = "Overlay/modals/questPanel/window";

bool SameColour(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

class QuestPanelTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        RegisterLevelScene(*engine);
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        Advance(2);  // the first quest starts once the texts are read
        ASSERT_NE(Qm(), nullptr);
        ASSERT_TRUE(Qm()->quest);
    }
    QuestManager* Qm() { return QuestManager::Instance(); }
    ::testing::AssertionResult Tap(const std::string& path) { return player::Tap(*engine, path); }
    engine::Text* TextAt(const std::string& path) { return dynamic_cast<engine::Text*>(engine->FindWidget(path)); }
    bool Shown(const std::string& path) {
        engine::Widget* w = engine->FindWidget(path);
        return w && w->VisibleInTree();
    }
};

// Each task's line is green once met and red while not (an optional one purple), the strip
// counts the met ones, and the hand-in shows only when every task is met.
TEST_F(QuestPanelTest, TheLinesFollowTheTasksAndTheHandInWaitsForTheLast) {
    ColonyModel::Instance().SetResourse(0, 0);
    Qm()->quest->tasksState = std::vector<bool>(3, false);
    Qm()->quest->tasks[2]->mandatory = false;  // the kit's task made optional: its own colour
    Qm()->CheckTasks();
    Qm()->changed.Emit();
    Frame();
    EXPECT_EQ(TextAt(std::string(kStrip) + "/progress")->text, "0/2");
    ASSERT_TRUE(Tap(kStrip));
    const std::string tasks = std::string(kDialog) + "/tasks/task";
    auto colour = [&](int k) { return TextAt(tasks + std::to_string(k) + "/text")->color; };
    EXPECT_EQ(TextAt(std::string(kDialog) + "/header/title")->text, Loc("q1Name"));
    EXPECT_EQ(TextAt(tasks + "0/text")->text, Loc("q1t1"));
    EXPECT_TRUE(SameColour(colour(0), QuestPanelView::kToDo));
    EXPECT_TRUE(SameColour(colour(1), QuestPanelView::kToDo));
    EXPECT_TRUE(SameColour(colour(2), QuestPanelView::kOptional));
    EXPECT_EQ(TextAt(std::string(kDialog) + "/reward")->text, Qm()->RewardLine());
    EXPECT_FALSE(Shown(std::string(kDialog) + "/buttons/getRewardBt"));

    // The timber gathered while the dialog is open: its line turns green there and then.
    ASSERT_TRUE(ColonyModel::Instance().SetResourse(0, 10));
    Frame();
    EXPECT_TRUE(SameColour(colour(0), QuestPanelView::kDone));
    EXPECT_EQ(TextAt(std::string(kStrip) + "/progress")->text, "1/2");
    EXPECT_FALSE(Shown(std::string(kDialog) + "/buttons/getRewardBt"));

    Qm()->quest->tasksState = std::vector<bool>(3, true);
    Qm()->CheckTasks();
    Frame();
    ASSERT_TRUE(Qm()->questCompleted);
    EXPECT_TRUE(Shown(std::string(kDialog) + "/buttons/getRewardBt"));
    EXPECT_TRUE(engine->FindWidget(std::string(kDialog) + "/buttons/getRewardBt")->animator.GetBool("Focus"));
    EXPECT_TRUE(engine->FindWidget(kStrip)->animator.GetBool("Focus"));
    for (int k : {0, 1}) EXPECT_TRUE(SameColour(colour(k), QuestPanelView::kDone)) << k;

    // Handed in: the reward is paid and shown, the dialog goes, the strip shows the next quest.
    const int timber = ColonyModel::Instance().Resourse(0);
    ASSERT_TRUE(Tap(std::string(kDialog) + "/buttons/getRewardBt"));
    Frame();
    EXPECT_EQ(ColonyModel::Instance().Resourse(0), timber + 20);
    EXPECT_EQ(Qm()->quest->id, 1);
    EXPECT_EQ(engine->FindWidget("Overlay/modals/questPanel"), nullptr);
    ASSERT_NE(engine->Modals().Top(), nullptr);
    EXPECT_EQ(engine->Modals().Top()->name, "rewardPanel");
    EXPECT_EQ(TextAt(std::string(kStrip) + "/name")->text, Loc("q2Name"));
    EXPECT_EQ(TextAt(std::string(kStrip) + "/progress")->text, "0/2");
    EXPECT_FALSE(engine->FindWidget(kStrip)->animator.GetBool("Focus"));
}

// The placeholder after the chain: its title, no tasks, no count, no reward line, no hand-in.
TEST_F(QuestPanelTest, ThePlaceholderShowsItsTitleAlone) {
    Qm()->StartQuest(QuestManager::kChainLength);
    Frame();
    EXPECT_FALSE(Shown(std::string(kStrip) + "/progress"));
    ASSERT_TRUE(Tap(kStrip));
    EXPECT_EQ(TextAt(std::string(kDialog) + "/header/title")->text, Loc("qNA"));
    EXPECT_TRUE(engine->FindWidget(std::string(kDialog) + "/tasks")->Children().empty());
    EXPECT_FALSE(Shown(std::string(kDialog) + "/reward"));
    EXPECT_FALSE(Shown(std::string(kDialog) + "/buttons/getRewardBt"));
    ASSERT_TRUE(Tap(std::string(kDialog) + "/buttons/close"));
    EXPECT_EQ(engine->Modals().Count(), 0u);
}

// On the first two quests the attack button leads nowhere and says which quest opens it; the
// third quest opens it (and tells of its attack), and so does a colony with no quest at all (a
// save from before the quests).
TEST_F(QuestPanelTest, TheAttackButtonSaysWhatOpensItUntilTheThirdQuest) {
    const std::string attack = "MainScene/nav/attackBt";
    for (int quest : {0, 1}) {
        SCOPED_TRACE(quest);
        Qm()->StartQuest(quest);
        Advance(TopMessageView::kShowSeconds + 0.5);  // the last notice gone
        ASSERT_TRUE(Tap(attack));
        Advance(0.5);
        EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
        EXPECT_TRUE(Shown("MainScene/topMessage"));
        EXPECT_EQ(TextAt("MainScene/topMessage/frame/line0")->text, Qm()->ButtonRequirement(QuestManager::ATTACK_BT));
        EXPECT_NE(TextAt(attack + "/label")->text.find("🔒"), std::string::npos);
    }
    Qm()->StartQuest(2);
    Frame();
    ASSERT_NE(engine->Modals().Top(), nullptr);
    EXPECT_EQ(engine->Modals().Top()->name, "questEventAlert");
    ASSERT_TRUE(Tap("Overlay/modals/questEventAlert/window/ok"));
    EXPECT_FALSE(Qm()->eventAlertShown);
    EXPECT_EQ(TextAt(attack + "/label")->text, Loc("attack"));
    ASSERT_TRUE(Tap(attack));
    Advance(0.5);
    EXPECT_EQ(engine->ActiveSceneName(), "LevelScene");
}

TEST_F(QuestPanelTest, AColonyWithNoQuestKeepsItsButtonsAndShowsNoStrip) {
    Qm()->quest = nullptr;
    Qm()->evAtBtEnable.assign(2, false);
    Qm()->changed.Emit();
    Frame();
    EXPECT_FALSE(Shown(kStrip));
    EXPECT_EQ(TextAt("MainScene/nav/attackBt/label")->text, Loc("attack"));
    ASSERT_TRUE(Tap("MainScene/nav/attackBt"));
    Advance(0.5);
    EXPECT_EQ(engine->ActiveSceneName(), "LevelScene");
}

}  // namespace
