// The guided practice's rules: which requests show a panel and move the step, the panels' fade
// on the virtual clock, the steps that lead on to the next one, and the highlights they set.
#include <gtest/gtest.h>

#include "core/practice_logic.h"
#include "platform/engine_fixture.h"
#include "ui/settings_manager.h"
#include "ui/ui_focus_manager.h"

namespace {

class PracticeLogicTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene("Practice", [](engine::Scene& s) {
            s.Add<SettingsManager>();
            s.Add<UiFocusManager>();
            s.Add<PracticeLogic>();
        });
        engine->LoadScene("Practice");
        Frame();
        Frame();
        practice = PracticeLogic::Instance();
        settings = SettingsManager::Instance();
        ASSERT_TRUE(practice && settings);
    }
    void SetStep(int ind, bool mode = true) {
        settings->settingsState.practiceInd = ind;
        settings->settingsState.practiceMode = mode;
    }
    // Lets the shown panel come in whole and presses its button; true when it was pressed.
    bool Dismiss() {
        Advance(PracticeLogic::PartPause(practice->shown) * PracticeLogic::PartCount(practice->shown) + 0.05);
        bool pressed = practice->OnPanelBtClick().ok;
        Advance(0.2);
        return pressed;
    }
    PracticeLogic* practice = nullptr;
    SettingsManager* settings = nullptr;
};

