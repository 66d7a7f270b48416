// The daily reward on the real colony screen, through the save pipeline: which starts offer a
// boost (the calendar date of the last save against today's), the date turning while the game
// runs, the panel tapped as a player does, and the series' row across restarts.
#include <gtest/gtest.h>

#include <set>

#include "app/colony_managers.h"
#include "app/player_tap.h"
#include "core/game_manager.h"
#include "economy/boost_manager.h"
#include "persistence/pipeline_fixture.h"
#include "platform/wall_clock.h"
#include "quests/daily_reward_controller.h"

namespace {

constexpr const char* kPanel = "Overlay/modals/dailyReward";
constexpr const char* kCard = "Overlay/modals/dailyReward/window/cards/card";
constexpr const char* kAccept = "Overlay/modals/dailyReward/window/buttons/acceptBt";

class DailyRewardTest : public PipelineTest {
protected:
    engine::VirtualWallClock& Clock() { return dynamic_cast<engine::VirtualWallClock&>(engine->Clock()); }
    DailyRewardController* Daily() { return DailyRewardController::Instance(); }

    // A colony saved at `timeOfSave` with `row` daily rewards behind it, started now.
    void StartFromSave(const std::string& timeOfSave, int row) {
        GameState s;
        s.timeOfSave = timeOfSave;
        s.dailyRewardRow = row;
        s.buildsLevels[0] = 2;
        s.buildMaxLvl = std::vector<int>{2, 0, 1, 1, 1, 1};
        WriteLog({"save.txt"});
        WriteSave("save.txt", s);
        StartAndTap();
        Advance(1.5);  // the cover's fade and the panel's delay
        ASSERT_EQ(Logic()->loadedFrom, "save.txt");
    }
    // A new run on the same data folder, `secondsLater` on the wall clock than this one now.
    void Restart(double secondsLater) {
        engine::DateTime now = engine->Clock().Now();
        TearDownKeepingData();
        Clock().Advance((now.ToUniversalMs() - engine->Clock().Now().ToUniversalMs()) / 1000.0 + secondsLater);
        StartAndTap();
        Advance(1.5);
        ASSERT_EQ(Logic()->loadedFrom, "save.txt");
    }
    // Whether the panel is on the modal stack, shown or waiting behind another dialog.
    bool PanelOpen() {
        for (const auto& names : {engine->Modals().ShownNames(), engine->Modals().WaitingNames()})
            for (const std::string& name : names)
                if (name == "dailyReward") return true;
        return false;
    }
    // The dialogs in front of the panel (the time away's summary) put away, the card and the
    // accept button tapped.
    void TakeTheBoost() {
        for (int i = 0; i < 5 && engine->Modals().Top() != engine->FindWidget(kPanel); ++i) {
            engine->Input().backPressed = true;
            Advance(0.2);
        }
        auto* accept = dynamic_cast<engine::Button*>(engine->FindWidget(kAccept));
        ASSERT_NE(accept, nullptr);
        EXPECT_FALSE(accept->interactable) << "the card is chosen first";
        ASSERT_TRUE(player::Tap(*engine, kCard));
        Advance(0.1);
        EXPECT_TRUE(accept->interactable);
        ASSERT_TRUE(player::Tap(*engine, kAccept));
        Advance(0.2);
        EXPECT_FALSE(PanelOpen());
    }
};

// Now is 2026-01-01 12:00 on the virtual clock.
TEST_F(DailyRewardTest, AStartOffersOneRewardOnlyOnAnotherCalendarDate) {
    struct Case {
        const char* name;
        const char* timeOfSave;
        bool offered;
    } cases[] = {
        {"earlier the same day", "01.01.2026 00:00:01", false},
        {"a second before midnight", "31.12.2025 23:59:59", true},
        // Measured before: the day of the month alone was compared, and this start gave nothing.
        {"the same day of the month before", "01.12.2025 12:00:00", true},
        {"the same day a year before", "01.01.2025 12:00:00", true},
        {"no time (a colony never saved with one)", "", false},
        {"a time that cannot be read", "yesterday", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDownKeepingData();
        StartFromSave(c.timeOfSave, 4);
        ASSERT_NE(Daily(), nullptr);
        EXPECT_EQ(Daily()->offers, c.offered ? 1 : 0);
        EXPECT_EQ(Daily()->dailyRewardRow, c.offered ? 5 : 4);
        EXPECT_EQ(Daily()->shown, c.offered);
        EXPECT_EQ(PanelOpen(), c.offered);
        if (c.offered) EXPECT_EQ(Daily()->shownRow, 5);
    }
}

TEST_F(DailyRewardTest, ANewColonyIsOfferedNothing) {
    StartAndTap();
    Advance(1.5);
    ASSERT_EQ(Logic()->loadedFrom, "new game");
    EXPECT_EQ(Daily()->offers, 0);
    EXPECT_FALSE(PanelOpen());
}

// Two starts on one day give one reward; the row is saved and the next day's start counts on.
TEST_F(DailyRewardTest, TwoStartsOnOneDayOfferOneRewardAndTheRowCarriesOn) {
    StartFromSave("31.12.2025 20:00:00", 6);
    ASSERT_TRUE(Daily()->shown);
    int kind = Daily()->choosedReward;
    TakeTheBoost();
    ASSERT_EQ(BoostManager::Instance()->activeBoost.size(), 1u);
    EXPECT_EQ(BoostManager::Instance()->activeBoost[0].boostId, kind);
    ASSERT_TRUE(SaveNow());
    EXPECT_EQ(ReadSave("save.txt").dailyRewardRow, 7);

    Restart(60);
    EXPECT_EQ(Daily()->offers, 0) << "the second start of the day";
    EXPECT_EQ(Daily()->dailyRewardRow, 7);
    EXPECT_EQ(BoostManager::Instance()->activeBoost.size(), 1u) << "the boost came back with the save";
    ASSERT_TRUE(SaveNow());

    Restart(86400);
    EXPECT_EQ(Daily()->offers, 1);
    EXPECT_EQ(Daily()->shownRow, 8);
}

// The date turning while the colony is open gives one reward without a frame at 00:00:00 (a
// night in the background), and only one a run: the next day's turn gives none.
TEST_F(DailyRewardTest, TheDateTurningInARunGivesOneRewardOnce) {
    Clock().Advance(11 * 3600 + 58 * 60);  // 23:58
    StartFromSave("01.01.2026 08:00:00", 2);
    EXPECT_EQ(Daily()->offers, 0);
    player::DismissFirstStartCards(*engine);

    engine->SetPaused(true);
    Frame();
    Clock().Advance(8 * 3600);  // the night in the background
    engine->SetPaused(false);
    Advance(1.5);
    EXPECT_EQ(Daily()->offers, 1);
    EXPECT_TRUE(Daily()->rewardGetted);
    EXPECT_EQ(Daily()->shownRow, 3);
    TakeTheBoost();

    Clock().Advance(86400);  // a second turn of the date in the same run
    Advance(1.5);
    EXPECT_EQ(Daily()->offers, 1);
    EXPECT_EQ(Daily()->dailyRewardRow, 3);
    EXPECT_FALSE(PanelOpen());
}

// The commands check before they apply: no accept before the card, no card but the offered one.
TEST_F(DailyRewardTest, TheCommandsSayWhyNot) {
    StartFromSave("31.12.2025 20:00:00", 0);
    DailyRewardController* d = Daily();
    ASSERT_TRUE(d->shown);
    EXPECT_FALSE(d->OnAcceptClick().ok);
    EXPECT_FALSE(d->OnRewardClick(d->choosedReward == 0 ? 1 : 0).ok);
    EXPECT_TRUE(BoostManager::Instance()->activeBoost.empty());
    EXPECT_TRUE(d->OnRewardClick(d->choosedReward).ok);
    EXPECT_TRUE(d->OnAcceptClick().ok);
    EXPECT_FALSE(d->OnAcceptClick().ok) << "taken once";
    EXPECT_EQ(BoostManager::Instance()->activeBoost.size(), 1u);
}

// The back key takes the day's boost too: the panel is never put away empty-handed.
TEST_F(DailyRewardTest, TheBackKeyTakesTheBoost) {
    StartFromSave("31.12.2025 20:00:00", 0);
    for (int i = 0; i < 5 && PanelOpen(); ++i) {
        engine->Input().backPressed = true;
        Advance(0.2);
    }
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(BoostManager::Instance()->activeBoost.size(), 1u);
}

// The boost is drawn from the first four kinds of the list, each of them in turn.
TEST_F(DailyRewardTest, TheDrawTakesEachOfTheFirstFourKinds) {
    engine->RegisterScene("Daily", [](engine::Scene& s) {
        ColonyManagers::Add(s, ColonyManagers::kColony | ColonyManagers::kBoosts);
    });
    std::set<int> kinds;
    for (int i = 0; i < 40; ++i) {
        engine->LoadScene("Daily");
        Frame();
        GameManager::Instance()->saveTime = "31.12.2025 20:00:00";
        Frame();
        Advance(1.0);
        ASSERT_TRUE(Daily()->shown);
        kinds.insert(Daily()->choosedReward);
    }
    ASSERT_GE(BoostManager::Instance()->boostList.size(), 5u) << "a fifth kind that must never be drawn";
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
