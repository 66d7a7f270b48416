// The trader through a save and a new run: the offer, what was bought, and the time away counted
// by the cycle (whole cycles skipped).
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "items/main_inventory_manager.h"
#include "items/market_controller.h"
#include "persistence/pipeline_fixture.h"

namespace {

class SavedMarketTest : public PipelineTest {
protected:
    MarketController* M() { return MarketController::Instance(); }
    void Restart(double secondsLater) {
        TearDownKeepingData();
        dynamic_cast<engine::VirtualWallClock&>(engine->Clock()).Advance(secondsLater);
        StartAndTap();
        Advance(1.0);
        ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    }
};

TEST_F(SavedMarketTest, TheVisitAndItsOfferComeBackAfterARestart) {
    StartAndTap();
    Advance(1.0);
    ASSERT_TRUE(M() && M()->ready);
    EXPECT_NEAR(M()->cdTime, 600, 2);  // a new colony's first visit
    ColonyModel::Instance().SetBuildLvl(2, 5);
    M()->cdTime = 0.01f;
    Advance(0.1);
    ASSERT_TRUE(M()->traderIsHere);
    ColonyModel::Instance().SetCoins(1000);
    ASSERT_TRUE(M()->OnBuyItemClick("", 2));
    ASSERT_TRUE(M()->OnItemBuyAccept(2));
    std::vector<int> offer = M()->itemCodes;
    std::vector<int> prices = M()->itemsPriceList;
    ASSERT_EQ(offer.size(), 4u);
    float gone = M()->goneTime;
    ASSERT_TRUE(SaveNow());

    GameState saved = ReadSave("save.txt");
    ASSERT_TRUE(saved.marketState);
    EXPECT_TRUE(saved.marketState->traderIsHere);
    EXPECT_EQ(saved.marketState->itemList, offer);
    EXPECT_EQ(saved.marketState->hasBought, (std::vector<bool>{false, false, true, false}));
    EXPECT_NEAR(saved.marketState->goneTime, gone, 0.01);

    // A minute later (the save's own moment counts) he is still here with the same offer.
    Restart(60);
    ASSERT_TRUE(M()->ready);
    EXPECT_TRUE(M()->traderIsHere);
    EXPECT_EQ(M()->itemCodes, offer);
    EXPECT_EQ(M()->itemsPriceList, prices);
    EXPECT_EQ(M()->hasBought, (std::vector<bool>{false, false, true, false}));
    EXPECT_NEAR(M()->goneTime, gone - 60, 3);
    EXPECT_EQ(M()->OnItemBuyAccept(2).reason, "market_bought");
    for (size_t i = 0; i < offer.size(); ++i) ASSERT_TRUE(M()->Entry(static_cast<int>(i))) << i;

    // About a day away (the time the colony credits, a little less than the clock's 86400 s): 20
    // whole cycles of 4200 s are skipped and the rest, R, counts. The visit ends within it, and
    // the cooldown has 3600 - (R - goneTime) left.
    ASSERT_TRUE(SaveNow());
    float goneAtSave = M()->goneTime;
    Restart(86400);
    int away = GameManager::Instance()->timePassedTrue;
    ASSERT_GT(away, 84000);
    int rest = away % 4200;
    ASSERT_GT(rest, goneAtSave + 5);
    ASSERT_LT(rest, goneAtSave + 3595);
    EXPECT_FALSE(M()->traderIsHere);
    EXPECT_TRUE(M()->itemCodes.empty());
    EXPECT_EQ(M()->hasBought.size(), 4u);
    EXPECT_NEAR(M()->cdTime, 3600 - (rest - goneAtSave), 2);
}

}  // namespace
