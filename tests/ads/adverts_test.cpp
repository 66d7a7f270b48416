/*
 * Plays the colony's adverts through taps and direct requests and checks what each one pays. Coin,
 * chest and construction adverts share one rewarded video per engine, so a test waits out its load
 * delay, has one wrapper show it, runs it to its length, closes it and only then compares
 * balances. A second fixture registers a small scene holding just Ads and BannerAd, where the
 * interstitial's callback, the banner's hold on game time and the test unit's log line are
 * checked.
 */
#include <gtest/gtest.h>

#include "ads/ads.h"
#include "ads/banner_ad.h"
#include "ads/chest_ad.h"
#include "app/player_tap.h"
#include "core/colony_model.h"
#include "core/top_message_manager.h"
#include "economy/colony_fixture.h"
#include "platform/log.h"
#include "platform/services/ad_network.h"
#include "platform/services/banner_view.h"
#include "platform/services/interstitial_ad.h"
#include "platform/services/rewarded_video.h"
#include "quests/chest_manager.h"

namespace {

// The colony screen with its adverts, played by taps.
class AdvertsTest : public ColonyTest {
protected:
    void OpenColony() {
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        Advance(Video().loadDelay + 1.1);  // loaded, and the coin button's check has seen it
    }
    engine::RewardedVideo& Video() { return engine::RewardedVideo::Shared(*engine); }
    // The half second past videoLength makes the close count as a full watch. The last second lets
    // the reward reach the wrapper before a test reads the result. It returns void because
    // ASSERT_TRUE needs that.
    void WatchToTheEnd() {
        Advance(Video().videoLength + 0.5);
        ASSERT_TRUE(player::Tap(*engine, "Overlay/rewardedVideo/close"));
        Advance(1);
    }
    long long Coins() { return ColonyModel::Instance().Coins(); }
};

TEST_F(AdvertsTest, TheCoinAdvertPaysThreeCoinsOnlyWhenWatchedToTheEnd) {
    OpenColony();
    // Payment is measured against this balance, so the sum the colony starts with does not matter.
    long long before = Coins();
    // Closed early: nothing, and the button comes back with the next video.
    ASSERT_TRUE(player::Tap(*engine, "MainScene/top/stats/coinAd/adsBt"));
    Advance(2);
    ASSERT_TRUE(player::Tap(*engine, "Overlay/rewardedVideo/close"));
    // Covers both the next video's load and the button's own later check. The balance is read
    // after it, so a late payment would show too.
    Advance(Video().loadDelay + 1.5);
    EXPECT_EQ(Coins(), before);
    ASSERT_TRUE(engine->FindWidget("MainScene/top/stats/coinAd/adsBt")->VisibleInTree());
    ASSERT_TRUE(player::Tap(*engine, "MainScene/top/stats/coinAd/adsBt"));
    WatchToTheEnd();
    EXPECT_EQ(Coins(), before + Ads::kCoins);
    EXPECT_FALSE(Ads::Instance()->inShowAd);
}

TEST_F(AdvertsTest, TheChestAdvertAddsAChestSaysSoAndClosesThePanel) {
    OpenColony();
    auto* chests = ChestManager::Instance();
    ASSERT_TRUE(chests);
    int before = chests->chestsCount[0];
    ASSERT_TRUE(player::Tap(*engine, "MainScene/nav/colonyBts/chestBt"));
    // The panel needs a frame after the tap before its advert button can be tapped.
    Frame();
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/chestPanel/window/adBt"));
    WatchToTheEnd();
    EXPECT_EQ(chests->chestsCount[0], before + 1);
    EXPECT_FALSE(chests->chestCanvasShown);
    EXPECT_EQ(engine->FindWidget("Overlay/modals/chestPanel"), nullptr);
    auto* notices = TopMessageManager::Instance();
    bool said = false;
    // The notice may have left the queue for the screen while the last second ran, so either place
    // counts. The match is against a whole Message made from the localised text alone.
    for (const TopMessageManager::Message& t : notices->queue) said = said || t == TopMessageManager::Message{Loc("chest_received")};
    EXPECT_TRUE(said || engine->FindWidget("MainScene/topMessage")->VisibleInTree());
}

// The one shared video pays only the wrapper that showed it.
TEST_F(AdvertsTest, EachWrapperActsOnlyOnTheVideoItShowed) {
    OpenColony();
    auto* chests = ChestManager::Instance();
    int chestsBefore = chests->chestsCount[0];
    // Both baselines are taken once, so the later expectations add up: after the coin video the
    // balance is coinsBefore + kCoins, and after the chest video it is still that, with one chest
    // more.
    long long coinsBefore = Coins();
    // The works' video through the construction wrapper: the tap boost, no coins, no chest.
    ConstructAd::Instance()->ShowAd("w");
    WatchToTheEnd();
    EXPECT_TRUE(WorksGui()->inAdBoost);
    EXPECT_EQ(Coins(), coinsBefore);
    EXPECT_EQ(chests->chestsCount[0], chestsBefore);
    // The coin video: coins only; the construction wrapper stays unpaid and idle.
    Advance(Video().loadDelay + 1.1);
    Ads::Instance()->ShowAd();
    Frame();
    // The construction wrapper showed the previous video, so this catches it taking the coin video
    // for its own.
    EXPECT_FALSE(ConstructAd::Instance()->inShowAd);
    WatchToTheEnd();
    EXPECT_EQ(Coins(), coinsBefore + Ads::kCoins);
    EXPECT_EQ(chests->chestsCount[0], chestsBefore);
    // A reward flag left set here would be a payment still waiting, even with nothing paid out
    // yet.
    EXPECT_FALSE(ConstructAd::Instance()->reward);
    // The chest video: one chest, no coins.
    Advance(Video().loadDelay + 1.1);
    ChestAD::Instance()->ShowAd();
    WatchToTheEnd();
    EXPECT_EQ(chests->chestsCount[0], chestsBefore + 1);
    EXPECT_EQ(Coins(), coinsBefore + Ads::kCoins);
}

// With a network that has no advert to give, every offer stands down: no button, no overlay.
TEST_F(AdvertsTest, WithNoFillNoOfferShowsAndRequestsDoNothing) {
    // Set before the screen opens, so that its very first load already finds no advert.
    engine::AdNetwork::Of(*engine).noFill = true;
    OpenColony();
    Advance(5);
    EXPECT_FALSE(Video().IsLoaded());
    EXPECT_FALSE(ConstructAd::Instance()->adIsReady);
    EXPECT_FALSE(engine->FindWidget("MainScene/top/stats/coinAd/adsBt")->VisibleInTree());
    ASSERT_TRUE(player::Tap(*engine, "MainScene/nav/colonyBts/chestBt"));
    Frame();
    EXPECT_FALSE(engine->FindWidget("Overlay/modals/chestPanel/window/adBt")->VisibleInTree());
    long long coins = Coins();
    // With the coin and chest buttons hidden, the requests go straight to the wrappers, which must
    // turn them down themselves.
    Ads::Instance()->ShowAd();
    ChestAD::Instance()->ShowAd();
    ConstructAd::Instance()->ShowAd("w");
    Advance(1);
    EXPECT_EQ(engine->FindWidget("Overlay/rewardedVideo"), nullptr);
    EXPECT_FALSE(Ads::Instance()->inShowAd || ChestAD::Instance()->inShowAd || ConstructAd::Instance()->inShowAd);
    EXPECT_EQ(Coins(), coins);
    // The network fills again: the next load works.
    engine::AdNetwork::Of(*engine).noFill = false;
    // The load is asked of the shared video itself, not of a wrapper, and the construction wrapper
    // must still notice that it is ready.
    Video().LoadAd("again");
    Advance(Video().loadDelay + 1.1);
    EXPECT_TRUE(ConstructAd::Instance()->adIsReady);
}

// The interstitial and the banner on a screen of their own.
class BattleAdvertsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene("Battle", [](engine::Scene& s) {
            s.Add<Ads>();
            s.Add<BannerAd>();
        });
    }
    // Both adverts load during these two seconds, so noFill has to be set before this call.
    void OpenBattle() {
        engine->LoadScene("Battle");
        Frame();
        Advance(2);  // both loaded
    }
};

