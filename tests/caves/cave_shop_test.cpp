// The cave's market, stash and inventory on a screen with the catalogues, the characters'
// records and the cave's wallet: the offer and its upgrades, buying into the stash, selling and
// upgrading, wearing and taking off, health and revival, and the stash's pages.
#include <gtest/gtest.h>

#include "app/screens.h"
#include "caves/cave_screen.h"
#include "battle/char_placer.h"
#include "battle/units_manager.h"
#include "caves/cave_battle_manager.h"
#include "caves/cave_inventory_logic.h"
#include "caves/cave_market_logic.h"
#include "caves/cave_stash_logic.h"
#include "caves/cave_translator.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine_fixture.h"

namespace {

// The cave screen handed a small cave, its first wave waiting for placement: the cave's wallet,
// the catalogues and the characters' records as the shop finds them between waves.
class CaveShopTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cave_screen::RegisterTrip(*engine, cave_screen::SmallCave(2));
        ASSERT_TRUE(cave_screen::Enter(*engine));
        ASSERT_NE(Market(), nullptr);
        ASSERT_NE(WeaponItemsManager::Instance(), nullptr);
        for (int c = 0; c < 3; ++c) ASSERT_EQ(Record(c)->ind, 100 + c);
        for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(Record(c)->weapon.Code(), 22);  // bare-handed and unarmoured, as it starts
            ASSERT_EQ(Record(c)->armor.Code(), 999);
        }
        ASSERT_TRUE(Stash()->itemList.empty());
    }
    static CaveBattleManager* Battle() { return CaveBattleManager::Instance(); }
    static CaveMarketLogic* Market() { return CaveMarketLogic::Instance(); }
    static CaveStashLogic* Stash() { return CaveStashLogic::Instance(); }
    static CaveInventoryLogic* Inv() { return CaveInventoryLogic::Instance(); }
    static UnitPtr Record(int c) { return UnitsManager::Instance()->FindUnitById(100 + c); }
    static HeldWeapon Wpn(int code) { return WeaponItemsManager::Instance()->FindWeaponById(code); }
    static HeldArmor Arm(int code) { return ArmorItemManager::Instance()->FindToolById(code); }
    static std::vector<int> StashCodes() {
        std::vector<int> out;
        for (const HeldItem& i : Stash()->itemList) out.push_back(i.Code());
        return out;
    }
    void SetCoins(int n) { Battle()->coinCount = n; }
    // The offer's weapons and armours, each checked for its kind, tier and level.
    void ExpectOffer(int perKind, int tier) {
        const auto& list = Market()->itemList;
        ASSERT_EQ(static_cast<int>(list.size()), 2 * perKind);
        for (int i = 0; i < 2 * perKind; ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            const HeldItem& item = list[static_cast<size_t>(i)];
            ASSERT_TRUE(item);
            EXPECT_EQ(item->tier, tier);
            EXPECT_EQ(item->level, 0);
            if (i < perKind) EXPECT_TRUE(item.As<Weapon>()) << item.Code();
            else EXPECT_TRUE(item.As<Armor>()) << item.Code();
            EXPECT_EQ(Market()->itemsPriceList[static_cast<size_t>(i)], 10 * tier + 10);
            EXPECT_FALSE(Market()->hasBought[static_cast<size_t>(i)]);
        }
    }
};

// Each draw's code: no axes, the dagger for two of the nine draws; armour light, medium, heavy.
TEST(CaveMarketCodes, DrawsNameTheKindsAtTheMarketsTier) {
    const int weapons[9] = {1, 11, 31, 31, 41, 51, 61, 71, 81};
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(CaveMarketLogic::WeaponCode(r, 0), weapons[r]) << r;
        EXPECT_EQ(CaveMarketLogic::WeaponCode(r, 5), weapons[r] + 5) << r;
    }
    for (int r = 0; r < 3; ++r) EXPECT_EQ(CaveMarketLogic::ArmorCode(r, 2), 2003 + 10 * r);
}

