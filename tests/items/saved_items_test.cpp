// What the characters wear, the warehouse and the craft queue through a save and a new run.
#include <gtest/gtest.h>

#include "characters/skills_and_bonus_manager.h"
#include "economy/resourses_manager.h"
#include "items/character_inventory.h"
#include "items/craft_logic.h"
#include "items/inventory_logic.h"
#include "items/main_inventory_manager.h"
#include "core/top_message_manager.h"
#include "persistence/pipeline_fixture.h"
#include "quests/reward.h"

namespace {

// Takes worn kit, stored items, the craft queue and items held for room through a save, and in
// most tests through a second run of the game. A test builds its state in MainScene, calls
// SaveNow, reads the file where its layout matters, and then calls Restart. That tears the run
// down but keeps its data, so the next start loads what was written. The helpers ask the
// singletons afresh at each call, so nothing fetched before a restart is held across it. The last
// test has no restart and feeds elapsed seconds straight to the craft queue.
class SavedItemsTest : public PipelineTest {
protected:
    CharacterInventory* Char(int c) { return SkillsAndBonusManager::Instance()->inventories[static_cast<size_t>(c)]; }
    MainInventoryManager* Wh() { return MainInventoryManager::Instance(); }
    CraftLogic* Craft() { return CraftLogic::Instance(); }
    // The clock moves after the teardown and before the new start, so loading sees the gap as time
    // away. A failed ASSERT here leaves only this helper; the calling test runs on.
    void Restart(double secondsLater) {
        TearDownKeepingData();
        dynamic_cast<engine::VirtualWallClock&>(engine->Clock()).Advance(secondsLater);
        StartAndTap();
        Advance(1.0);  // the managers' start routines
        ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    }
};

TEST_F(SavedItemsTest, EquipmentWarehouseAndQueueComeBackAfterARestart) {
    StartAndTap();
    Advance(1.0);
    ASSERT_TRUE(Wh() && Wh()->loaded);
    // The order matters: each Equip below takes index 0, and the item put on leaves the list. So
    // 1000, 11 and 2001 are worn in turn, and 12 and 1010 stay stored.
    for (int code : {1000, 11, 2001, 12, 1010}) ASSERT_TRUE(Wh()->GiveItemById(code));
    auto* inv = InventoryLogic::Instance();
    ASSERT_TRUE(inv->Equip(0, InventoryLogic::TOOL_SLOT_1, Wh()->mainItemList[0]));  // the saw
    ASSERT_TRUE(inv->Equip(1, InventoryLogic::WEAPON_SLOT, Wh()->mainItemList[0]));  // sword 11
    ASSERT_TRUE(inv->Equip(2, InventoryLogic::ARMOR_SLOT, Wh()->mainItemList[0]));   // armour 2001
    for (int r = 0; r < 6; ++r) ColonyModel::Instance().SetResourse(r, 500);
    ASSERT_TRUE(Craft()->OnCraftClick(1020));
    ASSERT_TRUE(Craft()->OnCraftClick(1000));
    Advance(0.5);
    float left = Craft()->currentCraftTime;
    // The restart uses up about two seconds, one on the clock and one in frames, so the first
    // craft needs more than that to be still running afterwards.
    ASSERT_GT(left, 2);
    ASSERT_TRUE(SaveNow());

    GameState saved = ReadSave("save.txt");
    // Tools are saved flat, two slots to a character: character 0, slot 1 lands at index 0 * 2 + 1
    // = 1. An empty slot is -1, while 22 and 999 stand for no weapon and no armour.
    EXPECT_EQ(saved.charactersTools, (std::vector<int>{-1, 1000, -1, -1, -1, -1}));
    EXPECT_EQ(saved.charactersWeapon, (std::vector<int>{22, 11, 22}));
    EXPECT_EQ(saved.charactersArmor, (std::vector<int>{999, 999, 2001}));
    EXPECT_EQ(saved.warehouseInvent[0], 12);
    EXPECT_EQ(saved.warehouseInvent[1], 1010);
    EXPECT_EQ(saved.warehouseInvent[2], 0);
    ASSERT_TRUE(saved.craftItemCode);
    EXPECT_EQ(*saved.craftItemCode, (std::vector<int>{1020, 1000}));
    // The cast drops the fraction, so the file holds whole seconds.
    EXPECT_EQ(saved.craftItemTime, static_cast<int>(left));

    Restart(1);
    EXPECT_EQ(Logic()->loadedFrom, "save.txt");
    EXPECT_EQ(Char(0)->charTools[1]->itemCode, 1000);
    EXPECT_EQ(Char(0)->toolsCode, (std::array<int, 2>{-1, 1000}));
    EXPECT_EQ(Char(1)->weaponCode, 11);
    EXPECT_EQ(Char(2)->armorCode, 2001);
    EXPECT_EQ(Char(2)->weaponCode, 22);
    std::vector<int> stored;
    for (const HeldItem& i : Wh()->mainItemList) stored.push_back(i.Code());
    EXPECT_EQ(stored, (std::vector<int>{12, 1010}));
    EXPECT_EQ(Craft()->itemCode, (std::vector<int>{1020, 1000}));
    EXPECT_TRUE(Craft()->inCraft);
    // Strictly less, because merely reading the saved whole seconds back would give an equal
    // value; the time since the save has to be taken off too.
    EXPECT_LT(Craft()->currentCraftTime, static_cast<int>(left));
    // The worn saw works: the active income of the first resource includes its rate.
    EXPECT_GE(SkillsAndBonusManager::Instance()->resActiveIncoming[0], 200);
}

TEST_F(SavedItemsTest, ThreeQueuedItemsAreInTheWarehouseADayLater) {
    StartAndTap();
    Advance(1.0);
    for (int r = 0; r < 6; ++r) ColonyModel::Instance().SetResourse(r, 500);
    for (int code : {1000, 1010, 1020}) ASSERT_TRUE(Craft()->OnCraftClick(code));
    ASSERT_TRUE(SaveNow());
    // A day covers all three crafts, and they must arrive in the order they were queued.
    Restart(86400);
    std::vector<int> stored;
    for (const HeldItem& i : Wh()->mainItemList) stored.push_back(i.Code());
    EXPECT_EQ(stored, (std::vector<int>{1000, 1010, 1020}));
    EXPECT_TRUE(Craft()->itemCode.empty());
    EXPECT_FALSE(Craft()->inCraft);
    ASSERT_TRUE(SaveNow());
    // An empty queue is left out of the file, not written as an empty list.
    EXPECT_FALSE(ReadSave("save.txt").craftItemCode.has_value());
}

// A save made in the moment between the delivery and the warehouse reading its codes keeps them.
TEST_F(SavedItemsTest, ASaveBeforeTheWarehouseLoadedKeepsItsCodes) {
    StartAndTap();
    Advance(1.0);
    ASSERT_TRUE(Wh()->GiveItemById(11));
    ASSERT_TRUE(SaveNow());
    Restart(1);
    ASSERT_EQ(Wh()->itemsCode[0], 11);
    // As it stands right after the delivery: codes in, the list not read yet.
    Wh()->mainItemList.clear();
    // With the list empty and this flag down, the 11 in the file can only have come from
    // itemsCode.
    Wh()->loaded = false;
    ASSERT_TRUE(SaveNow());
    EXPECT_EQ(ReadSave("save.txt").warehouseInvent[0], 11);
}

// An item a reward paid into a full warehouse waits for room through a save and a restart.
TEST_F(SavedItemsTest, AnItemHeldForRoomSurvivesASaveAndARestart) {
    StartAndTap();
    Advance(1.0);
    while (!Wh()->IsFull()) ASSERT_TRUE(Wh()->GiveItemById(11));
    ItemReward(1000, "").GetReward("Quest");
    ASSERT_TRUE(SaveNow());
    GameState saved = ReadSave("save.txt");
    ASSERT_TRUE(saved.waitingItems);
    EXPECT_EQ(*saved.waitingItems, std::vector<int>{1000});

    Restart(60);
    EXPECT_EQ(Wh()->waitingItems, std::vector<int>{1000});
    EXPECT_EQ(Wh()->mainItemList.size(), 100u);
    ASSERT_TRUE(Wh()->RemoveItem(Wh()->mainItemList[0]));
    // Removing one of the 100 items frees a single place; after this frame the held item is last
    // in the list.
    Frame();
    EXPECT_EQ(Wh()->mainItemList.back()->itemCode, 1000) << "stored the moment there is room";
    EXPECT_TRUE(Wh()->waitingItems.empty());
    ASSERT_TRUE(SaveNow());
    EXPECT_FALSE(ReadSave("save.txt").waitingItems) << "left out when nothing waits, as older files have it";
}

// A failure in the craft queue's catch-up is reported as a failed load, with the version.
TEST_F(SavedItemsTest, ACraftCatchUpFailureIsSentAsALoadErrorReport) {
    StartAndTap();
    Advance(1.0);
    for (int r = 0; r < 6; ++r) ColonyModel::Instance().SetResourse(r, 500);
    ASSERT_TRUE(Craft()->OnCraftClick(1000));
    while (!Wh()->IsFull()) ASSERT_TRUE(Wh()->GiveItemById(11));
    // The finished saw finds the warehouse full, and telling the player fails.
    ASSERT_TRUE(TopMessageManager::Instance());
    {
        engine::Connection broken = TopMessageManager::Instance()->queued.Connect(
            [] { throw std::runtime_error("the message strip is gone"); });
        // The handler's exception must be caught inside this call, since one that escaped would
        // fail the test here.
        Craft()->StartFromLoadedData(3600);
    }
    // A missing report file reads as empty text, so the checks below fail with their own messages.
    std::string reports = Has("errorReports.txt") ? ReadText(File("errorReports.txt")) : "";
    EXPECT_NE(reports.find("Load_errors/"), std::string::npos) << reports;
    EXPECT_NE(reports.find("LocalLoader: Deserializer error the message strip is gone"), std::string::npos) << reports;
    EXPECT_NE(reports.find("\"vers\":\""), std::string::npos) << reports;
    EXPECT_EQ(Craft()->itemCode, std::vector<int>{1000}) << "the queue stays as far as it got";
}

}  // namespace
