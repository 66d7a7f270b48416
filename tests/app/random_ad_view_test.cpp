// The random offer's card on the real colony screen: it shows what the offer pays, a tap plays
// the construction video and the video watched to its end pays, all through taps.
#include <gtest/gtest.h>

#include "ads/random_ad.h"
#include "app/player_tap.h"
#include "app/views/random_ad_view.h"
#include "core/colony_model.h"
#include "economy/colony_fixture.h"
#include "platform/services/rewarded_video.h"
#include "ui/pictures.h"

namespace {

constexpr const char* kCard = "MainScene/randomAd";

class RandomAdViewTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        Advance(Video().loadDelay + 0.5);  // the first video has loaded
        ASSERT_TRUE(ConstructAd::Instance()->adIsReady);
        // No production meanwhile, so the counters move by what the offer pays alone.
        for (auto kind : {ColonyModel::Income::Work, ColonyModel::Income::Active}) ColonyModel::Instance().SetRates(kind, {});
    }
    RandomAd* Ad() { return RandomAd::Instance(); }
    engine::RewardedVideo& Video() { return engine::RewardedVideo::Shared(*engine); }
    bool Shown(const std::string& path) {
        engine::Widget* w = engine->FindWidget(path);
        return w && w->VisibleInTree();
    }
    // The video plays to its end and the player closes it.
    void Watch() {
        ASSERT_TRUE(Shown("Overlay/rewardedVideo"));
        Advance(Video().videoLength + 0.5);
        Video().Close();
        Advance(0.5);
    }
};

// Each kind's card shows what it pays; watched to the end, it pays that, the card goes and the
// next offer is 40 to 90 s away.
TEST_F(RandomAdViewTest, EachKindShowsWhatItPaysAndATakenOfferPaysIt) {
    struct Case {
        RandomAd::AdType type;
        int res;
        bool tapCard;
    } cases[] = {
        {RandomAd::AdType::RESOURSES, 2, false},
        {RandomAd::AdType::DOUBLE_TAP, 0, true},
        {RandomAd::AdType::COINS, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Advance(Video().loadDelay + 0.5);
        Ad()->StartOffer(c.type);
        if (c.type == RandomAd::AdType::RESOURSES) Ad()->_res = c.res;
        if (c.type != RandomAd::AdType::DOUBLE_TAP) Ad()->_count = 37;
        Advance(0.5);  // faded in
        ASSERT_TRUE(Shown(kCard));
        EXPECT_EQ(Shown(std::string(kCard) + "/body/tapObj"), c.tapCard);
        EXPECT_EQ(Shown(std::string(kCard) + "/body/resObj"), !c.tapCard);
        auto* view = engine->FindObjectOfType<RandomAdView>();
        if (!c.tapCard) {
            EXPECT_EQ(view->countText->text, "+37");
            EXPECT_EQ(view->resPicture->sprite,
                      c.type == RandomAd::AdType::COINS ? pictures::kCoin : pictures::Resourse(c.res));
        }
        const int before = c.type == RandomAd::AdType::COINS ? ColonyModel::Instance().Coins()
                                                              : ColonyModel::Instance().Resourse(c.res);
        ASSERT_TRUE(player::Tap(*engine, kCard));
        Watch();
        switch (c.type) {
            case RandomAd::AdType::RESOURSES: EXPECT_EQ(ColonyModel::Instance().Resourse(c.res), before + 37); break;
            case RandomAd::AdType::COINS: EXPECT_EQ(ColonyModel::Instance().Coins(), before + 37); break;
            case RandomAd::AdType::DOUBLE_TAP: EXPECT_TRUE(WorksGui()->inAdBoost); break;
        }
        EXPECT_FALSE(Shown(kCard));
        EXPECT_FALSE(Ad()->_adHasStarted);
        EXPECT_GE(Ad()->_time, 40.f - 1);
        EXPECT_LE(Ad()->_time, 90.f);
    }
}

// The video was taken by another advert and the next one still loads: the card stays for its
// time, but a tap on it plays nothing and pays nothing; a video closed early pays nothing either.
TEST_F(RandomAdViewTest, ATapWithNoVideoOrAVideoClosedEarlyPaysNothing) {
    Ad()->StartOffer(RandomAd::AdType::COINS);
    Advance(0.5);
    ASSERT_TRUE(Shown(kCard));
    const int coins = ColonyModel::Instance().Coins();
    ConstructAd::Instance()->ShowAd("w");
    Advance(1);
    Video().Close();
    Advance(0.2);
    ASSERT_FALSE(ConstructAd::Instance()->adIsReady);
    ASSERT_TRUE(Shown(kCard));
    ASSERT_TRUE(player::Tap(*engine, kCard));
    Frame();
    EXPECT_FALSE(Shown("Overlay/rewardedVideo"));
    EXPECT_FALSE(Ad()->_taken);

    Advance(Video().loadDelay + 0.5);
    ASSERT_TRUE(player::Tap(*engine, kCard));
    ASSERT_TRUE(Shown("Overlay/rewardedVideo"));
    Advance(2);
    Video().Close();
    Advance(0.5);
    EXPECT_EQ(ColonyModel::Instance().Coins(), coins);
    EXPECT_TRUE(Ad()->_adHasStarted);  // still on until its time is over
}

}  // namespace