// Level 0 offers 2 + 2 of tier 0 at 10 coins; the count upgrade (40 coins) makes it 3 + 3, the
// tier upgrade raises the tier; both end at their caps, and a refresh costs 3 for a new offer.
TEST_F(CaveShopTest, TheOfferFollowsTheMarketsUpgradesUpToTheirCaps) {
    Market()->GenerateItems();
    ExpectOffer(2, 0);

    SetCoins(39);
    ColonyResult refused = Market()->OnUpgradeItemCountClick();
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.reason, "cave_market_short");
    EXPECT_EQ(Battle()->coinCount, 39);
    ExpectOffer(2, 0);
    SetCoins(40);
    ASSERT_TRUE(Market()->OnUpgradeItemCountClick());
    EXPECT_EQ(Battle()->coinCount, 0);
    ExpectOffer(3, 0);
    EXPECT_EQ(Market()->ItemCountPrice(), 80);
    SetCoins(80);
    ASSERT_TRUE(Market()->OnUpgradeItemCountClick());
    ExpectOffer(4, 0);
    EXPECT_EQ(Market()->ItemCountPrice(), -1);
    SetCoins(1000);
    EXPECT_EQ(Market()->OnUpgradeItemCountClick().reason, "cave_market_maxed");
    EXPECT_EQ(Battle()->coinCount, 1000);

    int paid = 0;
    for (int lvl = 0; lvl < 5; ++lvl) {
        const int price = Market()->MarketLvlPrice();
        EXPECT_EQ(price, Market()->marketLvlUpgradeCost[static_cast<size_t>(lvl)]);
        ASSERT_TRUE(Market()->OnUpgradeMarketLvlClick());
        paid += price;
        ExpectOffer(4, lvl + 1);
    }
    EXPECT_EQ(paid, 30 + 50 + 70 + 100 + 120);
    EXPECT_EQ(Battle()->coinCount, 1000 - paid);
    EXPECT_EQ(Market()->MarketLvlPrice(), -1);
    EXPECT_EQ(Market()->OnUpgradeMarketLvlClick().reason, "cave_market_maxed");
    EXPECT_EQ(Market()->marketLvl, 5);

    const unsigned revision = Market()->revision;
    SetCoins(3);
    ASSERT_TRUE(Market()->OnRefreshClick());
    EXPECT_EQ(Battle()->coinCount, 0);
    EXPECT_EQ(Market()->revision, revision + 1);
    ExpectOffer(4, 5);
    EXPECT_EQ(Market()->OnRefreshClick().reason, "cave_market_short");
    EXPECT_EQ(Market()->revision, revision + 1);
}

// An entry is asked for only while the coins cover it; bought, it lands in the stash, the coins
// pay for it and the entry is taken for good.
TEST_F(CaveShopTest, BuyingPutsTheEntryIntoTheStashOnce) {
    Market()->GenerateItems();
    SetCoins(9);
    EXPECT_EQ(Market()->OnItemClick(0).reason, "cave_market_short");
    EXPECT_EQ(Market()->selectedItem, -1);
    EXPECT_EQ(Market()->OnItemBuyAccept(0).reason, "cave_market_short");
    EXPECT_TRUE(Stash()->itemList.empty());

    SetCoins(25);
    ASSERT_TRUE(Market()->OnItemClick(2));
    EXPECT_EQ(Market()->selectedItem, 2);
    ASSERT_TRUE(Market()->OnItemBuyAccept(2));
    EXPECT_EQ(Battle()->coinCount, 15);
    EXPECT_EQ(StashCodes(), std::vector<int>{Market()->itemList[2].Code()});
    EXPECT_TRUE(Market()->hasBought[2]);
    EXPECT_EQ(Market()->selectedItem, -1);
    EXPECT_EQ(Market()->OnItemClick(2).reason, "cave_market_taken");
    EXPECT_EQ(Market()->OnItemBuyAccept(2).reason, "cave_market_taken");
    EXPECT_EQ(Battle()->coinCount, 15);
    EXPECT_EQ(Stash()->itemList.size(), 1u);
    EXPECT_EQ(Market()->OnItemBuyAccept(9).reason, "cave_market_no_item");
}

