/*
 * Exercises the weapon, armour and tool catalogues: costs, craft times, stats, names, list order
 * and bonuses, each checked against figures worked out by hand. Most tests run on a scene that
 * holds the three managers beside the localization and look records up by item code. The others
 * build a manager of their own and feed it JSON, where LoadData creates the records and SetStats
 * then works out figures such as the craft time. Bonuses come in through each manager's bonusLogic
 * pointer, so a test can plug in fixed multipliers.
 */
#include <gtest/gtest.h>

#include "items/armor_item_manager.h"
#include "items/item_catalogue.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine_fixture.h"
#include "ui/localization_manager.h"

using namespace engine;

namespace {

class ItemCatalogues : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builder stores the manager pointers in the fixture, so they stay null until the
        // scene has been built; look nothing up before the frames below have run.
        engine->RegisterScene("Items", [this](Scene& s) {
            s.Add<LocalizationManager>();
            weapons = s.Add<WeaponItemsManager>();
            armor = s.Add<ArmorItemManager>();
            tools = s.Add<ToolItemsManager>();
        });
        engine->LoadScene("Items");
        Frame();
        Frame();
    }
    WeaponItemsManager* weapons = nullptr;
    ArmorItemManager* armor = nullptr;
    ToolItemsManager* tools = nullptr;
};

// The defaults are neutral: both multipliers are 1 and the boost is 0 percent. A boost of -20
// scales a craft time by 80 / 100.
struct FakeBonus : IItemBonusSource {
    float craft = 1, income = 1;
    int boost = 0;
    float BonusCraftSpeed() const override { return craft; }
    float BonusToolsIncome() const override { return income; }
    int CraftBoost() const override { return boost; }
};

// Craft time is tier to the fourth power, plus a base of 15 (40 for armour), plus 100 per tier (60
// for tools). Tool 1213 is tier 3: 81 + 15 + 180 = 276. The upgrade level adds no term: weapon 205
// is a two-star item and still takes 256 + 15 + 400.
TEST_F(ItemCatalogues, CodesCostsAndCraftTimesFollowTierAndLevel) {
    struct Case {
        int code;
        std::vector<int> cost;
        int craftTime;  // craftSpeedMp of the shipped data is 1
        int tier;
    } cases[] = {
        {1, {20, 0, 0, 0, 0, 0}, 15, 0},                // spear, tier 0
        {3, {120, 60, 20, 0, 0, 0}, 16 + 15 + 200, 2},  // iron spear
        {205, {0, 2160, 1080, 540, 180, 0}, 256 + 15 + 400, 4},
        {96, {0, 0, 240, 120, 60, 20}, 625 + 15 + 500, 5},  // hyper axe: no simple cost
        {2001, {50, 0, 0, 0, 0, 0}, 40, 0},
        {2125, {0, 900, 600, 300, 150, 0}, 256 + 40 + 400, 4},
        {1000, {10, 0, 0, 0, 0, 0}, 15, 0},
        {1213, {2160, 1080, 540, 90, 0, 0}, 81 + 15 + 180, 3},
    };
    for (const auto& c : cases) {
        ItemPtr item;
        // This split suits the codes of this table but is no general rule: 999 is found among the
        // armour and 9999 sits in the weapon list.
        if (c.code < 1000) item = weapons->FindWeaponById(c.code);
        else if (c.code < 2000) item = tools->FindToolById(c.code);
        else item = armor->FindToolById(c.code);
        ASSERT_TRUE(item) << c.code;
        EXPECT_EQ(item->cost, c.cost) << c.code;
        EXPECT_EQ(item->craftTime, c.craftTime) << c.code;
        EXPECT_EQ(item->tier, c.tier) << c.code;
    }
}

TEST_F(ItemCatalogues, CraftTimeDividesByTheCatalogueSpeed) {
    // The second load goes into the same manager, so it also shows that LoadData followed by
    // SetStats replaces earlier results: 115 goes back to 231.
    WeaponItemsManager w;
    auto data = ItemCatalogue::ReadData("data/items_weapons.json");
    data["craftSpeedMp"] = 2.0;
    w.LoadData(data);
    w.SetStats();
    EXPECT_EQ(w.FindWeaponById(3)->craftTime, 115);  // 231 / 2, truncated
    data["craftSpeedMp"] = 0;  // a divisor of zero falls back to 1
    w.LoadData(data);
    w.SetStats();
    EXPECT_EQ(w.FindWeaponById(3)->craftTime, 231);
}

