// The travelling trader: his cycle and its catch-up, the offer by the workshop's tier, trading
// materials by tens, buying items into the warehouse and the advert entry.
#include <gtest/gtest.h>

#include "core/top_message_manager.h"
#include "items/market_controller.h"
#include "items_fixture.h"
#include "platform/services/rewarded_video.h"

namespace {

class MarketTest : public ItemsTest {
protected:
    MarketController* M() { return MarketController::Instance(); }
    void Cycle(int cd, int time) {
        M()->traiderCd = cd;
        M()->traiderTime = time;
    }
    // The trader here with a fresh offer of the current workshop tier.
    void Arrive() {
        ASSERT_TRUE(M());
        M()->cdTime = 0.01f;
        Frame();
        ASSERT_TRUE(M()->traderIsHere);
    }
    void Coins(int n) { ColonyModel::Instance().SetCoins(n); }
    int CoinsNow() { return ColonyModel::Instance().Coins(); }
};

TEST_F(MarketTest, AColonyWithoutARecordWaitsTenMinutesForTheFirstVisit) {
    ASSERT_TRUE(M());
    EXPECT_TRUE(M()->ready);
    EXPECT_FALSE(M()->traderIsHere);
    EXPECT_NEAR(M()->cdTime, 600, 1);
    EXPECT_TRUE(M()->TimeShown());
    EXPECT_EQ(M()->BuyResRefusal(0), "market_trader_away");
}

// The offer of WORKSHOP level 5 is tier 2 (IRON), priced 15 / 30 / 60 by upgrade level, and the
// advert entry is a one-star item of that tier.
TEST_F(MarketTest, WorkshopFiveOffersIronItemsPricedByUpgradeLevel) {
    SetWorkshop(5);
    EXPECT_EQ(MarketController::OfferTier(), 2);
    auto candidates = MarketController::GetItemsByTier(2);
    ASSERT_FALSE(candidates.empty());
    for (const ItemPtr& item : candidates) EXPECT_EQ(item->tier, 2) << item->itemCode;
    const int byLevel[3] = {15, 30, 60};
    int levels[3] = {0, 0, 0};
    for (const ItemPtr& item : candidates) {
        ++levels[item->level];
        EXPECT_EQ(MarketController::PriceOf(*item, 2), byLevel[item->level]) << item->itemCode;
    }
    EXPECT_GT(levels[0] * levels[1] * levels[2], 0);  // every level is offered
    for (const ItemPtr& item : MarketController::GetItemsByTierInAd(2)) EXPECT_EQ(item->level, 1);
    // The first tier's offer holds real items only, not the stand-ins for empty slots.
    for (const ItemPtr& item : MarketController::GetItemsByTier(0))
        for (int special : {ItemCodes::kBareHands, ItemCodes::kNoArmor, ItemCodes::kTowerWeapon, ItemCodes::kWallArmor})
            EXPECT_NE(item->itemCode, special);

    for (int visit = 0; visit < 20; ++visit) {
        M()->GenerateItems();
        ASSERT_EQ(M()->itemList.size(), 4u);
        ASSERT_EQ(M()->hasBought.size(), 4u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(M()->itemList[i]->tier, 2);
            EXPECT_EQ(M()->itemsPriceList[i], MarketController::PriceOf(*M()->itemList[i], 2));
        }
        EXPECT_EQ(M()->itemList[3]->tier, 2);
        EXPECT_EQ(M()->itemList[3]->level, 1);
    }
}

// Away for 9000 s with 100 s of cooldown left: two whole cycles (8400 s) are skipped and the
// remaining 600 s bring him, 500 s into a visit of 600.
TEST_F(MarketTest, CatchUpSkipsWholeCyclesAndCountsTheRest) {
    struct Case {
        bool here;
        float left;  // cdTime, or goneTime while here
        int away;
        bool hereAfter;
        float leftAfter;
    };
    const Case cases[] = {
        {false, 100, 9000, true, 100},   // arrives, leaves after 100 s
        {false, 100, 50, false, 50},     // still on his way
        {false, 100, 8400, false, 100},  // exactly two cycles: nothing moves
        {true, 300, 400, false, 3500},   // left 100 s ago
        {true, 300, 4000, true, 500},    // left, the cooldown ran out, here again for 500 s more
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(k);
        Cycle(3600, 600);
        M()->OnTraderHasGone(0);
        if (c.here) {
            M()->SpawnTraider(0);
            M()->goneTime = c.left;
        } else {
            M()->cdTime = c.left;
        }
        M()->StartFromLoadedData(c.away);
        EXPECT_EQ(M()->traderIsHere, c.hereAfter);
        EXPECT_NEAR(M()->ShownTime(), c.leftAfter, 0.01);
        if (c.hereAfter) {
            EXPECT_EQ(M()->itemList.size(), 4u);
        }
    }
    // 10 s of cooldown and 4100 s away: he came after 10 s, stayed 600, and has been gone 3490 s,
    // so 110 s of cooldown are left (the visit is not lost to the overshoot).
    Cycle(3600, 600);
    M()->OnTraderHasGone(0);
    M()->cdTime = 10;
    M()->StartFromLoadedData(4100);
    EXPECT_FALSE(M()->traderIsHere);
    EXPECT_NEAR(M()->cdTime, 110, 0.01);
    // The background counts by the same rule.
    M()->cdTime = 100;
    Away(9000);
    EXPECT_TRUE(M()->traderIsHere);
    EXPECT_NEAR(M()->goneTime, 100, 1);
}

TEST_F(MarketTest, TheVisitRunsOnGameTimeAndTheDepartureKeepsFourFlags) {
    Cycle(3600, 600);
    Arrive();
    EXPECT_NEAR(M()->goneTime, 600, 0.1);
    M()->hasBought = {true, true, true, true};
    Advance(599.5);
    EXPECT_TRUE(M()->traderIsHere);
    Advance(1);
    EXPECT_FALSE(M()->traderIsHere);
    EXPECT_TRUE(M()->itemList.empty());
    EXPECT_EQ(M()->hasBought, std::vector<bool>(4, false));
    EXPECT_EQ(M()->itemsPriceList, std::vector<int>(3, 0));
    EXPECT_NEAR(M()->cdTime, 3600, 1);
    M()->cdTime = 3601;  // more than an hour away is not shown
    EXPECT_FALSE(M()->TimeShown());
    Advance(2);
    EXPECT_TRUE(M()->TimeShown());
    EXPECT_EQ(MarketController::TimeTexts(0).first, "");
    EXPECT_EQ(MarketController::TimeTexts(65.7f), (std::pair<std::string, std::string>{"1", ":05"}));
    EXPECT_EQ(MarketController::TimeTexts(600), (std::pair<std::string, std::string>{"10", ":00"}));
}

// Selling takes exactly ten units: ten leaves none, nine does nothing.
TEST_F(MarketTest, MaterialsAreBoughtAndSoldByTens) {
    Arrive();
    struct Case {
        bool sell;
        std::string value;
        int held, coins;
        bool ok;
        int heldAfter, coinsAfter;
    };
    const int buy1 = M()->resBuyPrice[1], sell2 = M()->resSellPrice[2];
    const Case cases[] = {
        {true, "r2", 10, 0, true, 0, sell2},
        {true, "r2", 9, 0, false, 9, 0},
        {false, "r1", 0, buy1, true, 10, 0},
        {false, "r1", 0, buy1 - 1, false, 0, buy1 - 1},
        {true, "x2", 50, 0, false, 50, 0},  // not a material
        {true, "r7", 50, 0, false, 50, 0},  // not traded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + (c.sell ? " sell " : " buy ") + std::to_string(c.held));
        int res = c.value[1] - '0';
        ColonyModel::Instance().SetResourse(res, c.held);
        Coins(c.coins);
        ColonyResult r = c.sell ? M()->OnSellClick(c.value) : M()->OnBuyClick(c.value);
        EXPECT_EQ(r.ok, c.ok) << r.reason;
        EXPECT_EQ(ColonyModel::Instance().Resourse(res), c.heldAfter);
        EXPECT_EQ(CoinsNow(), c.coinsAfter);
    }
    // While he is away nothing is traded.
    M()->OnTraderHasGone(0);
    ColonyModel::Instance().SetResourse(0, 100);
    EXPECT_EQ(M()->OnSellClick("r0").reason, "market_trader_away");
    EXPECT_EQ(ColonyModel::Instance().Resourse(0), 100);
}

TEST_F(MarketTest, AnEntryIsBoughtOnceIntoTheWarehouse) {
    SetWorkshop(5);
    Arrive();
    int price = M()->itemsPriceList[1];
    int code = M()->itemCodes[1];
    Coins(price * 2 + 5);
    ASSERT_TRUE(M()->OnBuyItemClick("", 1));
    EXPECT_EQ(M()->buyDialogEntry, 1);
    ASSERT_TRUE(M()->OnItemBuyAccept(1));
    EXPECT_EQ(Wh()->CountOfItemInWarehouse(code), 1);
    EXPECT_EQ(CoinsNow(), price + 5);
    EXPECT_TRUE(M()->hasBought[1]);
    EXPECT_EQ(M()->buyDialogEntry, -1);
    // The second time the dialog does not open and an accept changes nothing.
    EXPECT_EQ(M()->OnBuyItemClick("", 1).reason, "market_bought");
    EXPECT_EQ(M()->OnItemBuyAccept(1).reason, "market_bought");
    EXPECT_EQ(Wh()->CountOfItemInWarehouse(code), 1);
    EXPECT_EQ(CoinsNow(), price + 5);
    // Too few coins: no dialog.
    Coins(M()->itemsPriceList[0] - 1);
    EXPECT_EQ(M()->OnBuyItemClick("", 0).reason, "market_not_enough_coins");
    EXPECT_EQ(M()->buyDialogEntry, -1);
    EXPECT_EQ(M()->OnItemBuyAccept(3).reason, "market_no_item");  // the advert entry is not for coins
}

// The mend: a full warehouse refuses the purchase with its message and keeps the coins and the entry.
TEST_F(MarketTest, AFullWarehouseRefusesThePurchaseAndKeepsCoinsAndEntry) {
    Arrive();
    while (!Wh()->IsFull()) ASSERT_TRUE(Wh()->GiveItemById(11));
    Coins(1000);
    ASSERT_TRUE(M()->OnBuyItemClick("", 0));  // the dialog opens and says so
    EXPECT_EQ(M()->BuyItemRefusal(0), "warehouse_full");
    ColonyResult r = M()->OnItemBuyAccept(0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "warehouse_full");
    EXPECT_EQ(M()->lastMessage, "warehouse_full");
    ASSERT_TRUE(TopMessageManager::Instance());
    ASSERT_FALSE(TopMessageManager::Instance()->queue.empty());
    EXPECT_EQ(TopMessageManager::Instance()->queue.back(), TopMessageManager::Message{Loc("warehouse_full")});
    EXPECT_EQ(CoinsNow(), 1000);
    EXPECT_FALSE(M()->hasBought[0]);
    EXPECT_EQ(Wh()->mainItemList.size(), 100u);
    // Room again: the same entry can be bought.
    Wh()->RemoveItem(Wh()->mainItemList[0]);
    EXPECT_TRUE(M()->OnItemBuyAccept(0));
    EXPECT_TRUE(M()->hasBought[0]);
}

// The advert entry goes through the construction video with the id "m", and pays once.
TEST_F(MarketTest, TheAdvertEntryIsPaidOnceAfterItsVideo) {
    auto& video = engine::RewardedVideo::Shared(*engine);
    Arrive();
    int code = M()->itemCodes[3];
    ASSERT_TRUE(M()->OnAdItemClick("AD"));  // no video loaded yet: the request does nothing
    Frame();
    EXPECT_FALSE(ConstructAd::Instance()->inShowAd);
    Advance(video.loadDelay + 0.1);
    ASSERT_TRUE(M()->OnAdItemClick("AD"));
    EXPECT_EQ(ConstructAd::Instance()->constructId, "m");
    Advance(3);
    video.Close();  // closed early: nothing
    Advance(0.2);
    EXPECT_EQ(Wh()->CountOfItemInWarehouse(code), 0);
    EXPECT_FALSE(M()->hasBought[3]);
    Advance(video.loadDelay + 0.1);
    ASSERT_TRUE(M()->OnAdItemClick("AD"));
    Advance(video.videoLength + 0.5);
    video.Close();
    Advance(0.2);
    EXPECT_EQ(Wh()->CountOfItemInWarehouse(code), 1);
    EXPECT_TRUE(M()->hasBought[3]);
    EXPECT_EQ(M()->OnAdItemClick("AD").reason, "market_bought");
    M()->OnAdComplete();  // a second reward has nothing left to give
    EXPECT_EQ(Wh()->CountOfItemInWarehouse(code), 1);
}

// A save made on a departure of an older game kept three flags: the advert entry gets its own.
TEST_F(MarketTest, AShortRecordIsMadeWhole) {
    MarketController::State st;
    st.traderIsHere = true;
    st.goneTime = 200;
    st.itemList = {11, 1000, 2001};  // no advert entry
    st.itemsPriceList = {5};
    st.hasBought = {false, true, false};
    M()->SetMarketState(&st);
    EXPECT_EQ(M()->hasBought.size(), 4u);
    EXPECT_EQ(M()->itemsPriceList.size(), 3u);
    ASSERT_EQ(M()->itemList.size(), 3u);
    EXPECT_EQ(M()->itemList[2]->itemCode, 2001);
    EXPECT_EQ(M()->AdItemRefusal(), "market_no_item");
    EXPECT_EQ(M()->GetState().itemList, (std::vector<int>{11, 1000, 2001}));
    // A code that names no item is kept for the save and never sold.
    st.itemList = {11, 424242, 2001, 111};
    M()->SetMarketState(&st);
    EXPECT_EQ(M()->Entry(1), nullptr);
    EXPECT_EQ(M()->BuyItemRefusal(1), "market_no_item");
    EXPECT_EQ(M()->GetState().itemList, (std::vector<int>{11, 424242, 2001, 111}));
}

}  // namespace