// A tier 2 weapon (coin price 30) sells for 15; its upgrade costs 7 from level 0 and 10 from
// level 1, and there is none past level 2. Armour upgrades within the armour catalogue.
TEST_F(CaveShopTest, SellingAndUpgradingPriceTheStashItemByItsLevel) {
    ASSERT_EQ(Wpn(3)->coinPrice, 30);
    Stash()->Add(Wpn(3));
    Stash()->Add(Arm(2011));
    ASSERT_TRUE(Stash()->OnStashItemClick(0));
    EXPECT_EQ(Stash()->SellPrice(), 15);
    EXPECT_EQ(Stash()->UpgradePrice(), 7);

    SetCoins(6);
    EXPECT_EQ(Stash()->OnUpBtClick().reason, "cave_market_short");
    EXPECT_EQ(StashCodes(), (std::vector<int>{3, 2011}));
    SetCoins(17);
    ASSERT_TRUE(Stash()->OnUpBtClick());
    EXPECT_EQ(StashCodes(), (std::vector<int>{103, 2011}));
    EXPECT_EQ(Battle()->coinCount, 10);
    ASSERT_TRUE(Stash()->OnStashItemClick(0));
    EXPECT_EQ(Stash()->UpgradePrice(), 10);
    ASSERT_TRUE(Stash()->OnUpBtClick());
    EXPECT_EQ(StashCodes(), (std::vector<int>{203, 2011}));
    EXPECT_EQ(Battle()->coinCount, 0);
    ASSERT_TRUE(Stash()->OnStashItemClick(0));
    EXPECT_EQ(Stash()->UpgradePrice(), -1);
    SetCoins(100);
    EXPECT_EQ(Stash()->OnUpBtClick().reason, "cave_stash_maxed");
    EXPECT_EQ(Stash()->SellPrice(), 15);
    ASSERT_TRUE(Stash()->OnSellBtClick());
    EXPECT_EQ(Battle()->coinCount, 115);
    EXPECT_EQ(StashCodes(), std::vector<int>{2011});
    EXPECT_EQ(Stash()->selectedItem, -1);
    EXPECT_EQ(Stash()->OnSellBtClick().reason, "cave_stash_nothing_chosen");

    ASSERT_TRUE(Stash()->OnStashItemClick(0));
    ASSERT_TRUE(Stash()->OnUpBtClick());
    EXPECT_EQ(StashCodes(), std::vector<int>{2111});
    EXPECT_EQ(Stash()->OnStashItemClick(5).reason, "cave_stash_empty_slot");
}

