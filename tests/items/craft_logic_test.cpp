// The workshop queue on the virtual clock: catch-up, cancel, refusals, the advert, the list.
#include <gtest/gtest.h>

#include "economy/colony_links.h"
#include "items_fixture.h"

namespace {

class CraftTest : public ItemsTest {
protected:
    // Three tier-0 tools whose crafts take 10, 20 and 30 s.
    void SetUp() override {
        ItemsTest::SetUp();
        const int codes[3] = {1000, 1010, 1020};
        for (int i = 0; i < 3; ++i) queued[i] = WithCraftTime(codes[i], 10 * (i + 1));
        for (int i = 0; i < 3; ++i) ASSERT_EQ(CraftLogic::Duration(*queued[i]), 10.f * (i + 1));
    }
    // The catalogue's records never change: the tool `code` as authored data with this craft
    // time would build it takes the place of the built one.
    static ItemPtr WithCraftTime(int code, int seconds) {
        auto& tools = ToolItemsManager::Instance()->tools;
        for (ToolPtr& record : tools)
            if (record->itemCode == code) {
                auto copy = std::make_shared<Tool>(*record);
                copy->craftTime = seconds;
                record = copy;
                return record;
            }
        ADD_FAILURE() << "no tool " << code;
        return nullptr;
    }
    void QueueAll() {
        Materials(1000);
        for (auto& item : queued) ASSERT_TRUE(Craft()->OnCraftClick(item));
    }
    ItemPtr queued[3];
};

// Time away against a queue of 10, 20 and 30 s: what is delivered and what is left.
TEST_F(CraftTest, CatchUpDeliversWhatFinishedWhileAway) {
    struct Case {
        float away;
        int delivered;
        int headCode;  // 0: the queue is empty
        float left;
    };
    const Case cases[] = {
        {25, 1, 1010, 5},   // 25 - 10 = 15 < 20: the second has 5 s left, the third waits
        {10, 1, 1010, 20},  // closed exactly as long as the head had left: it is delivered
        {9, 0, 1000, 1},    // strictly more time left than away keeps it in progress
        {60, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        Wh()->mainItemList.clear();
        Craft()->itemCode = {1000, 1010, 1020};
        Craft()->craftingItem = nullptr;
        Craft()->currentCraftTime = 10;
        Craft()->StartFromLoadedData(c.away);
        ASSERT_EQ(static_cast<int>(Wh()->mainItemList.size()), c.delivered);
        for (int i = 0; i < c.delivered; ++i) EXPECT_EQ(Wh()->mainItemList[i], queued[i]);
        EXPECT_EQ(Craft()->itemCode.size(), static_cast<size_t>(3 - c.delivered));
        EXPECT_EQ(Craft()->inCraft, c.headCode != 0);
        EXPECT_EQ(Craft()->craftingItem ? Craft()->craftingItem->itemCode : 0, c.headCode);
        EXPECT_FLOAT_EQ(Craft()->currentCraftTime, c.left);
    }
}

// Bonuses not computed yet give an effective duration of 0: the next head then takes its full time.
TEST_F(CraftTest, AHeadStartedBeforeTheBonusesTakesItsFullTime) {
    Bonus()->bonusCraftSpeed = 0;
    Craft()->itemCode = {1000, 1010};
    Craft()->currentCraftTime = 10;
    Craft()->StartFromLoadedData(12);
    ASSERT_EQ(Craft()->craftingItem, queued[1]);
    EXPECT_FLOAT_EQ(Craft()->currentCraftTime, 20 - 2);
}

TEST_F(CraftTest, TheQueueRunsOnGameTimeAndStoresEachItem) {
    QueueAll();
    EXPECT_EQ(Res()->resoursesCount[0], 1000 - 30);
    EXPECT_EQ(Craft()->craftingItem, queued[0]);
    Advance(10.5);
    ASSERT_EQ(Wh()->mainItemList.size(), 1u);
    EXPECT_EQ(Craft()->craftingItem, queued[1]);
    Advance(50.5);
    EXPECT_EQ(Wh()->mainItemList.size(), 3u);
    EXPECT_FALSE(Craft()->inCraft);
    EXPECT_TRUE(Craft()->itemCode.empty());
}

TEST_F(CraftTest, CancelRefundsTheHeadAndStartsTheNextAtOnce) {
    Materials(100);
    ASSERT_TRUE(Craft()->OnCraftClick(queued[0]));
    ASSERT_TRUE(Craft()->OnCraftClick(queued[1]));
    ASSERT_EQ(Res()->resoursesCount[0], 80);
    Advance(3);
    Craft()->OnCancelClick();
    EXPECT_EQ(Res()->resoursesCount[0], 90);  // the first one's 10 SIMPLE back, not the second's
    EXPECT_EQ(Craft()->itemCode, std::vector<int>{1010});
    EXPECT_TRUE(Craft()->inCraft);
    EXPECT_EQ(Craft()->craftingItem, queued[1]);
    EXPECT_FLOAT_EQ(Craft()->currentCraftTime, 20);
    EXPECT_EQ(Craft()->adButton.id, "c1010");
    EXPECT_TRUE(Wh()->mainItemList.empty());
}

// The dialog was opened with enough; by the time craft is pressed the stock fell or the queue filled.
TEST_F(CraftTest, QueuingChecksTheCostAndTheQueueAgain) {
    Materials(10);
    ItemPtr saw = queued[0];
    ASSERT_TRUE(Craft()->CheckResToCraft(*saw));
    ColonyModel::Instance().SetResourse(0, 9);  // spent elsewhere meanwhile
    EXPECT_FALSE(Craft()->OnCraftClick(saw));
    EXPECT_EQ(Craft()->lastMessage, "craft_not_enough");
    EXPECT_EQ(Res()->resoursesCount[0], 9);
    EXPECT_TRUE(Craft()->itemCode.empty());
    EXPECT_FALSE(Craft()->inCraft);

    QueueAll();
    int before = Res()->resoursesCount[0];
    EXPECT_FALSE(Craft()->OnCraftClick(saw));
    EXPECT_EQ(Craft()->lastMessage, "craft_queue_full");
    EXPECT_EQ(Res()->resoursesCount[0], before);
    EXPECT_EQ(Craft()->itemCode.size(), 3u);
}

TEST_F(CraftTest, EachAdvertAddsADotAndTheLastFinishesTheCraft) {
    Materials(100);
    ASSERT_TRUE(Craft()->OnCraftClick(queued[0]));
    ASSERT_TRUE(Craft()->adButton.shown);
    EXPECT_EQ(Craft()->adButton.id, "c1000");
    EXPECT_EQ(Craft()->adButton.variant, 0);  // under 600 s
    int dots = Craft()->adButton.dots;
    // The advert reaches the workshop as the adverts do, through its link.
    auto* link = engine::Instance<IWorkshopCrafting>();
    ASSERT_EQ(link, Craft());
    for (int i = 1; i < dots; ++i) link->OnAdCompleted();
    EXPECT_EQ(Craft()->adButton.points, dots - 1);
    EXPECT_TRUE(Wh()->mainItemList.empty());
    link->OnAdCompleted();
    EXPECT_EQ(Wh()->mainItemList.size(), 1u);
    EXPECT_FALSE(Craft()->adButton.shown);

    // The three variants by duration.
    queued[1] = WithCraftTime(1010, 1999);
    queued[2] = WithCraftTime(1020, 2000);
    ASSERT_TRUE(Craft()->OnCraftClick(queued[1]));
    EXPECT_EQ(Craft()->adButton.variant, 1);
    Craft()->OnCancelClick();
    ASSERT_TRUE(Craft()->OnCraftClick(queued[2]));
    EXPECT_EQ(Craft()->adButton.variant, 2);
}

TEST_F(CraftTest, NoNewAdvertButtonAfterAReturnFromTheBackground) {
    QueueAll();
    ASSERT_EQ(Craft()->adButton.id, "c1000");
    Away(15);  // the first is delivered, the second heads the queue
    EXPECT_TRUE(Craft()->pause);
    ASSERT_EQ(Wh()->mainItemList.size(), 1u);
    ASSERT_EQ(Craft()->craftingItem, queued[1]);
    EXPECT_NEAR(Craft()->currentCraftTime, 15, 0.1);
    EXPECT_FALSE(Craft()->adButton.shown);
    // While the game was closed, a start-up catch-up does offer the advert.
    Craft()->pause = false;
    Craft()->StartFromLoadedData(1);
    EXPECT_EQ(Craft()->adButton.id, "c1010");
}

TEST_F(CraftTest, TheListFollowsTheWorkshopLevel) {
    struct Case {
        int workshop;
        int highestTier;
    };
    for (Case c : {Case{0, 0}, Case{3, 1}, Case{4, 2}, Case{10, 5}}) {
        SetWorkshop(c.workshop);
        for (int first = 0; first < 4; ++first) {
            SCOPED_TRACE("workshop " + std::to_string(c.workshop) + ", tab " + std::to_string(first));
            Craft()->OnFirstStateChanged(first);
            ASSERT_FALSE(Craft()->itemsList.empty());
            int highest = 0;
            for (const auto& entry : Craft()->itemsList) highest = std::max(highest, entry.item->tier);
            EXPECT_EQ(highest, c.highestTier);
        }
    }
    // An item the workshop does not offer cannot be queued either.
    SetWorkshop(3);
    Materials(100000);
    EXPECT_FALSE(Craft()->OnCraftClick(1002));  // an iron saw
    EXPECT_EQ(Craft()->lastMessage, "craft_locked");
    EXPECT_TRUE(Craft()->OnCraftClick(1001));
}

// A finished item that has no room waits at the head, done, and goes in once there is room.
TEST_F(CraftTest, AFullWarehouseKeepsTheFinishedItemAtTheHead) {
    for (int i = 0; i < MainInventoryManager::kCapacity; ++i) ASSERT_TRUE(Wh()->GiveItemById(11));
    Materials(100);
    ASSERT_TRUE(Craft()->OnCraftClick(queued[0]));
    ASSERT_TRUE(Craft()->OnCraftClick(queued[1]));
    Advance(12);
    EXPECT_TRUE(Craft()->waitingForRoom);
    EXPECT_EQ(Craft()->itemCode, (std::vector<int>{1000, 1010}));
    EXPECT_EQ(Craft()->craftingItem, queued[0]);
    EXPECT_EQ(Wh()->lastMessage, "warehouse_full");
    EXPECT_EQ(Wh()->mainItemList.size(), 100u);

    Wh()->mainItemList.pop_back();
    Frame();
    EXPECT_EQ(Wh()->mainItemList.back(), queued[0]);
    EXPECT_EQ(Craft()->craftingItem, queued[1]);
    EXPECT_FALSE(Craft()->waitingForRoom);

    // The same during a catch-up: delivered items stay, the rest waits.
    Wh()->mainItemList.pop_back();
    Craft()->itemCode = {1000, 1010, 1020};
    Craft()->currentCraftTime = 1;
    Craft()->StartFromLoadedData(1000);
    EXPECT_EQ(Wh()->mainItemList.size(), 100u);
    EXPECT_EQ(Craft()->itemCode, (std::vector<int>{1010, 1020}));
    EXPECT_TRUE(Craft()->waitingForRoom);
}

TEST_F(CraftTest, ASavedCodeThatNamesNoItemIsSkipped) {
    Craft()->itemCode = {4242, 1010};
    Craft()->currentCraftTime = 3;
    Craft()->StartFromLoadedData(5);
    EXPECT_EQ(Craft()->itemCode, std::vector<int>{1010});
    EXPECT_EQ(Craft()->craftingItem, queued[1]);
    EXPECT_FLOAT_EQ(Craft()->currentCraftTime, 15);
}

}  // namespace
