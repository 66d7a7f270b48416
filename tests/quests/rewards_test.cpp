// Rewards pay themselves and show on the reward panel what they paid, until the player closes it.
#include "quests/chest_manager.h"
#include "events/events_fixture.h"
#include "quests/reward.h"

namespace {

using RewardsTest = EventsTest;

// Builds a list of n zeros and fills in the given places: Counts(10, {{8, 4}, {9, 5}}) is eight
// zeros, then 4 and 5. Places are not checked and must be below n.
std::vector<int> Counts(size_t n, std::initializer_list<std::pair<size_t, int>> set) {
    std::vector<int> v(n, 0);
    for (auto [i, c] : set) v[i] = c;
    return v;
}

// The last entry of the list is coins, whatever its length. Of 11 entries that is index 10, of 10
// entries index 9, so in the third row the 5 goes to the coins and counter 9 stays as it was.
TEST_F(RewardsTest, ResourcesAndCoinsGoWhereTheArrayPutsThem) {
    struct Case {
        const char* name;
        std::vector<int> counts;
        // Places not written are zero, so {20} expects 20 on counter 0 and no change on the other
        // ten.
        std::array<int, 11> added;  // counters 0..10
        int coins;
        size_t pictures;
    } cases[] = {
        {"20 simple of 11", Counts(11, {{0, 20}}), {20}, 0, 1},
        {"coins only", Counts(11, {{10, 7}}), {}, 7, 1},
        {"10 entries: the last is coins", Counts(10, {{8, 4}, {9, 5}}), {0, 0, 0, 0, 0, 0, 0, 0, 4}, 5, 2},
        {"none", {}, {}, 0, 0},
    };
    Open();
    // Switched on so that a boost wrongly applied to materials would show: 20 would become 30.
    ASSERT_TRUE(BoostManager::Instance()->UseBoost(3));  // the experience boost leaves materials alone
    ASSERT_EQ(BoostManager::Instance()->expBoost, 50);
    auto* rm = RewardManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, taken for each row, because the rows pay into the same colony one after another.
        auto before = Res()->resoursesCount;
        int coins = Gm()->coinCount;
        ResourseReward reward(c.counts, "");
        reward.GetReward("Camp destroyed");
        for (size_t i = 0; i < 11; ++i) EXPECT_EQ(Res()->resoursesCount[i] - before[i], c.added[i]) << i;
        EXPECT_EQ(Gm()->coinCount - coins, c.coins);
        // Holds for the row with nothing to pay as well: the panel opens under its title with no
        // pictures.
        EXPECT_TRUE(rm->panelShown);
        EXPECT_EQ(rm->title, "Camp destroyed");
        EXPECT_EQ(rm->rewardObjs.size(), c.pictures);
        Advance(10);
        EXPECT_EQ(rm->rewardObjs.size(), c.pictures) << "the pictures stay until the panel is closed";
        if (c.coins) {
            // Coins come after the materials, so their picture is the last one.
            EXPECT_EQ(rm->rewardObjs.back().sprite, rm->coinSprite);
            EXPECT_EQ(rm->rewardObjs.back().text, std::to_string(c.coins));
        }
        // Closing drops the pictures, so the next row's count starts from none.
        rm->Hide();
        EXPECT_FALSE(rm->panelShown);
        EXPECT_TRUE(rm->rewardObjs.empty());
    }
    // Index and count describe the first entry above zero: 9 at index 3, not the 2 at index 5. A
    // list of zeros gives -1.
    ResourseReward first(Counts(11, {{3, 9}, {5, 2}}), "");
    EXPECT_EQ(first.GetResInd(), 3);
    EXPECT_EQ(first.GetResCount(), 9);
    EXPECT_EQ(ResourseReward(Counts(11, {}), "").GetResInd(), -1);
}