// Health: 5 coins for +0.1, capped at full, and none for a character at full health, one who
// has fallen, or short coins. Revival: 20 coins, a fallen character at 0.2.
TEST_F(CaveShopTest, HealthAndRevivalTakeTheirCoinsAndKeepTheirLimits) {
    struct Case {
        float hp;
        int coins;
        bool buys;
        float after;
        const char* why;
    };
    const Case cases[] = {
        {0.95f, 5, true, 1.0f, ""},
        {0.3f, 7, true, 0.4f, ""},
        {1.0f, 50, false, 1.0f, "cave_inv_full_health"},
        {0.5f, 4, false, 0.5f, "cave_market_short"},
        {0.0f, 50, false, 0.0f, "cave_inv_revive_first"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("health " + std::to_string(k.hp) + ", coins " + std::to_string(k.coins));
        Battle()->currentHp[1] = k.hp;
        SetCoins(k.coins);
        EXPECT_EQ(Inv()->CanBuyHealth(1), k.buys);
        ColonyResult r = Inv()->BuyHealth(1);
        EXPECT_EQ(static_cast<bool>(r), k.buys);
        EXPECT_EQ(r.reason, k.why);
        EXPECT_FLOAT_EQ(Battle()->currentHp[1], k.after);
        EXPECT_EQ(Battle()->coinCount, k.buys ? k.coins - 5 : k.coins);
    }
    EXPECT_EQ(Battle()->currentHp[1], 0.f);
    SetCoins(19);
    EXPECT_FALSE(Inv()->CanRevive(1));
    EXPECT_EQ(Inv()->Resurect(1).reason, "cave_market_short");
    SetCoins(20);
    EXPECT_TRUE(Inv()->CanRevive(1));
    ASSERT_TRUE(Inv()->Resurect(1));
    EXPECT_FLOAT_EQ(Battle()->currentHp[1], 0.2f);
    EXPECT_EQ(Battle()->coinCount, 0);
    EXPECT_EQ(Inv()->FiguresOf(1).health, static_cast<int>(std::lround(0.2 * (Record(1)->health + Record(1)->statsBonus->heatlhBonus))));
    SetCoins(20);
    EXPECT_EQ(Inv()->Resurect(1).reason, "cave_inv_not_fallen");
    EXPECT_EQ(Battle()->coinCount, 20);
}

// While a wave is fought, health and revival would be overwritten by the wave's end, and after
// the end they buy nothing: both are refused then, with nothing taken.
TEST_F(CaveShopTest, HealthAndRevivalAreSoldOnlyBetweenWaves) {
    Battle()->currentHp = {0.5f, 0.f, 1.f};
    SetCoins(100);
    ASSERT_TRUE(CharPlacer::Instance()->IsOpen());
    ASSERT_TRUE(Inv()->CanBuyHealth(0));
    CharPlacer::Instance()->OnRandomClick();  // placed at random, and the fight starts
    Frame();
    ASSERT_FALSE(CharPlacer::Instance()->IsOpen());
    EXPECT_EQ(Inv()->BuyHealth(0).reason, "cave_inv_between_waves");
    EXPECT_EQ(Inv()->Resurect(1).reason, "cave_inv_between_waves");
    Battle()->EndBattle(false, 0);
    EXPECT_EQ(Inv()->BuyHealth(0).reason, "cave_inv_between_waves");
    EXPECT_EQ(Battle()->coinCount, 100);
    EXPECT_FLOAT_EQ(Battle()->currentHp[0], 0.5f);
}

// Wearing a stash weapon over another swaps them: the old one goes into the stash; bare hands
// never do. Taking off puts the item into the stash and gives back 22 or 999.
TEST_F(CaveShopTest, WearingSwapsWithTheStashAndTakingOffLeavesTheEmptyItems) {
    Stash()->Add(Wpn(1));
    Stash()->Add(Wpn(11));
    Stash()->Add(Arm(2001));
    ASSERT_TRUE(Stash()->OnStashItemClick(0));
    EXPECT_EQ(Inv()->selectedItem, 0);
    ASSERT_TRUE(Inv()->OnSelectorClick(2));
    EXPECT_EQ(Record(2)->weapon.Code(), 1);
    EXPECT_EQ(StashCodes(), (std::vector<int>{11, 2001}));
    EXPECT_EQ(Inv()->selectedItem, -1);
    EXPECT_EQ(Stash()->selectedItem, -1);

    ASSERT_TRUE(Inv()->EquipItem(0, 2));
    EXPECT_EQ(Record(2)->weapon.Code(), 11);
    EXPECT_EQ(StashCodes(), (std::vector<int>{2001, 1}));
    ASSERT_TRUE(Inv()->EquipItem(0, 2));
    EXPECT_EQ(Record(2)->armor.Code(), 2001);
    EXPECT_EQ(Record(2)->weapon.Code(), 11);
    EXPECT_EQ(StashCodes(), std::vector<int>{1});
    CaveInventoryLogic::Figures f = Inv()->FiguresOf(2);
    EXPECT_EQ(f.armorPoints, Arm(2001)->armorPower + Record(2)->statsBonus->armorBonus);
    EXPECT_FLOAT_EQ(f.defPiersing, Arm(2001)->defence.piersing);
    EXPECT_FLOAT_EQ(f.piersing, Record(2)->statsBonus->GetDamage(*Wpn(11)).piersing);

    ASSERT_TRUE(Inv()->UnequipItem(2, true));
    ASSERT_TRUE(Inv()->OnItemClick(2, false));
    EXPECT_EQ(Record(2)->weapon.Code(), 22);
    EXPECT_EQ(Record(2)->armor.Code(), 999);
    EXPECT_EQ(StashCodes(), (std::vector<int>{1, 11, 2001}));
    EXPECT_EQ(Inv()->UnequipItem(2, true).reason, "cave_inv_nothing_worn");
    EXPECT_EQ(Inv()->UnequipItem(2, false).reason, "cave_inv_nothing_worn");
    EXPECT_EQ(Stash()->itemList.size(), 3u);
    EXPECT_EQ(Inv()->EquipItem(7, 0).reason, "cave_stash_nothing_chosen");
}

// Nothing bought is out of reach: a ninth item shows on the second page's first slot, and
// emptying the page brings the stash back to one page.
TEST_F(CaveShopTest, ANinthItemIsReachableOnPageTwo) {
    for (int i = 0; i < 8; ++i) Stash()->Add(Wpn(1));
    EXPECT_EQ(Stash()->PageCount(), 1);
    Stash()->Add(Wpn(11));
    ASSERT_EQ(Stash()->PageCount(), 2);
    EXPECT_EQ(Stash()->InSlot(0).Code(), 1);
    Stash()->ShowPage(5);  // past the end: the last page
    EXPECT_EQ(Stash()->page, 1);
    EXPECT_EQ(Stash()->InSlot(0).Code(), 11);
    EXPECT_FALSE(Stash()->InSlot(1));
    ASSERT_TRUE(Stash()->OnStashItemClick(0));
    EXPECT_EQ(Stash()->selectedItem, 8);
    ASSERT_TRUE(Inv()->OnSelectorClick(0));
    EXPECT_EQ(Record(0)->weapon.Code(), 11);
    EXPECT_EQ(Stash()->PageCount(), 1);
    EXPECT_EQ(Stash()->page, 0);
}

}  // namespace
