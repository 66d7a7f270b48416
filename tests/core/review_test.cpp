// The review prompt on the colony screen, answered by taps: it comes once the fourth camp is won,
// "no" ends it for good, "later" (or the back key) brings it back every 300 s of game time until
// the player rates, and rating opens the store's page from the data.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/player_tap.h"
#include "battle/units_manager.h"
#include "core/rewiew_manager.h"
#include "economy/colony_fixture.h"
#include "ui/settings_manager.h"

namespace {

constexpr const char* kDialog = "Overlay/modals/reviewDialog";

class ReviewTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        ASSERT_EQ(engine->Modals().Count(), 0u);
    }
    SettingsState& S() { return SettingsManager::Instance()->settingsState; }
    bool Shown() {
        engine::Widget* w = engine->FindWidget(kDialog);
        return w && w->VisibleInTree();
    }
    void WinCamp(int level) {
        UnitsManager::Instance()->lastCompletedLvl = level;
        Frame();
        Frame();
    }
    ::testing::AssertionResult Answer(const std::string& button) {
        auto tapped = player::Tap(*engine, std::string(kDialog) + "/window/" + button);
        Frame();
        return tapped;
    }
    // Plays `seconds` of real time; true when the prompt showed at any moment of it.
    bool ShowsWithin(double seconds) {
        for (double t = 0; t < seconds; t += 0.5) {
            Advance(0.5);
            if (Shown()) return true;
        }
        return false;
    }
};

TEST_F(ReviewTest, TheFirstPromptComesOnceTheFourthCampIsWon) {
    WinCamp(2);
    EXPECT_FALSE(ShowsWithin(5));
    EXPECT_FALSE(S().reviewFirst);
    WinCamp(3);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(S().reviewFirst);
    EXPECT_TRUE(Answer("buttons/noBt"));
    WinCamp(4);
    EXPECT_FALSE(ShowsWithin(5)) << "the first prompt never comes again";
}

// "No" ends it: no prompt for a long while after, whatever is won, and the settings file says so.
TEST_F(ReviewTest, RefusingRemovesEveryLaterPrompt) {
    WinCamp(3);
    ASSERT_TRUE(Shown());
    ASSERT_TRUE(Answer("buttons/noBt"));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(S().reviewed);
    EXPECT_FALSE(S().reviewLater);
    WinCamp(9);
    EXPECT_FALSE(ShowsWithin(1500));
    std::ifstream in(dataDir / SettingsFile::kFileName);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SettingsState saved;
    std::string error;
    ASSERT_TRUE(SettingsFile::Read(file, saved, error)) << error;
    EXPECT_TRUE(saved.reviewFirst) << "kept at once, not only with the next save";
    EXPECT_FALSE(saved.reviewLater);
}

// "Later" (a tap or the back key) brings it back after 300 s of game time, again and again, at
// double speed after 150 s; rating opens the store's page and ends it.
TEST_F(ReviewTest, LaterBringsItBackEvery300SecondsUntilRated) {
    WinCamp(3);
    ASSERT_TRUE(Shown());
    ASSERT_TRUE(Answer("buttons/laterBt"));
    EXPECT_TRUE(S().reviewLater);
    EXPECT_FALSE(ShowsWithin(298));
    EXPECT_TRUE(ShowsWithin(4));

    engine->Input().backPressed = true;  // put away: asked again later as well
    Frame();
    Frame();
    ASSERT_FALSE(Shown());
    EXPECT_FALSE(ShowsWithin(298));
    EXPECT_TRUE(ShowsWithin(4));

    ASSERT_TRUE(Answer("buttons/laterBt"));
    engine->SetTimeScale(2);
    EXPECT_FALSE(ShowsWithin(148));
    EXPECT_TRUE(ShowsWithin(4));
    engine->SetTimeScale(1);

    const std::string store = RewiewManager::Instance()->storeUrl;
    ASSERT_FALSE(store.empty()) << "the store's page comes from the data";
    ASSERT_TRUE(Answer("rateBt"));
    EXPECT_TRUE(S().reviewed);
    EXPECT_FALSE(S().reviewLater);
    ASSERT_FALSE(engine->GetDevice().OpenedUrls().empty());
    EXPECT_EQ(engine->GetDevice().OpenedUrls().back(), store);
    EXPECT_FALSE(ShowsWithin(1000));
}

}  // namespace