TEST_F(BattleAdvertsTest, TheInterstitialLeavesOnceClosedAndAtOnceWhenNoneIsLoaded) {
    for (bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "loaded" : "no fill");
        engine::AdNetwork::Of(*engine).noFill = !fill;
        OpenBattle();
        int left = 0;
        // The callback is what leaves the battle; the counter shows when it runs and how often.
        Ads::Instance()->ShowListAd([&left] { ++left; });
        Ads::Instance()->ShowListAd([&left] { ++left; });  // a second tap while on show
        Frame();
        if (fill) {
            EXPECT_EQ(left, 0);
            ASSERT_TRUE(player::Tap(*engine, "Overlay/interstitial/close"));
            Frame();
            EXPECT_EQ(engine->FindWidget("Overlay/interstitial"), nullptr);
        }
        // With an advert loaded, the second request is dropped and the one callback runs on
        // closing: 0 before, 1 after. With none loaded, each request calls back at once: 1 + 1 =
        // 2.
        EXPECT_EQ(left, fill ? 1 : 2);
    }
}

TEST_F(BattleAdvertsTest, AnOpenBannerStopsGameTimeAndClosingGivesBackTheScaleItHad) {
    OpenBattle();
    ASSERT_TRUE(engine->FindWidget("Overlay/adBanner"));
    // A scale other than the usual 1 tells giving back the old value from merely resetting it.
    engine->SetTimeScale(2);
    ASSERT_TRUE(player::Tap(*engine, "Overlay/adBanner/open"));
    Frame();
    EXPECT_TRUE(BannerAd::Instance()->open);
    double t = engine->Time().time;
    Advance(3);
    // Exact equality is meant: at scale 0 the frames of these three seconds add nothing to game
    // time.
    EXPECT_EQ(engine->Time().time, t);
    ASSERT_TRUE(player::Tap(*engine, "Overlay/adBannerPage/close"));
    Frame();
    EXPECT_FLOAT_EQ(engine->TimeScale(), 2);
    // Hidden while open (the battle is left): time runs again and the banner is gone.
    ASSERT_TRUE(player::Tap(*engine, "Overlay/adBanner/open"));
    Frame();
    EXPECT_FLOAT_EQ(engine->TimeScale(), 0);
    // No frame runs after HideAd, so the scale and both widgets must be put right within the call
    // itself.
    BannerAd::Instance()->HideAd();
    EXPECT_FLOAT_EQ(engine->TimeScale(), 2);
    EXPECT_EQ(engine->FindWidget("Overlay/adBanner"), nullptr);
    EXPECT_EQ(engine->FindWidget("Overlay/adBannerPage"), nullptr);
}

TEST_F(BattleAdvertsTest, TheTestUnitIsLoggedOnceNotEveryFrame) {
    int said = 0;
    // SetSink hands back the sink it replaces. The new one holds a reference to the local counter,
    // so the old one must be put back before the test ends.
    auto old = engine::Log::SetSink([&said](bool isError, const std::string& line) {
        if (isError && line == "ТЕСТОВАЯ РЕКЛАМА!!!!") ++said;
    });
    engine->LoadScene("Battle");
    Frame();
    // The id changes after the first frame, so the check has to pick it up while running. The
    // three seconds then span many frames, and a message repeated in each would push the count
    // past 1.
    Ads::Instance()->adUnitId = ad_units::kSdkTestRewarded;
    Advance(3);
    engine::Log::SetSink(old);
    EXPECT_EQ(said, 1);
}

}  // namespace
