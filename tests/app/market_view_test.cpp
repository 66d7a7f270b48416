// The trader's screen on the real colony screen, through taps: the button that opens it only
// while he is here (and says when he comes otherwise), the prices' colours, trading by tens,
// the buy dialog and the bought entries.
#include <gtest/gtest.h>

#include "app/player_tap.h"
#include "app/views/market_view.h"
#include "core/colony_model.h"
#include "app/views/top_message_view.h"
#include "economy/colony_fixture.h"
#include "items/main_inventory_manager.h"
#include "items/market_controller.h"
#include "ui/theme.h"

namespace {

constexpr const char* kButton = "MainScene/colony/ground/eventsAlert/marketBt";
constexpr const char* kScreen = "MainScene/market";
constexpr const char* kBody = "MainScene/market/body";
constexpr const char* kDialog = "Overlay/modals/buyDialog";

bool SameColour(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

class MarketViewTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        Advance(2);
        ASSERT_NE(M(), nullptr);
        if (M()->traderIsHere) M()->OnTraderHasGone(0);
        Advance(12);  // the start's notices gone
    }
    MarketController* M() { return MarketController::Instance(); }
    ::testing::AssertionResult Tap(const std::string& path) { return player::Tap(*engine, path); }
    engine::Text* TextAt(const std::string& path) { return dynamic_cast<engine::Text*>(engine->FindWidget(path)); }
    bool Shown(const std::string& path) {
        engine::Widget* w = engine->FindWidget(path);
        return w && w->VisibleInTree();
    }
    void Arrive() {
        M()->SpawnTraider(0);
        Frame();
        ASSERT_TRUE(Tap(kButton));
        Frame();
        ASSERT_TRUE(Shown(kScreen));
    }
};

// Away, the button is grey and a tap says when the trader comes, opening nothing; here, it opens
// the market and shows the time he stays, green; his departure takes the screen with him.
TEST_F(MarketViewTest, TheButtonOpensTheMarketOnlyWhileTheTraderIsHere) {
    const Theme& th = Theme::Current();
    M()->cdTime = 125.9f;  // counts down a frame before it is shown
    Frame();
    auto* bt = dynamic_cast<engine::Button*>(engine->FindWidget(kButton));
    ASSERT_NE(bt, nullptr);
    EXPECT_TRUE(SameColour(bt->color, th.colour.disabled));
    EXPECT_EQ(TextAt(std::string(kButton) + "/time")->text, "2:05");
    EXPECT_TRUE(SameColour(TextAt(std::string(kButton) + "/time")->color, th.colour.bad));
    ASSERT_TRUE(Tap(kButton));
    Frame();
    EXPECT_FALSE(Shown(kScreen));
    auto* notice = engine->FindObjectOfType<TopMessageView>();
    ASSERT_NE(notice, nullptr);
    ASSERT_FALSE(notice->lines.empty());
    EXPECT_EQ(notice->lines[0]->text.rfind(Loc("market_comes_in"), 0), 0u) << notice->lines[0]->text;

    Arrive();
    EXPECT_TRUE(SameColour(bt->color, th.colour.accent));
    EXPECT_TRUE(SameColour(TextAt(std::string(kButton) + "/time")->color, th.colour.good));
    M()->goneTime = 69.5f;
    Frame();
    EXPECT_EQ(TextAt(std::string(kBody) + "/time/minutes")->text, "1");
    EXPECT_EQ(TextAt(std::string(kBody) + "/time/seconds")->text, ":09");

    M()->OnTraderHasGone(0);
    Frame();
    EXPECT_FALSE(Shown(kScreen));
    EXPECT_EQ(engine->Modals().Count(), 0u);
}