// The damage figure d is shared out by weapon type and the shares add up to d. The sword has d =
// 36, split 70 / 30 into 25.2 slash and 10.8 piersing; the spear has d = 5, split into 4 and 1.
TEST_F(ItemCatalogues, WeaponStatsSplitTheDamageFigure) {
    struct Case {
        int code;
        float slash, piersing, smash, attackSpeed;
        Weapon::WeaponType type;
        bool melee;
    } cases[] = {
        {1, 0, 4, 1, 1.0f, Weapon::SPEAR, true},                 // d = 5
        {215, 0.7f * 36, 0.3f * 36, 0, 0.96f, Weapon::SWORD, true},  // d = 6 + 6 + 24
        {96, 0.6f * 42, 0, 0.4f * 42, 1.125f, Weapon::AXE, true},
        {141, 0, 0, 15, 1.8f, Weapon::MACE, true},
        {52, 0.4f * 10, 0.6f * 10, 0, 1.425f, Weapon::BOW, false},
        {286, 0, 0.5f * 54, 0.5f * 54, 1.35f, Weapon::RIFLE, false},
    };
    for (const auto& c : cases) {
        auto w = weapons->FindWeaponById(c.code);
        ASSERT_TRUE(w) << c.code;
        EXPECT_NEAR(w->damage.slash, c.slash, 1e-4) << c.code;
        EXPECT_NEAR(w->damage.piersing, c.piersing, 1e-4) << c.code;
        EXPECT_NEAR(w->damage.smash, c.smash, 1e-4) << c.code;
        EXPECT_NEAR(w->attackSpeed, c.attackSpeed, 1e-5) << c.code;
        EXPECT_EQ(w->waponType, c.type) << c.code;
        EXPECT_EQ(w->melee, c.melee) << c.code;
    }
    // The text shows the sum of the three parts, 0 + 4 + 1.
    EXPECT_EQ(weapons->FindWeaponById(1)->damage.ToString(), "5");
    EXPECT_EQ(weapons->FindWeaponById(51)->coinPrice, 10);
    EXPECT_EQ(weapons->FindWeaponById(56)->coinPrice, 60);
}

TEST_F(ItemCatalogues, ArmourAndToolStats) {
    auto light = armor->FindToolById(2103);
    ASSERT_TRUE(light);
    EXPECT_NEAR(light->defence.piersing, 0.3f + 0.035f, 1e-5);
    EXPECT_NEAR(light->defence.slash, 0.09f + 0.015f, 1e-5);
    EXPECT_EQ(light->armorPower, 10 + 20 + 3);
    auto heavy = armor->FindToolById(2026);
    EXPECT_NEAR(heavy->defence.smash, 0.6f, 1e-5);
    EXPECT_EQ(heavy->armorType, Armor::HEAVY);
    EXPECT_EQ(armor->FindToolById(99999)->power, 0);  // 5 x tier 0

    // A tool code reads as level, kind and tier in its last three digits. 1205 is level 2, kind 0
    // (ACTIVE), tier 5; its resType equals the tier and its power is twice the tier, 10.
    struct ToolCase {
        int code;
        ToolIncome::IncomeType type;
        int count, resType, power;
    } toolCases[] = {
        {1000, ToolIncome::ACTIVE, 200, 0, 0}, {1205, ToolIncome::ACTIVE, 600, 5, 10},
        {1112, ToolIncome::IDLE, 10, 2, 4},    {1023, ToolIncome::TAP, 5, 3, 6},
    };
    for (const auto& c : toolCases) {
        auto t = tools->FindToolById(c.code);
        ASSERT_TRUE(t) << c.code;
        EXPECT_EQ(t->toolIncome.type, c.type) << c.code;
        EXPECT_EQ(t->toolIncome.count, c.count) << c.code;
        EXPECT_EQ(t->toolIncome.resType, c.resType) << c.code;
        EXPECT_EQ(t->power, c.power) << c.code;
    }
}