// A reward of 100 with the 50% boost pays 150, and the panel must show 150, not the 100 the reward
// was made with.
TEST_F(RewardsTest, ExperiencePaysTheBoostAndShowsWhatWasPaid) {
    Open();
    ASSERT_TRUE(BoostManager::Instance()->UseBoost(3));  // the experience boost: +50%
    ASSERT_EQ(BoostManager::Instance()->expBoost, 50);
    // The plain difference in colonyExp is only valid when no level-up happens in between.
    ColonyModel::Instance().SetLvl(1);  // a level of 250: the 150 take no level-up
    int before = Gm()->colonyExp;
    ExpReward reward(100, "");
    reward.GetReward("Quest");
    EXPECT_EQ(Gm()->colonyExp - before, 150);
    auto* rm = RewardManager::Instance();
    ASSERT_EQ(rm->rewardObjs.size(), 1u);
    EXPECT_EQ(rm->rewardObjs[0].text, pictures::ExpFigure(150));
    EXPECT_EQ(rm->rewardObjs[0].sprite, rm->charSprites[RewardManager::kColonyExpPicture]);
}

TEST_F(RewardsTest, ChestsGoToTheChestCountsAndPanelsOfAnotherTitleWaitTheirTurn) {
    Open();
    auto* chests = ChestManager::Instance();
    ASSERT_TRUE(chests);
    ChestReward(1, 2, "").GetReward("Chest");
    // There are three kinds, 0 to 2. Kind 7 must neither touch the counts nor add a picture, hence
    // the single picture checked below.
    ChestReward(7, 1, "").GetReward("Chest");  // no such kind: refused, nothing else changes
    EXPECT_EQ(chests->chestsCount, (std::vector<int>{0, 2, 0}));
    auto* rm = RewardManager::Instance();
    ASSERT_EQ(rm->rewardObjs.size(), 1u);
    EXPECT_EQ(rm->rewardObjs[0].text, "2");
    // Paid under another title while this one is open: a panel of its own, after it.
    ResourseReward(Counts(11, {{1, 30}}), "").GetReward("Quest");
    // The waiting reward must not change the title or the pictures of the open panel.
    EXPECT_EQ(rm->title, "Chest");
    EXPECT_EQ(rm->rewardObjs.size(), 1u);
    EXPECT_EQ(rm->WaitingPanels(), 1u);
    // Hiding the first panel brings up the second at once, so panelShown is true before and after.
    // Only the revision tells a viewer that the contents are new.
    unsigned revision = rm->revision;
    rm->Hide();
    EXPECT_TRUE(rm->panelShown);
    EXPECT_NE(rm->revision, revision);
    EXPECT_EQ(rm->title, "Quest");
    ASSERT_EQ(rm->rewardObjs.size(), 1u);
    EXPECT_EQ(rm->rewardObjs[0].text, "30");
    // Nothing waits any more, so this time hiding really closes the panel.
    rm->Hide();
    EXPECT_FALSE(rm->panelShown);
}

}  // namespace

#include "economy/colony_fixture.h"
#include "items/main_inventory_manager.h"

namespace {

using ItemRewardTest = ColonyTest;

TEST_F(ItemRewardTest, AnItemGoesToTheWarehouseAndShowsItsPicture) {
    Open("MainScene");
    auto* wh = MainInventoryManager::Instance();
    ASSERT_TRUE(wh);
    size_t before = wh->mainItemList.size();
    ItemReward(1000, "").GetReward("Quest");
    ASSERT_EQ(wh->mainItemList.size(), before + 1);
    // A new item is added at the end of the list, which is where it is looked for.
    EXPECT_EQ(wh->mainItemList.back()->itemCode, 1000);
    auto* rm = RewardManager::Instance();
    ASSERT_EQ(rm->rewardObjs.size(), 1u);
    EXPECT_EQ(rm->rewardObjs[0].sprite, MainInventoryManager::GetItemById(1000)->sprite);
    // Needed beside the comparison above, which two empty sprite names would pass as well.
    EXPECT_FALSE(rm->rewardObjs[0].sprite.empty());
}

}  // namespace

#include "app/player_tap.h"
#include "battle/attack_translator.h"
#include "events/event_manager.h"
#include "ui/pictures.h"
#include "ui/settings_manager.h"

