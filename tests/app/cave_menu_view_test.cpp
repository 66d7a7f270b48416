// The cave menu through taps: the market's offer, its buy dialog and upgrades, the stash's
// slots, pages and sale, wearing through the selectors and taking off, health and revival, and
// closing it. Its layout at phone sizes is checked with the other screens (screens_test.cpp).
#include <gtest/gtest.h>

#include "app/player_tap.h"
#include "app/screens.h"
#include "caves/cave_screen.h"
#include "app/views/cave_menu_view.h"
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
#include "ui/localization_manager.h"
#include "ui/pictures.h"
#include "ui/theme.h"

namespace {

constexpr const char* kMenu = "CaveBattleScene/caveMenu";
constexpr const char* kBody = "CaveBattleScene/caveMenu/body";
constexpr const char* kOffer = "CaveBattleScene/caveMenu/body/market/offer";
constexpr const char* kUps = "CaveBattleScene/caveMenu/body/market/upgrades";
constexpr const char* kStash = "CaveBattleScene/caveMenu/body/kit/stash";
constexpr const char* kInv = "CaveBattleScene/caveMenu/body/kit/inventory";
constexpr const char* kDialog = "Overlay/modals/caveBuyDialog";

bool SameColour(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

// The real cave screen, handed a small cave of zombies as the colony would, and its menu opened
// by the placement's button.
class CaveMenuViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cave_screen::RegisterTrip(*engine, cave_screen::SmallCave(2));
    }
    void OpenMenu() {
        ASSERT_TRUE(cave_screen::Enter(*engine));
        Frame();
        ASSERT_FALSE(Shown(kMenu));
        ASSERT_TRUE(Tap(kMenuBt));
        Frame();
        ASSERT_TRUE(Battle()->inMenu);
        ASSERT_TRUE(Shown(kMenu));
    }
    static constexpr const char* kMenuBt = "CaveBattleScene/placer/caveMenu";
    static CaveBattleManager* Battle() { return CaveBattleManager::Instance(); }
    static CaveMarketLogic* Market() { return CaveMarketLogic::Instance(); }
    static CaveStashLogic* Stash() { return CaveStashLogic::Instance(); }
    static UnitPtr Record(int c) { return UnitsManager::Instance()->FindUnitById(100 + c); }
    static HeldWeapon Wpn(int code) { return WeaponItemsManager::Instance()->FindWeaponById(code); }
    static HeldArmor Arm(int code) { return ArmorItemManager::Instance()->FindToolById(code); }
    ::testing::AssertionResult Tap(const std::string& path) { return player::Tap(*engine, path); }
    engine::Text* TextAt(const std::string& path) { return dynamic_cast<engine::Text*>(engine->FindWidget(path)); }
    bool Shown(const std::string& path) {
        engine::Widget* w = engine->FindWidget(path);
        return w && w->VisibleInTree();
    }
    // The market (0) or the kit (1), by its tab.
    void ShowPage(int tab) {
        ASSERT_TRUE(Tap(std::string(kBody) + "/tabs/tab" + std::to_string(tab)));
        Frame();
    }
    std::string Coins(int n) { return pictures::Glyph(pictures::kCaveCoin) + " " + std::to_string(n); }
};

// An affordable entry opens the dialog with its figures; bought, it is in the stash and its card
// is marked; a red entry opens nothing.
TEST_F(CaveMenuViewTest, TheMarketSellsByTapsAndMarksWhatWasBought) {
    const Theme& th = Theme::Current();
    OpenMenu();
    Battle()->coinCount = 15;
    ShowPage(0);
    const std::string card = std::string(kOffer) + "/weapons/item0";
    EXPECT_TRUE(SameColour(TextAt(card + "/price")->color, th.colour.good));
    EXPECT_EQ(TextAt(card + "/price")->text, Coins(10));
    EXPECT_FALSE(Shown(std::string(kOffer) + "/weapons/item2"));  // 2 + 2 at level 0
    ASSERT_TRUE(Tap(card));
    Frame();
    ASSERT_TRUE(Shown(kDialog));
    EXPECT_FALSE(TextAt(std::string(kDialog) + "/window/figures/line0")->text.empty());
    ASSERT_TRUE(Tap(std::string(kDialog) + "/window/buttons/buyBt"));
    Frame();
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_EQ(Battle()->coinCount, 5);
    ASSERT_EQ(Stash()->itemList.size(), 1u);
    EXPECT_EQ(Stash()->itemList[0], Market()->itemList[0]);
    EXPECT_TRUE(Shown(card + "/bought"));
    EXPECT_FALSE(Shown(card + "/price"));
    ASSERT_TRUE(Tap(card));
    Frame();
    EXPECT_FALSE(Shown(kDialog));

    const std::string armour = std::string(kOffer) + "/armors/item0";
    EXPECT_TRUE(SameColour(TextAt(armour + "/price")->color, th.colour.bad));
    ASSERT_TRUE(Tap(armour));
    Frame();
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_EQ(Stash()->itemList.size(), 1u);
}

