/*
 * Follows boosts from use to expiry: UseBoost and Deliver put entries into activeBoost, passing
 * time wears them down, and the total of each kind reflects what is still active. BoostTest opens
 * the Rules scene for its tests; the two tests based on ColonyTest open a scene themselves, one to
 * write state before start-up and one to look at the badges.
 */
#include <gtest/gtest.h>

#include "app/views/boost_strip_view.h"
#include "economy/colony_fixture.h"

namespace {

class BoostTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        Open("Rules");
    }
    // The index of the first boost kind of `type`.
    int KindOf(Boost::BoostType type) {
        for (size_t i = 0; i < Boosts()->boostList.size(); ++i)
            if (Boosts()->boostList[i].type == type) return static_cast<int>(i);
        // The tests index boostList with the result, so they depend on content that has the kind
        // they ask for.
        return -1;
    }
};

TEST_F(BoostTest, ContentHasEveryKind) {
    EXPECT_GE(Boosts()->boostList.size(), 4u);
    for (auto t : {Boost::TAP_BOOST, Boost::CRAFT_BOOST, Boost::BUILD_BOOST, Boost::EXP_BOOST}) EXPECT_GE(KindOf(t), 0);
}

TEST_F(BoostTest, BoostsOfOneKindAddUpAndOthersKeepTheirOwnTotal) {
    int tap = KindOf(Boost::TAP_BOOST), craft = KindOf(Boost::CRAFT_BOOST);
    int p = Boosts()->boostList[tap].power;
    Boosts()->UseBoost(tap);
    Boosts()->UseBoost(tap);
    Boosts()->UseBoost(craft);
    Frame();
    EXPECT_EQ(Boosts()->tapBoost, 2 * p);
    EXPECT_EQ(Boosts()->craftBoost, Boosts()->boostList[craft].power);
    EXPECT_EQ(Boosts()->buildBoost, 0);
    EXPECT_EQ(Boosts()->expBoost, 0);
}

TEST_F(BoostTest, BoostRunsItsMinutesThenItsTotalReturnsToZero) {
    int tap = KindOf(Boost::TAP_BOOST);
    int minutes = Boosts()->boostList[tap].time;
    Boosts()->UseBoost(tap);
    EXPECT_FLOAT_EQ(Boosts()->activeBoost[0].time, static_cast<float>(minutes * 60));
    // The content gives minutes, the active entry counts seconds. One second before the end the
    // total still holds; 1.5 s later, half a second past it, entry and total are both gone.
    Advance(minutes * 60 - 1.0);
    Frame();
    EXPECT_GT(Boosts()->tapBoost, 0);
    Advance(1.5);
    EXPECT_TRUE(Boosts()->activeBoost.empty());
    EXPECT_EQ(Boosts()->tapBoost, 0);
}

TEST_F(BoostTest, ABoostThatRanOutWhileAwayGivesNothing) {
    int build = KindOf(Boost::BUILD_BOOST);
    Boosts()->Deliver({BoostManager::BoostState(build, 10)});  // ten minutes left
    Away(15 * 60);
    Frame();
    EXPECT_TRUE(Boosts()->activeBoost.empty());
    EXPECT_EQ(Boosts()->buildBoost, 0);
}

TEST_F(ColonyTest, ABoostSavedWithTenMinutesLeftIsGoneAfterFifteenAway) {
    // The callback runs before the managers start, so start-up finds 10 minutes left on the boost
    // and 900 s of absence together.
    Open("Rules", [&] {
        Boosts()->Deliver({BoostManager::BoostState(0, 10)});
        Gm()->timePassed = 15 * 60;
    });
    EXPECT_TRUE(Boosts()->activeBoost.empty());
    EXPECT_EQ(Boosts()->tapBoost, 0);
}

TEST_F(BoostTest, BadgeTextIsMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(BoostManager::TimeText(600), "10:00");
    EXPECT_EQ(BoostManager::TimeText(245), "4:05");
    // Fractions are cut, not rounded, so 59.5 never reads 1:00, and a negative time shows as zero.
    EXPECT_EQ(BoostManager::TimeText(59.5f), "0:59");
    EXPECT_EQ(BoostManager::TimeText(-3), "0:00");
}

TEST_F(ColonyTest, ABadgeShowsTheTimeLeftFromItsFirstFrame) {
    Open("MainScene");
    auto* boosts = Boosts();
    // The constructor takes minutes, so 4:05 goes straight into the field as 4 * 60 + 5 = 245 s.
    BoostManager::BoostState reloaded(0, 0);
    reloaded.time = 245;  // a boost reloaded with 4:05 left
    boosts->Deliver({reloaded});
    BoostStripView::Instance()->Update();  // the badge is made with its time, not blank first
    auto* text = dynamic_cast<engine::Text*>(engine->FindWidget("MainScene/colony/boosts/boost0/time"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "4:05");
    boosts->UseBoost(0);  // a new one beside it rebuilds both badges
    BoostStripView::Instance()->Update();
    // Looked up again because the rebuild may have replaced the widget that the earlier pointer
    // named.
    text = dynamic_cast<engine::Text*>(engine->FindWidget("MainScene/colony/boosts/boost0/time"));
    EXPECT_EQ(text->text, "4:05");
    EXPECT_EQ(dynamic_cast<engine::Text*>(engine->FindWidget("MainScene/colony/boosts/boost1/time"))->text,
              BoostManager::TimeText(static_cast<float>(boosts->boostList[0].time) * 60.f));
}

}  // namespace