TEST_F(PracticeLogicTest, AStepShowsOnlyInItsTurnAndTheFirstThreeAlways) {
    struct Case {
        const char* what;
        int practiceInd;
        bool practiceMode;
        int requested;
        bool shows;
        int indAfter;
    } cases[] = {
        {"step 4 while the practice is at 3", 3, true, 4, false, 3},
        {"step 3 in its turn", 3, true, 3, true, 4},
        {"step 0 whatever the step", 5, false, 0, true, 6},
        {"step 1 whatever the step", 0, false, 1, true, 1},
        {"step 2 whatever the step", 8, true, 2, true, 9},
        {"step 6 in its turn but the practice declined", 6, false, 6, false, 6},
        {"step 8 in its turn", 8, true, 8, true, 9},
        {"no step 9", 9, true, 9, false, 9},
        {"no step -1", 0, true, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        practice->Restart();  // a clean panel state
        practice->ClosePanel();
        while (practice->Busy()) practice->ClosePanel();
        SetStep(c.practiceInd, c.practiceMode);
        practice->StartPractice(c.requested);
        EXPECT_EQ(practice->shown, c.shows ? c.requested : PracticeLogic::kNone);
        EXPECT_EQ(practice->PracticeInd(), c.indAfter);
        EXPECT_EQ(settings->settingsState.practiceInd, c.indAfter) << "the settings keep the step";
    }
}

TEST_F(PracticeLogicTest, PartsFadeInOnGameTimeAndTheButtonWaitsForTheLast) {
    SetStep(0);
    practice->StartPractice(0);
    ASSERT_EQ(practice->shown, PracticeLogic::expLvl);
    ASSERT_EQ(practice->partOpacity.size(), 3u);
    Advance(0.25);
    EXPECT_NEAR(practice->partOpacity[0], 0.5f, 0.05f) << "+0.02 every 0.01 s";
    EXPECT_EQ(practice->partOpacity[1], 0.f) << "the second part waits 0.8 s";
    Advance(0.5);
    EXPECT_EQ(practice->partOpacity[0], 1.f);
    EXPECT_EQ(practice->partOpacity[1], 0.f);
    Advance(0.1);  // 0.85 s
    EXPECT_GT(practice->partOpacity[1], 0.f);
    EXPECT_EQ(practice->partOpacity[2], 0.f);
    Advance(1.5);  // 2.35 s: the last part is in, its pause not over
    EXPECT_GT(practice->partOpacity[2], 0.f);
    EXPECT_FALSE(practice->buttonEnabled);
    EXPECT_FALSE(practice->OnPanelBtClick().ok) << "refused until the panel has come in";
    Advance(0.1);
    EXPECT_TRUE(practice->buttonEnabled);

    // Out: -0.08 every 0.01 s, hidden at 0 with its opacity back at 1.
    ASSERT_TRUE(practice->OnPanelBtClick().ok);
    EXPECT_FALSE(practice->OnPanelBtClick().ok) << "once";
    Advance(0.1);
    EXPECT_NEAR(practice->opacity, 0.2f, 0.05f);
    EXPECT_EQ(practice->shown, PracticeLogic::expLvl) << "still fading";
    Advance(0.05);
    EXPECT_EQ(practice->opacity, 1.f);
    EXPECT_NE(practice->shown, PracticeLogic::expLvl);
}

TEST_F(PracticeLogicTest, TheBattlePanelGoesSlowerAndAStoppedClockCountsRealTime) {
    practice->StartBattleScenePractice();
    ASSERT_EQ(practice->shown, PracticeLogic::battle);
    Advance(1.4);
    EXPECT_EQ(practice->partOpacity[1], 0.f) << "1.5 s between the battle panel's parts";
    Advance(0.2);
    EXPECT_GT(practice->partOpacity[1], 0.f);

    // Game time paces the parts; with the clock stopped (an event, an advert) real time does.
    practice->ClosePanel();
    engine->SetTimeScale(2);
    practice->StartAttackScenePractice();
    Advance(0.45);
    EXPECT_GT(practice->partOpacity[1], 0.f) << "twice as fast at the speed-up";
    practice->ClosePanel();
    engine->SetTimeScale(0);
    practice->StartAttackScenePractice();
    Advance(2.5);
    EXPECT_TRUE(practice->buttonEnabled);

    // Held behind another dialog, nothing moves.
    practice->ClosePanel();
    engine->SetTimeScale(1);
    practice->StartAttackScenePractice();
    practice->Hold(true);
    Advance(3);
    EXPECT_EQ(practice->partOpacity[0], 0.f);
    EXPECT_FALSE(practice->buttonEnabled);
}

TEST_F(PracticeLogicTest, TheButtonsLeadFromStepToStepAndTheHighlightsFollow) {
    UiFocusManager* focus = UiFocusManager::Instance();
    practice->Welcome(true);
    EXPECT_TRUE(settings->settingsState.practiceMode);
    ASSERT_EQ(practice->shown, PracticeLogic::expLvl);
    ASSERT_TRUE(Dismiss());
    EXPECT_EQ(practice->shown, PracticeLogic::quest) << "the first panel's button asks for the second";
    ASSERT_TRUE(Dismiss());
    EXPECT_EQ(practice->shown, PracticeLogic::work);
    ASSERT_TRUE(Dismiss());
    EXPECT_EQ(practice->shown, PracticeLogic::kNone) << "the works' panel waits for the quest";
    EXPECT_EQ(practice->PracticeInd(), 3);

    practice->StartPractice(3);
    EXPECT_TRUE(focus->craftBt);
    // Asked while shown, a step waits for the panel in front to go.
    ASSERT_TRUE(Dismiss());
    EXPECT_EQ(practice->shown, PracticeLogic::craftItem);
    EXPECT_FALSE(focus->craftBt);
    practice->StartPractice(5);  // the workshop's tools tab while the panel shows
    EXPECT_EQ(practice->Queue().size(), 1u);
    ASSERT_TRUE(Dismiss());
    EXPECT_EQ(practice->shown, PracticeLogic::craftBt);
    EXPECT_TRUE(focus->toolsBt);
    ASSERT_TRUE(Dismiss());
    practice->StartPractice(6);
    EXPECT_TRUE(focus->inventoryBt);
    EXPECT_FALSE(focus->toolsBt);
    // The back key takes it away at once, and still leads on.
    practice->ClosePanel();
    EXPECT_EQ(practice->shown, PracticeLogic::inventEquip);
    EXPECT_FALSE(focus->inventoryBt);
    ASSERT_TRUE(Dismiss());
    practice->StartPractice(8);
    ASSERT_EQ(practice->partOpacity.size(), 4u) << "the last step has its closing words";
    EXPECT_TRUE(focus->warehouseBt);
    ASSERT_TRUE(Dismiss());
    EXPECT_FALSE(focus->warehouseBt);
    EXPECT_FALSE(practice->Busy());
    EXPECT_EQ(practice->PracticeInd(), 9);

    // From the settings panel: again from the start, the map's and the battle's panels too.
    settings->settingsState.attackScenePractice = settings->settingsState.battlePractice = true;
    practice->Restart();
    EXPECT_EQ(practice->shown, PracticeLogic::expLvl);
    EXPECT_EQ(practice->PracticeInd(), 1);
    EXPECT_FALSE(settings->settingsState.attackScenePractice);
    EXPECT_FALSE(settings->settingsState.battlePractice);
}

TEST_F(PracticeLogicTest, TheWelcomeAnswerSetsTheSettingsRecord) {
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        settings->settingsState = SettingsState{};
        settings->settingsState.practiceInd = 5;
        settings->settingsState.battlePractice = true;
        practice->Welcome(accepted);
        EXPECT_EQ(settings->settingsState.practiceMode, accepted);
        EXPECT_FALSE(settings->settingsState.battlePractice);
        EXPECT_EQ(settings->settingsState.practiceInd, accepted ? 1 : 5) << "yes starts from step 0";
        EXPECT_EQ(practice->shown, accepted ? PracticeLogic::expLvl : PracticeLogic::kNone);
        practice->ClosePanel();
        while (practice->Busy()) practice->ClosePanel();
    }
}

}  // namespace