// An upgrade the coins cover is green and answers; one they do not is red, greyed and says how
// many coins are missing; a capped one offers nothing more.
TEST_F(CaveMenuViewTest, UpgradesShowTheirPricesAndWhatIsMissing) {
    const Theme& th = Theme::Current();
    OpenMenu();
    Battle()->coinCount = 35;
    ShowPage(0);
    const std::string tier = std::string(kUps) + "/tierUp", count = std::string(kUps) + "/countUp";
    EXPECT_TRUE(SameColour(TextAt(tier + "/price")->color, th.colour.good));
    EXPECT_TRUE(SameColour(TextAt(count + "/price")->color, th.colour.bad));
    EXPECT_EQ(TextAt(count + "/info/note")->text, Loc("cave_market_short_by") + " " + Coins(5));
    EXPECT_FALSE(Tap(count + "/bt"));
    EXPECT_EQ(Market()->marketItemLvl, 0);
    ASSERT_TRUE(Tap(tier + "/bt"));
    Frame();
    EXPECT_EQ(Market()->marketLvl, 1);
    EXPECT_EQ(Battle()->coinCount, 5);
    EXPECT_EQ(Market()->itemList[0]->tier, 1);
    EXPECT_EQ(TextAt(std::string(kOffer) + "/weapons/item0/price")->text, Coins(20));

    Market()->marketLvl = 5;
    Frame();
    EXPECT_FALSE(Shown(tier + "/bt"));
    EXPECT_FALSE(Shown(tier + "/price"));
    EXPECT_EQ(TextAt(tier + "/info/note")->text.rfind(Loc("cave_market_maxed"), 0), 0u);
    Battle()->coinCount = 3;
    ASSERT_TRUE(Tap(std::string(kUps) + "/refresh/bt"));
    EXPECT_EQ(Battle()->coinCount, 0);
}

// A stash item chosen shows its panel and the selectors over the survivors' weapons; a selector
// wears it, and a tap on the worn weapon takes it off again.
TEST_F(CaveMenuViewTest, TheKitWearsFromTheStashThroughTheSelectors) {
    OpenMenu();
    Stash()->Add(Wpn(1));
    Stash()->Add(Arm(2001));
    ShowPage(1);
    EXPECT_FALSE(Shown(std::string(kStash) + "/actions"));
    ASSERT_TRUE(Tap(std::string(kStash) + "/slots/slot0"));
    Frame();
    EXPECT_TRUE(Shown(std::string(kStash) + "/actions"));
    for (int c = 0; c < 3; ++c) {
        const std::string items = std::string(kInv) + "/char" + std::to_string(c) + "/items";
        EXPECT_TRUE(Shown(items + "/weaponBt/selector"));
        EXPECT_FALSE(Shown(items + "/armorBt/selector"));
    }
    const std::string char1 = std::string(kInv) + "/char1/items";
    ASSERT_TRUE(Tap(char1 + "/weaponBt/selector"));
    Frame();
    EXPECT_EQ(Record(1)->weapon.Code(), 1);
    EXPECT_FALSE(Shown(char1 + "/weaponBt/selector"));
    EXPECT_FALSE(Shown(std::string(kStash) + "/actions"));
    EXPECT_EQ(Stash()->itemList.size(), 1u);
    EXPECT_EQ(engine->FindWidget(char1 + "/weaponBt/icon/picture")->VisibleInTree(), true);

    ASSERT_TRUE(Tap(char1 + "/weaponBt"));
    Frame();
    EXPECT_EQ(Record(1)->weapon.Code(), 22);
    EXPECT_EQ(Stash()->itemList.size(), 2u);
}

