/*
 * Checks how ConstructAd turns a watched video into a payment for whoever its id names. ShowAd
 * takes the id, the video runs and is closed, and within a few frames the reward goes to a
 * building, to the works' tap boost or to a manager found by its interface. Closing early or
 * asking with no video loaded pays nothing. The tests call Close on the shared video directly, and
 * small stubs count the payments that reach the managers.
 */
#include <gtest/gtest.h>

#include "ads/ad_rewards.h"
#include "economy/colony_fixture.h"
#include "economy/colony_links.h"
#include "platform/services/rewarded_video.h"

namespace {

class ConstructAdTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        Open("Rules");
        SetMaterials({5000, 5000, 5000, 5000, 5000, 5000});
        // A limit of 10 leaves room for one more level above the 9 that the building test sets.
        for (Building& b : Bm()->buildings) b.maxLvl = 10;
        Advance(Video().loadDelay + 0.1);  // the first video loads
    }
    ConstructAd* Ad() { return ConstructAd::Instance(); }
    engine::RewardedVideo& Video() { return engine::RewardedVideo::Shared(*engine); }
};

TEST_F(ConstructAdTest, AVideoLoadsAfterAShortDelay) {
    EXPECT_TRUE(Ad()->adIsReady);  // its load delay has passed since the screen opened
    Ad()->ShowAd("b4");
    EXPECT_TRUE(Ad()->inShowAd);
    Frame();
    EXPECT_FALSE(Ad()->adIsReady);
    ASSERT_NE(engine->FindWidget("Overlay/rewardedVideo/close"), nullptr);
}

TEST_F(ConstructAdTest, WatchingToTheEndPaysTheBuildingThatAsked) {
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::MINE, 9);
    Frame();
    // The build is started before the advert, so there is an advert button to receive the reward;
    // the payment then shows as its single point.
    Logic()->OnBuildClick(BuildingsManager::MINE);
    Ad()->ShowAd("b4");
    Advance(Video().videoLength + 0.5);
    Video().Close();
    Advance(0.2);
    ASSERT_EQ(Logic()->adBts.size(), 1u);
    EXPECT_EQ(Logic()->adBts[0]->points, 1);
    EXPECT_FALSE(Ad()->inShowAd);
    EXPECT_EQ(engine->FindWidget("Overlay/rewardedVideo"), nullptr);
    Advance(Video().loadDelay + 0.5);
    EXPECT_TRUE(Ad()->adIsReady);  // the next one is loaded
}

TEST_F(ConstructAdTest, ClosingEarlyPaysNothingAndLoadsAnother) {
    // The same id as in the next test, where it starts the boost; only the time watched differs.
    Ad()->ShowAd("w");
    Advance(3);
    Video().Close();
    Advance(0.2);
    EXPECT_FALSE(WorksGui()->inAdBoost);
    EXPECT_FALSE(Ad()->inShowAd);
    Advance(Video().loadDelay + 0.5);
    EXPECT_TRUE(Ad()->adIsReady);
}

TEST_F(ConstructAdTest, TheWorksAdvertStartsTheTapBoost) {
    Ad()->ShowAd("w");
    Advance(Video().videoLength + 0.5);
    Video().Close();
    Advance(0.2);
    EXPECT_TRUE(WorksGui()->inAdBoost);
}

TEST_F(ConstructAdTest, ARequestWithNoVideoLoadedDoesNothing) {
    Ad()->ShowAd("w");
    Advance(Video().videoLength + 0.5);
    Video().Close();
    // Two frames are enough for the close to be handled but far too short for the next load.
    Frame();
    Frame();
    // The next video is still loading.
    Ad()->ShowAd("b2");
    EXPECT_FALSE(Ad()->inShowAd);
    // The id is stored even when the request is turned down, so constructId alone does not mean a
    // video is on show; inShowAd tells that.
    EXPECT_EQ(Ad()->constructId, "b2");
    EXPECT_EQ(engine->FindWidget("Overlay/rewardedVideo"), nullptr);
}

// Stand-ins for the managers above the adverts: each counts what reached it.
struct Paid {
    // The order matters to the case table: {0, 1, 0} means one payment to the random offer.
    int market = 0, random = 0, craft = 0;
};
// Deriving from both Behaviour and the reward interface lets the stub live in the scene and be
// found by that interface.
class MarketStub : public engine::Behaviour, public IMarketAdReward {
public:
    Paid* paid = nullptr;
    void OnAdComplete() override { ++paid->market; }
};
class RandomStub : public engine::Behaviour, public IRandomAdReward {
public:
    Paid* paid = nullptr;
    void OnAdComplete() override { ++paid->random; }
};
class CraftStub : public engine::Behaviour, public IWorkshopCrafting {
public:
    Paid* paid = nullptr;
    // Only the finished advert is counted; the interface's other calls have no part in the
    // payment.
    void RebuildCraftList() override {}
    void OnAdCompleted() override { ++paid->craft; }
    void OnCraftEnded() override {}
};

TEST_F(ConstructAdTest, AWatchedAdvertPaysTheManagerItsIdNames) {
    // The screen's own random offer goes: the stand-in is the one "r" must reach.
    if (auto* real = engine::Instance<IRandomAdReward>()) dynamic_cast<engine::Behaviour*>(real)->Destroy();
    // Lets the removal take effect before a stub of the same interface is added.
    Frame();
    struct Case {
        const char* id;
        bool present;  // the managers are on the screen
        Paid expected;
    } cases[] = {
        {"m", true, {1, 0, 0}},
        {"r", true, {0, 1, 0}},
        {"c1000", true, {0, 0, 1}},
        {"m", false, {0, 0, 0}},  // absent: skipped, and the video still goes round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Paid paid;
        std::vector<engine::Behaviour*> stubs;
        if (c.present) {
            auto* market = engine->ActiveScene()->Add<MarketStub>();
            auto* random = engine->ActiveScene()->Add<RandomStub>();
            auto* craft = engine->ActiveScene()->Add<CraftStub>();
            // All three write to one Paid, so a reward sent to the wrong manager shows in the
            // wrong field.
            market->paid = random->paid = craft->paid = &paid;
            stubs = {market, random, craft};
        }
        // Waits for the first video or for the one that follows the previous case's.
        Advance(Video().loadDelay + 0.5);
        ASSERT_TRUE(Ad()->adIsReady);
        Ad()->ShowAd(c.id);
        Advance(Video().videoLength + 0.5);
        Video().Close();
        Advance(0.2);
        EXPECT_EQ(paid.market, c.expected.market);
        EXPECT_EQ(paid.random, c.expected.random);
        EXPECT_EQ(paid.craft, c.expected.craft);
        EXPECT_FALSE(Ad()->inShowAd);
        // The stubs point at this pass's local Paid, so they are destroyed, and a frame run,
        // before it goes out of scope. The next case then finds only its own stubs, or none.
        for (auto* stub : stubs) stub->Destroy();
        Frame();
    }
}

}  // namespace