// The starred versions sit at the base code plus 100 and plus 200.
TEST_F(ItemCatalogues, OneBaseEntryGivesThreeStarredItems) {
    auto a = weapons->FindWeaponById(12), b = weapons->FindWeaponById(112), c = weapons->FindWeaponById(212);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b->name, a->name + "*");
    EXPECT_EQ(c->name, a->name + "**");
    EXPECT_EQ(a->power, c->power);  // copied from the base entry
}

TEST_F(ItemCatalogues, MainListOrderAndSpecialEntries) {
    ASSERT_GE(weapons->weapons.size(), 2u);
    EXPECT_EQ(weapons->weapons[0]->itemCode, 22);
    EXPECT_EQ(weapons->weapons[1]->itemCode, 9999);
    EXPECT_EQ(weapons->weapons[2]->itemCode, 1);
    // Two special entries come first, then nine kinds of 18 records: six tiers at three levels
    // each.
    EXPECT_EQ(weapons->weapons.size(), 2u + 9 * 18);
    EXPECT_TRUE(armor->FindToolById(999));
    EXPECT_EQ(armor->armors.size(), 2u + 3 * 18);
    EXPECT_EQ(tools->tools.size(), 3u * 18);
    EXPECT_FALSE(weapons->FindWeaponById(7));  // a code no entry has
    // The kind lists hold the level 0 records of the main list itself.
    EXPECT_EQ(weapons->spears[0].get(), weapons->FindWeaponById(1).get());
}

TEST_F(ItemCatalogues, CraftScreenListsLeaveOutHandsAndUpgrades) {
    auto melee = weapons->GetAllMeele(), range = weapons->GetAllRange();
    // Five melee kinds and four ranged ones, six level 0 records each.
    EXPECT_EQ(melee.size(), 30u);
    EXPECT_EQ(range.size(), 24u);
    for (auto& w : melee) {
        // The bound of 100 drops the starred versions and 9999, but 22 lies below it and needs its
        // own check.
        EXPECT_LT(w->itemCode, 100);
        EXPECT_NE(w->itemCode, 22);
        EXPECT_TRUE(w->melee);
    }
    for (auto& w : range) EXPECT_FALSE(w->melee);
    EXPECT_EQ(weapons->GetAllHammers(), weapons->maces);
    for (auto& t : tools->GetAllTools()) EXPECT_LT(t->itemCode, 1100);
    EXPECT_EQ(tools->GetAllTools().size(), 18u);  // level 0 of every kind
    for (auto& a : armor->GetAllArmor()) {
        // This range shuts out the special codes 999 and 99999 as well as upgrades such as 2103.
        EXPECT_GE(a->itemCode, 1501);
        EXPECT_LE(a->itemCode, 2099);
    }
    EXPECT_EQ(armor->GetAllArmor().size(), 18u);
}

TEST_F(ItemCatalogues, ToolIncomeBonusAndEffectiveCraftTime) {
    FakeBonus bonus;
    bonus.income = 1.15f;  // three colony points
    tools->bonusLogic = &bonus;
    tools->RecalculateToolsIncome();
    EXPECT_EQ(tools->IncomeBonus(*tools->FindToolById(1010)), 1);   // 5.75 - 5
    EXPECT_EQ(tools->IncomeBonus(*tools->FindToolById(1000)), 30);  // 230 - 200
    bonus.income = 1.5f;
    tools->RecalculateToolsIncome();
    // The extra is rounded, not the total: 5 x 1.5 = 7.5 gives an extra of 2.5, hence 2. Rounding
    // 7.5 to 8 first would have given 3.
    EXPECT_EQ(tools->IncomeBonus(*tools->FindToolById(1010)), 2);  // 2.5 rounds to even
    EXPECT_EQ(tools->IncomeBonus(*tools->FindToolById(1110)), 5);

    weapons->bonusLogic = &bonus;
    bonus.craft = 0.7f;
    bonus.boost = -20;
    auto spear = weapons->FindWeaponById(3);
    // 0.7 x 231 = 161.7, and 80 percent of that is 129.36, truncated to 129.
    EXPECT_EQ(weapons->CraftTime(*spear), static_cast<int>(0.7f * 231 * 80 / 100.0f));
    EXPECT_EQ(spear->craftTime, 231);  // the record keeps its base time
    auto light = armor->FindToolById(2001);
    EXPECT_EQ(armor->CraftTime(*light), light->craftTime);  // no bonus manager: the base time
}