namespace {

using FightRewardTest = ColonyTest;

// Pays whole fights through the event manager and reads the result from the widgets, so it covers
// the rewards, the panel's data and its drawing together.
TEST_F(FightRewardTest, AWonFightShowsAllItPaidUntilClosedAndOkFreesTheScreenAtOnce) {
    auto camp = [](int ind, std::shared_ptr<IReward> reward, int essence) {
        auto a = std::make_shared<Attack>();
        a->ind = ind;
        a->reward = std::move(reward);
        a->essenceCount = essence;
        return a;
    };
    auto event = std::make_shared<Event>();
    event->essenceCount = 2;
    Open("MainScene");  // the texts first: the figures below say their units
    // The cards are cleared first because the test goes on to tap the screen beneath.
    player::DismissFirstStartCards(*engine);
    // The fourth camp won brings the review prompt after the panel: asked already here.
    SettingsManager::Instance()->settingsState.reviewFirst = true;
    // Experience from the reward and from the fight is added into one picture: 20 from the camp
    // and 30 gained show as 50. The first row shows four pictures: 30 of the material, 5 essence,
    // 40 experience and 1 chest.
    struct Case {
        const char* name;
        std::shared_ptr<Threat> threat;
        int exp;
        bool chest;
        const char* title;
        std::vector<std::string> shown;  // the figures under the pictures, in order
    } cases[] = {
        {"a camp of bronze with the advert's chest",
         camp(3, std::make_shared<ResourseReward>(std::vector<int>{0, 30, 0, 0, 0, 0, 0, 0, 0, 0}, ""), 5), 40, true,
         "camp_destroyed", {"30", pictures::EssenceFigure(5), pictures::ExpFigure(40), "1"}},
        {"a camp of experience: one star with both", camp(4, std::make_shared<ExpReward>(20, ""), 20), 30, false,
         "camp_destroyed", {pictures::ExpFigure(50), pictures::EssenceFigure(20)}},
        {"an event", event, 25, false, "event_repelled", {pictures::EssenceFigure(2), pictures::ExpFigure(25)}},
    };
    const std::string panel = "Overlay/modals/rewardPanel/window";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result travels on this object in the active scene, so its fields must be filled in
        // before OnResultManualBattle is called.
        auto* carrier = engine->ActiveScene()->Add<AttackTranslator>();
        carrier->threat = c.threat;
        carrier->isBack = carrier->isWin = true;
        carrier->expGained = c.exp;
        carrier->addChest = c.chest;
        // The threat passed is the one the carrier holds.
        EventManager::Instance()->OnResultManualBattle(c.threat);
        Advance(10);  // long after the pictures used to go
        auto* rm = RewardManager::Instance();
        ASSERT_TRUE(rm->panelShown);
        EXPECT_EQ(rm->title, Loc(c.title));
        // Checked before the loop, so that the indexes used for the widgets match the expected
        // figures.
        ASSERT_EQ(rm->rewardObjs.size(), c.shown.size());
        for (size_t i = 0; i < c.shown.size(); ++i) {
            auto* count = engine->FindWidget(panel + "/objects/row0/obj" + std::to_string(i) + "/count");
            ASSERT_NE(count, nullptr) << i;
            EXPECT_EQ(static_cast<engine::Text*>(count)->text, c.shown[i]);
        }
        // The tap has to fail here, otherwise the same tap succeeding after the panel closes would
        // prove nothing.
        EXPECT_FALSE(player::Tap(*engine, "MainScene/tabs/worksTab")) << "the panel takes the taps while open";
        ASSERT_TRUE(player::Tap(*engine, panel + "/ok"));
        EXPECT_FALSE(rm->panelShown);
        EXPECT_TRUE(player::Tap(*engine, "MainScene/tabs/worksTab")) << "closing frees the screen at once";
        // Goes back to the colony tab, so that each row starts from the same screen.
        ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/colonyTab"));
    }
}

}  // namespace