// More than eight items: the page buttons show, the ninth is on page 2 and can be sold there.
TEST_F(CaveMenuViewTest, TheStashPagesOnceItHoldsMoreThanEight) {
    OpenMenu();
    for (int i = 0; i < 8; ++i) Stash()->Add(Wpn(1));
    ShowPage(1);
    EXPECT_FALSE(Shown(std::string(kStash) + "/header/pager"));
    Stash()->Add(Wpn(3));
    Frame();
    ASSERT_TRUE(Shown(std::string(kStash) + "/header/pager"));
    EXPECT_EQ(TextAt(std::string(kStash) + "/header/pager/page")->text, "1/2");
    EXPECT_FALSE(Tap(std::string(kStash) + "/header/pager/prevBt"));
    ASSERT_TRUE(Tap(std::string(kStash) + "/header/pager/nextBt"));
    Frame();
    EXPECT_EQ(TextAt(std::string(kStash) + "/header/pager/page")->text, "2/2");
    ASSERT_TRUE(Tap(std::string(kStash) + "/slots/slot0"));
    Frame();
    EXPECT_EQ(Stash()->Selected().Code(), 3);
    ASSERT_TRUE(Tap(std::string(kStash) + "/actions/buttons/sellBt"));
    Frame();
    EXPECT_EQ(Battle()->coinCount, 15);
    EXPECT_FALSE(Shown(std::string(kStash) + "/header/pager"));
}

// The health button answers while the coins cover it and the survivor is hurt; a fallen one
// shows the revival instead.
TEST_F(CaveMenuViewTest, HealthAndRevivalButtonsFollowEachSurvivor) {
    OpenMenu();
    Battle()->currentHp = {0.5f, 0.f, 1.f};
    CharPlacer::Instance()->Init(Battle()->currentHp, 0);  // as a wave that left them so
    ASSERT_TRUE(CharPlacer::Instance()->Fallen(1));
    Battle()->coinCount = 25;
    ShowPage(1);
    const std::string card0 = std::string(kInv) + "/char0", card1 = std::string(kInv) + "/char1",
                      card2 = std::string(kInv) + "/char2";
    EXPECT_FALSE(Tap(card2 + "/healthBt"));  // full
    ASSERT_TRUE(Tap(card0 + "/healthBt"));
    EXPECT_FLOAT_EQ(Battle()->currentHp[0], 0.6f);
    Frame();
    EXPECT_FALSE(Shown(card1 + "/healthBt"));
    ASSERT_TRUE(Tap(card1 + "/reviveBt"));
    Frame();
    EXPECT_FLOAT_EQ(Battle()->currentHp[1], 0.2f);
    EXPECT_FALSE(CharPlacer::Instance()->Fallen(1));  // the placement opened again with it
    EXPECT_EQ(Battle()->coinCount, 0);
    EXPECT_TRUE(Shown(card1 + "/healthBt"));
    EXPECT_FALSE(Shown(card1 + "/reviveBt"));
    EXPECT_FALSE(Tap(card0 + "/healthBt"));  // no coins
}

// The close button and the back key both close the menu and give the placement its taps back;
// the menu opens again from the placement.
TEST_F(CaveMenuViewTest, CloseAndBackGiveThePlacementBack) {
    OpenMenu();
    ASSERT_TRUE(CharPlacer::Instance()->touchesBlocked);
    ASSERT_TRUE(Tap(std::string(kMenu) + "/body/header/close"));
    Frame();
    EXPECT_FALSE(Battle()->inMenu);
    EXPECT_FALSE(Shown(kMenu));
    EXPECT_FALSE(CharPlacer::Instance()->touchesBlocked);
    EXPECT_EQ(engine->Modals().Count(), 0u);

    ASSERT_TRUE(Tap(kMenuBt));
    Frame();
    ASSERT_TRUE(Shown(kMenu));
    engine->Modals().HandleBack();
    Frame();
    EXPECT_FALSE(Battle()->inMenu);
    EXPECT_FALSE(Shown(kMenu));
    EXPECT_TRUE(Tap(std::string(caves::kCaveScene) + "/placer/buttons/random"));
}

}  // namespace