TEST_F(ItemCatalogues, NamesAreLocalizedAndKeepTheirStars) {
    // Localization needs some time on the virtual clock before its texts are ready.
    Advance(1.5);
    auto* loc = LocalizationManager::instance;
    ASSERT_TRUE(loc && loc->isReady);
    std::string stem = loc->GetLocalizedValue("item_spear_0");
    EXPECT_EQ(weapons->FindWeaponById(1)->name, stem);
    EXPECT_EQ(weapons->FindWeaponById(101)->name, stem + "*");
    EXPECT_EQ(weapons->FindWeaponById(201)->name, stem + "**");
    // An unknown key comes back whole, with its stars still on.
    EXPECT_EQ(ItemCatalogue::LocalizedName("no_such_item**"), "no_such_item**");
    EXPECT_EQ(ItemCatalogue::LocalizedName("no_such_item"), "no_such_item");
}

// The first manager outlives the scene change, and the newcomer is gone after two frames, so
// pointers to the first remain valid.
TEST_F(ItemCatalogues, ASecondCopyOnTheScreenLeavesTheFirstInCharge) {
    engine->RegisterScene("Again", [](Scene& s) { s.Add<WeaponItemsManager>(); });
    engine->LoadScene("Again");
    Frame();
    Frame();
    auto all = engine->FindObjectsOfType<WeaponItemsManager>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], weapons);
    EXPECT_EQ(WeaponItemsManager::Instance(), weapons);
}

// Code that copies an item has to set the coin price again, since the copy starts at 0.
TEST(ItemCopies, CopiesKeepValuesButNotCoinPrice) {
    Tool t;
    t.coinPrice = 40;
    t.toolIncome.count = 5;
    Tool copy(t);
    EXPECT_EQ(copy.coinPrice, 0);
    EXPECT_EQ(copy.toolIncome.count, 5);
    Item fresh;
    // A default item has ten cost slots, while catalogue records carry six.
    EXPECT_EQ(fresh.cost.size(), 10u);
}

// The cut happens in LoadData itself, as SetStats is not called here.
TEST(ItemData, TooManyBaseEntriesAreCutToSix) {
    nlohmann::json data = {{"spears", nlohmann::json::array()}};
    for (int i = 0; i < 8; ++i) data["spears"].push_back({{"name", "s"}, {"melee", true}});
    WeaponItemsManager w;
    w.LoadData(data);
    EXPECT_EQ(w.spears.size(), 6u);
}

}  // namespace

namespace {

// A field of the wrong type takes its default and its entry stays in the list, so later entries
// keep their positions. A kind that is not an array loads as empty, and 3.0 is accepted as the
// integer 3.
TEST(ItemData, MistypedFieldsFallBackInsteadOfBreakingTheCatalogue) {
    auto data = nlohmann::json::parse(R"({"craftSpeedMp":"fast","special":[{"itemCode":"22"}],
        "spears":[{"name":5,"melee":"yes","power":"x","damage":{"slash":"a"}},{"name":"ok","melee":true,"power":3.0}],
        "swords":"none"})");
    WeaponItemsManager w;
    EXPECT_NO_THROW(w.LoadData(data));
    EXPECT_FLOAT_EQ(w.craftSpeedMp, 1);
    ASSERT_EQ(w.spears.size(), 2u);
    EXPECT_EQ(w.spears[0]->name, "");
    EXPECT_FALSE(w.spears[0]->melee);
    EXPECT_EQ(w.spears[1]->power, 3);
    EXPECT_TRUE(w.swords.empty());
    // SetStats also has to cope with records made of defaults.
    EXPECT_NO_THROW(w.SetStats());
    ToolItemsManager t;
    EXPECT_NO_THROW(t.LoadData(nlohmann::json::parse(R"({"saws":[{"toolIncome":{"resType":"x","type":3}}]})")));
    EXPECT_EQ(t.saws.size(), 1u);
}

}  // namespace
