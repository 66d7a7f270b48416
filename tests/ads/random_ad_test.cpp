// The random offer's rules on the colony's managers: when offers come, when they show, what
// they name and what they pay.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ads/random_ad.h"
#include "economy/colony_fixture.h"
#include "platform/services/rewarded_video.h"

namespace {

class RandomAdTest : public ColonyTest {
protected:
    // `videos` false: the construction video never loads.
    void OpenColony(bool videos = true) {
        if (!videos) Video().loadDelay = 1e9;
        Open("Rules");
        ASSERT_NE(Ad(), nullptr);
    }
    RandomAd* Ad() { return RandomAd::Instance(); }
    ConstructAd* Construct() { return ConstructAd::Instance(); }
    engine::RewardedVideo& Video() { return engine::RewardedVideo::Shared(*engine); }
    // Runs frames until an offer starts; the seconds it took (-1 when none came within `limit`).
    double UntilOffer(double limit) {
        double waited = 0;
        while (!Ad()->_adHasStarted && waited < limit) {
            Frame();
            waited += 1.0 / 60;
        }
        return Ad()->_adHasStarted ? waited : -1;
    }
    void SetAvailable(std::initializer_list<bool> flags) {
        size_t i = 0;
        for (bool f : flags) Works::Instance()->works[i++].isAvailable = f;
    }
};

// The first offer comes 30 to 80 s after the colony opens. With no video loaded it never shows
// and pays nothing; once its 15 s have passed the next comes 40 to 90 s later.
TEST_F(RandomAdTest, AnOfferWithNoVideoNeverShowsAndTheNextComesLater) {
    OpenColony(false);
    EXPECT_GE(Ad()->_time, RandomAd::kMinWait);
    EXPECT_LE(Ad()->_time, RandomAd::kMaxWait);
    double first = UntilOffer(RandomAd::kMaxWait + 1);
    ASSERT_GE(first, RandomAd::kMinWait - 0.1);
    const int coins = ColonyModel::Instance().Coins();
    double running = 0;
    while (Ad()->_adHasStarted && running < 20) {
        EXPECT_FALSE(Ad()->_isShow);
        EXPECT_FALSE(Ad()->OnAdClick());  // and the card cannot be taken
        Frame();
        running += 1.0 / 60;
    }
    EXPECT_NEAR(running, RandomAd::kOfferSeconds, 0.05);
    EXPECT_GE(Ad()->_time, 40.f);
    EXPECT_LE(Ad()->_time, 90.f);
    double next = UntilOffer(91);
    EXPECT_GE(next, 40 - 0.1);
    EXPECT_LE(next, 90 + 0.1);
    EXPECT_EQ(ColonyModel::Instance().Coins(), coins);
    EXPECT_FALSE(WorksGui()->inAdBoost);
}

// An offer that starts while the screen's first video still loads comes on screen when it has loaded, and
// leaves the screen when its 15 s (counted from its start) are over.
TEST_F(RandomAdTest, AnOfferShowsOnceTheVideoHasLoadedAndLeavesAfterItsTime) {
    OpenColony();
    Ad()->StartOffer(RandomAd::AdType::COINS);
    EXPECT_FALSE(Ad()->_isShow);
    Advance(Video().loadDelay + 0.1);
    EXPECT_TRUE(Ad()->_isShow);
    Advance(RandomAd::kOfferSeconds - Video().loadDelay - 0.3);
    EXPECT_TRUE(Ad()->_isShow);
    Advance(0.4);
    EXPECT_FALSE(Ad()->_isShow);
    EXPECT_FALSE(Ad()->_adHasStarted);
}

// Material offers name a material of the unbroken run of available works from work 0, every
// one of them in time, and never one past a gap.
TEST_F(RandomAdTest, MaterialOffersNameOnlyTheRunOfAvailableWorksFromTheFirst) {
    OpenColony();
    struct Case {
        std::initializer_list<bool> available;
        std::set<int> names;
    } cases[] = {
        {{true, false, false, false, false, false}, {0}},
        {{false, false, false, false, false, false}, {0}},
        {{true, true, true, false, true, true}, {0, 1, 2}},
        {{true, true, true, true, true, true}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SetAvailable(c.available);
        std::set<int> named;
        for (int i = 0; i < 200; ++i) {
            Ad()->StartOffer(RandomAd::AdType::RESOURSES);
            named.insert(Ad()->_res);
        }
        EXPECT_EQ(named, c.names);
    }
}

// The amount: u (0.4 to 0.5) times a tenth of the active and work rates (whole tenths) and three
// times the tap rate, times 0.75, rounded. Coins: 5 to 19.
TEST_F(RandomAdTest, TheAmountFollowsTheMaterialsRatesAndCoinsStayInTheirRange) {
    OpenColony();
    SetAvailable({true, true, false, false, false, false});
    ColonyModel& m = ColonyModel::Instance();
    m.SetRates(ColonyModel::Income::Active, {39, 0});
    m.SetRates(ColonyModel::Income::Work, {3609, 1200});
    m.SetRates(ColonyModel::Income::Tap, {20, 7});
    const int perHour[] = {3 + 360 + 60, 0 + 120 + 21};
    for (uint64_t seed = 1; seed < 40; ++seed) {
        engine::E().Rand().Seed(seed);
        engine::Random probe(seed);
        int res = probe.Range(0, 2);
        float u = probe.Range(0.4f, 0.5f);
        Ad()->StartOffer(RandomAd::AdType::RESOURSES);
        ASSERT_EQ(Ad()->_res, res);
        EXPECT_EQ(Ad()->_count, static_cast<int>(std::nearbyint(static_cast<double>(u) * perHour[res] * 0.75)));
    }
    std::set<int> coins;
    for (int i = 0; i < 400; ++i) {
        Ad()->StartOffer(RandomAd::AdType::COINS);
        coins.insert(Ad()->_count);
    }
    EXPECT_EQ(*coins.begin(), 5);
    EXPECT_EQ(*coins.rbegin(), 19);
    EXPECT_EQ(coins.size(), 15u);
}

// The draw of the kind: below 0.5 materials, below 0.9 the tap boost, else coins.
TEST_F(RandomAdTest, TheKindIsDrawnByTheFirstRoll) {
    OpenColony();
    for (uint64_t seed = 1; seed < 60; ++seed) {
        engine::E().Rand().Seed(seed);
        float v = engine::Random(seed).Value();
        Ad()->StartOffer();
        auto expected = v < 0.5f ? RandomAd::AdType::RESOURSES
                        : v < 0.9f ? RandomAd::AdType::DOUBLE_TAP
                                   : RandomAd::AdType::COINS;
        EXPECT_EQ(Ad()->_adType, expected) << v;
    }
}

}  // namespace