// A buy price is green exactly when the coins cover it, a sale exactly when ten units are held;
// a tap trades ten units, and a red one changes nothing.
TEST_F(MarketViewTest, PricesFollowWhatTheColonyCanPayAndTapsTradeByTens) {
    const Theme& th = Theme::Current();
    ColonyModel& colony = ColonyModel::Instance();
    Arrive();
    const int price0 = M()->resBuyPrice[0];
    ASSERT_LT(price0, M()->resBuyPrice[1]);
    colony.SetCoins(price0);
    colony.SetResourse(3, 10);
    colony.SetResourse(4, 9);
    Frame();
    auto priceColour = [&](const std::string& entry) {
        return TextAt(std::string(kBody) + "/" + entry + "/price")->color;
    };
    EXPECT_TRUE(SameColour(priceColour("buyPage/content/buy0"), th.colour.good));
    EXPECT_TRUE(SameColour(priceColour("buyPage/content/buy1"), th.colour.bad));

    const int timber = colony.Resourse(0);
    ASSERT_TRUE(Tap(std::string(kBody) + "/buyPage/content/buy1"));  // red: nothing
    EXPECT_EQ(colony.Coins(), price0);
    ASSERT_TRUE(Tap(std::string(kBody) + "/buyPage/content/buy0"));
    EXPECT_EQ(colony.Coins(), 0);
    EXPECT_EQ(colony.Resourse(0), timber + 10);

    ASSERT_TRUE(Tap(std::string(kBody) + "/tabs/tab1"));
    Frame();
    EXPECT_FALSE(Shown(std::string(kBody) + "/buyPage"));
    EXPECT_TRUE(SameColour(priceColour("sellPage/content/sell3"), th.colour.good));
    EXPECT_TRUE(SameColour(priceColour("sellPage/content/sell4"), th.colour.bad));
    ASSERT_TRUE(Tap(std::string(kBody) + "/sellPage/content/sell4"));
    EXPECT_EQ(colony.Resourse(4), 9);
    ASSERT_TRUE(Tap(std::string(kBody) + "/sellPage/content/sell3"));
    EXPECT_EQ(colony.Resourse(3), 0);
    EXPECT_EQ(colony.Coins(), M()->resSellPrice[3]);
    Frame();
    EXPECT_TRUE(SameColour(priceColour("sellPage/content/sell3"), th.colour.bad));
}

// An item's card opens the dialog with its figures; bought, it goes into the warehouse and its card
// is marked (no price, "bought"), and a second tap opens no dialog. A full warehouse keeps the
// dialog open with the reason, the coins and the entry.
TEST_F(MarketViewTest, TheBuyDialogTakesAnItemOnceAndAFullWarehouseSaysSo) {
    ColonyModel& colony = ColonyModel::Instance();
    colony.SetCoins(999);
    Arrive();
    ASSERT_TRUE(Tap(std::string(kBody) + "/tabs/tab2"));
    Frame();
    ASSERT_NE(M()->Entry(0), nullptr);
    const std::string card0 = std::string(kBody) + "/itemsPage/content/item0";
    ASSERT_TRUE(Tap(card0));
    Frame();
    ASSERT_TRUE(Shown(kDialog));
    EXPECT_TRUE(Shown(std::string(kDialog) + "/window/figures/line0"));
    EXPECT_FALSE(TextAt(std::string(kDialog) + "/window/figures/line0")->text.empty());

    auto* wh = MainInventoryManager::Instance();
    ASSERT_NE(wh, nullptr);
    const size_t held = wh->mainItemList.size();
    const int coins = colony.Coins();
    ASSERT_TRUE(Tap(std::string(kDialog) + "/window/buttons/buyBt"));
    Frame();
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_EQ(wh->mainItemList.size(), held + 1);
    EXPECT_EQ(colony.Coins(), coins - M()->itemsPriceList[0]);
    EXPECT_FALSE(Shown(card0 + "/price"));
    EXPECT_TRUE(Shown(card0 + "/bought"));
    ASSERT_TRUE(Tap(card0));
    Frame();
    EXPECT_FALSE(Shown(kDialog));

    // The warehouse full: the dialog opens and says so, and its button takes nothing.
    while (!wh->IsFull()) wh->mainItemList.push_back(wh->mainItemList.front());
    const std::string card1 = std::string(kBody) + "/itemsPage/content/item1";
    ASSERT_TRUE(Tap(card1));
    Frame();
    ASSERT_TRUE(Shown(kDialog));
    EXPECT_EQ(TextAt(std::string(kDialog) + "/window/refusal")->text, Loc("warehouse_full"));
    const int before = colony.Coins();
    EXPECT_FALSE(Tap(std::string(kDialog) + "/window/buttons/buyBt"));
    Frame();
    EXPECT_TRUE(Shown(kDialog));
    EXPECT_EQ(colony.Coins(), before);
    EXPECT_FALSE(M()->hasBought[1]);
    ASSERT_TRUE(Tap(std::string(kDialog) + "/window/buttons/close"));
    Frame();
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_TRUE(Shown(card1 + "/price"));
}

}  // namespace
