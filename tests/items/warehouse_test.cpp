// The warehouse and the equipment screen's actions: dismantle, combine, equip, take off, the bound.
#include <gtest/gtest.h>

#include "items/colony_equipment.h"
#include "items_fixture.h"
#include "platform/log.h"
#include "quests/reward.h"

namespace {

using WarehouseTest = ItemsTest;

TEST_F(WarehouseTest, DismantlingReturnsAThirdOfTheCost) {
    Materials(0);
    ASSERT_TRUE(Wh()->GiveItemById(13));  // a level-0 iron sword: 20 IRON, 60 BRONZE, 120 SIMPLE
    HeldItem sword = Wh()->mainItemList[0];
    ASSERT_EQ(sword->cost, (std::vector<int>{120, 60, 20, 0, 0, 0}));
    Inv()->OnWarehouseItemClick(sword);
    Inv()->OnDestroyItemClick();
    EXPECT_TRUE(Inv()->destroyDialogOpen);
    EXPECT_EQ(Inv()->destroyRefund, (std::array<int, 6>{40, 20, 6, 0, 0, 0}));
    // "No" or a tap beside the dialog keeps the item.
    EXPECT_FALSE(Inv()->OnDestroyAcceptClick(false));
    EXPECT_EQ(Wh()->mainItemList.size(), 1u);
    Inv()->OnDestroyItemClick();
    ASSERT_TRUE(Inv()->OnDestroyAcceptClick(true));
    EXPECT_TRUE(Wh()->mainItemList.empty());
    EXPECT_EQ(Res()->resoursesCount[0], 40);
    EXPECT_EQ(Res()->resoursesCount[1], 20);
    EXPECT_EQ(Res()->resoursesCount[2], 6);
    EXPECT_EQ(Inv()->LastSelected, nullptr);
}

TEST_F(WarehouseTest, ThreeOfACodeMakeOneOfTheNextLevel) {
    struct Case {
        int code, count, left, made;
    };
    const Case cases[] = {
        {11, 3, 0, 111},      // weapons
        {11, 5, 2, 111},
        {1000, 3, 0, 1100},   // tools
        {2001, 4, 1, 2101},   // armour
        {111, 3, 0, 211},     // level 1 to level 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Wh()->mainItemList.clear();
        for (int i = 0; i < c.count; ++i) ASSERT_TRUE(Wh()->GiveItemById(c.code));
        Inv()->OnWarehouseItemClick(Wh()->mainItemList[0]);
        EXPECT_TRUE(Inv()->combineShown);
        ASSERT_TRUE(Inv()->OnCombineClick());
        EXPECT_EQ(Wh()->CountOfItemInWarehouse(c.code), c.left);
        EXPECT_EQ(Wh()->CountOfItemInWarehouse(c.made), 1);
        EXPECT_EQ(Wh()->mainItemList.back()->itemCode, c.made);
    }
}

TEST_F(WarehouseTest, CombiningTooFewWarnsAndConsumesNothing) {
    ASSERT_TRUE(Wh()->GiveItemById(11));
    ASSERT_TRUE(Wh()->GiveItemById(11));
    Inv()->OnWarehouseItemClick(Wh()->mainItemList[0]);
    EXPECT_FALSE(Inv()->OnCombineClick());
    EXPECT_EQ(Inv()->combineWarning, Loc("need_more") + " 1");
    EXPECT_EQ(Wh()->CountOfItemInWarehouse(11), 2);
}

TEST_F(WarehouseTest, NoCombineAtUpgradeLevelTwo) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Wh()->GiveItemById(211));
    HeldItem top = Wh()->mainItemList[0];
    ASSERT_EQ(InventoryLogic::UpgradeBadge(top->name), 2);
    Inv()->OnWarehouseItemClick(top);
    EXPECT_FALSE(Inv()->combineShown);
    EXPECT_TRUE(Inv()->destroyShown);
    // Even asked directly, three level-2 items are not thrown away for a code that has no item.
    Inv()->OnWarehouseItemClick(top);
    EXPECT_FALSE(Inv()->OnCombineClick());
    EXPECT_EQ(Wh()->CountOfItemInWarehouse(211), 3);

    Inv()->OnWarehouseItemClick(Item(111));
    EXPECT_TRUE(Inv()->combineShown);
    EXPECT_EQ(InventoryLogic::UpgradeBadge(Item(111)->name), 1);
    EXPECT_EQ(InventoryLogic::UpgradeBadge(Item(11)->name), 0);
}

TEST_F(WarehouseTest, EquippingOverBareHandsOrNoArmourStoresNothing) {
    ASSERT_EQ(Char(0)->charWeapon->itemCode, ItemCodes::kBareHands);
    ASSERT_EQ(Char(0)->charArmor->itemCode, ItemCodes::kNoArmor);
    ASSERT_TRUE(Wh()->GiveItemById(11));
    ASSERT_TRUE(Wh()->GiveItemById(2001));
    Inv()->SelectSlot(0, InventoryLogic::WEAPON_SLOT);
    EXPECT_FALSE(Inv()->actionShown);  // nothing to take off from bare hands
    Inv()->OnWarehouseItemClick(Wh()->mainItemList[0]);
    ASSERT_TRUE(Inv()->OnEquipBtClick());
    Inv()->SelectSlot(0, InventoryLogic::ARMOR_SLOT);
    Inv()->OnWarehouseItemClick(Wh()->mainItemList[0]);
    ASSERT_TRUE(Inv()->OnEquipBtClick());
    EXPECT_TRUE(Wh()->mainItemList.empty());
    Frame();
    EXPECT_EQ(Char(0)->weaponCode, 11);
    EXPECT_EQ(Char(0)->armorCode, 2001);

    // Over a real weapon the old one comes back.
    ASSERT_TRUE(Wh()->GiveItemById(12));
    ASSERT_TRUE(Inv()->Equip(0, InventoryLogic::WEAPON_SLOT, Wh()->mainItemList[0]));
    ASSERT_EQ(Wh()->mainItemList.size(), 1u);
    EXPECT_EQ(Wh()->mainItemList[0]->itemCode, 11);
    // What the grid shows follows the slot.
    Inv()->SelectSlot(0, InventoryLogic::TOOL_SLOT_0);
    EXPECT_TRUE(Inv()->GridItems().empty());
    Inv()->SelectSlot(0, InventoryLogic::WEAPON_SLOT);
    EXPECT_EQ(Inv()->GridItems().size(), 1u);
}

TEST_F(WarehouseTest, AWeaponTakenOffReadsBareHandsFromTheNextFrame) {
    ASSERT_TRUE(Wh()->GiveItemById(11));
    ASSERT_TRUE(Inv()->Equip(1, InventoryLogic::WEAPON_SLOT, Wh()->mainItemList[0]));
    Frame();
    ASSERT_EQ(Char(1)->weaponCode, 11);
    Inv()->SelectSlot(1, InventoryLogic::WEAPON_SLOT);
    EXPECT_TRUE(Inv()->actionShown);
    EXPECT_FALSE(Inv()->equipMode);
    ASSERT_TRUE(Inv()->OnEquipBtClick());
    EXPECT_EQ(Wh()->CountOfItemInWarehouse(11), 1);
    Frame();
    EXPECT_EQ(Char(1)->weaponCode, ItemCodes::kBareHands);
    EXPECT_EQ(Char(1)->charWeapon->itemCode, ItemCodes::kBareHands);
    // The battle gets the same.
    ColonyEquipment* handed = ColonyEquipment::Find();
    ASSERT_TRUE(handed && handed->worn[1].set);
    EXPECT_EQ(handed->worn[1].weapon->itemCode, ItemCodes::kBareHands);
}

// Copies of one item are values over a record nobody changes: wearing one, the colony's
// tool-income bonus and taking one out leave the other copy and the catalogue's record alone.
TEST_F(WarehouseTest, CopiesOfOneItemAreIndependentAndTheCatalogueStaysAsBuilt) {
    static_assert(std::is_const_v<std::remove_reference_t<decltype(*MainInventoryManager::GetItemById(1))>>,
                  "catalogue records are read only");
    static_assert(std::is_const_v<std::remove_reference_t<decltype(*Wh()->mainItemList[0])>>,
                  "a stored copy reads its record");
    ToolPtr saw = ToolItemsManager::Instance()->FindToolById(1000);  // 200 SIMPLE an hour, active
    ASSERT_TRUE(saw);
    const ToolIncome built = saw->toolIncome;
    ASSERT_TRUE(Wh()->GiveItemById(1000));
    ASSERT_TRUE(Wh()->GiveItemById(1000));
    ColonyLvlManager::Instance()->toolIncomeBonus = 10;  // factor 1.5
    Bonus()->CalculateCraftAndBuildSpeed();
    ASSERT_TRUE(Inv()->Equip(0, InventoryLogic::TOOL_SLOT_0, Wh()->mainItemList[0]));
    Bonus()->Recalculate();
    EXPECT_EQ(Bonus()->resActiveIncoming[0], 300);  // the bonus reaches the worn copy
    EXPECT_EQ(saw->toolIncome.count, built.count);  // and not the record
    EXPECT_EQ(ToolItemsManager::Instance()->IncomeBonus(*saw), 100);
    ASSERT_EQ(Wh()->CountOfItemInWarehouse(1000), 1);
    EXPECT_TRUE(Wh()->mainItemList[0] == saw);
    EXPECT_EQ(Char(0)->charTools[0].Code(), 1000);
    // Taking the stored copy out leaves the worn one on.
    ASSERT_TRUE(Wh()->RemoveItem(Wh()->mainItemList[0]));
    EXPECT_EQ(Wh()->CountOfItemInWarehouse(1000), 0);
    EXPECT_EQ(Wh()->CountOfItemEquiped(1000), 1);
    EXPECT_EQ(Char(0)->toolsCode[0], 1000);
}

// Production follows the worn tools: one refresh per change, the income there the same frame.
TEST_F(WarehouseTest, OneRecalculationPerToolChange) {
    ASSERT_TRUE(Wh()->GiveItemById(1010));  // a picaxe: idle SIMPLE income
    Frame();
    CharacterInventory* c = Char(2);
    int before = Bonus()->recalculations;
    int idle = Bonus()->resIdleIncoming[0];
    ASSERT_TRUE(Inv()->Equip(2, InventoryLogic::TOOL_SLOT_1, Wh()->mainItemList[0]));
    EXPECT_EQ(Bonus()->recalculations, before + 1);  // at once, and once
    EXPECT_EQ(Bonus()->resIdleIncoming[0], idle + 5);
    EXPECT_EQ(c->toolsCode[1], 1010);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Bonus()->recalculations, before + 1);

    ASSERT_TRUE(Inv()->TakeOff(2, InventoryLogic::TOOL_SLOT_1));
    EXPECT_EQ(Bonus()->recalculations, before + 2);
    EXPECT_EQ(c->toolsCode[1], -1);
    EXPECT_EQ(Bonus()->resIdleIncoming[0], idle);
    Frame();
    ASSERT_TRUE(Inv()->Equip(2, InventoryLogic::TOOL_SLOT_1, Wh()->mainItemList[0]));
    EXPECT_EQ(Bonus()->recalculations, before + 3);
}

// The kit tells when it changes and only then: the battle's hand-over follows at once, and
// frames with nothing new derive nothing. What the bonus reads from outside the kit (the
// colony's health points, the hideout) reaches it when that changes, not by a frame looking.
TEST_F(WarehouseTest, TheKitTellsItsChangesAndFramesDeriveNothing) {
    CharacterInventory* c = Char(1);
    int told = 0;
    engine::Connection listen = c->kitChanged.Connect([&] { ++told; });
    const int refreshes = c->bonusRefreshes;
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(c->bonusRefreshes, refreshes);
    EXPECT_EQ(told, 0);

    ASSERT_TRUE(Wh()->GiveItemById(11));
    ASSERT_TRUE(Inv()->Equip(1, InventoryLogic::WEAPON_SLOT, Wh()->mainItemList.back()));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(c->weaponCode, 11);  // no frame in between
    EXPECT_EQ(ColonyEquipment::Find()->worn[1].weapon.Code(), 11);

    // The colony's fourth point goes to health (+2), told once, with no frame in between.
    const int health = c->statsBonus.heatlhBonus;
    ColonyLvlManager* colony = ColonyLvlManager::Instance();
    colony->freePoints = 1;
    colony->spendPoints = 3;
    colony->OnBonusClick();
    colony->OnOptionClick(0);
    ASSERT_TRUE(colony->OnRewardAccepted());
    EXPECT_EQ(told, 2);
    EXPECT_EQ(c->statsBonus.heatlhBonus, health + 2);
    EXPECT_EQ(ColonyEquipment::Find()->worn[1].bonus, c->statsBonus);

    // The hideout's second level adds the colony's health; another building's level moves nothing.
    ASSERT_TRUE(ColonyModel::Instance().SetBuildLvl(BuildingsManager::WORKSHOP, 3));
    EXPECT_EQ(told, 2);
    ASSERT_TRUE(ColonyModel::Instance().SetBuildLvl(BuildingsManager::HIDEOUT, 2));
    EXPECT_EQ(told, 3);
    EXPECT_GT(c->statsBonus.heatlhBonus, health + 2);

    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(told, 3);
}

TEST_F(WarehouseTest, SavedCodesLoadInOrderSkippingZerosAndUnknownCodes) {
    std::vector<std::string> errors;
    auto old = engine::Log::SetSink([&](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    Wh()->mainItemList.clear();
    std::vector<int> codes(100, 0);
    codes[0] = 11;
    codes[3] = 2001;
    codes[4] = 4242;  // names no item
    codes[50] = 1000;
    codes[99] = 11;
    Wh()->itemsCode = codes;
    Wh()->LoadFromCodes();
    engine::Log::SetSink(old);
    std::vector<int> loaded;
    for (const HeldItem& i : Wh()->mainItemList) loaded.push_back(i.Code());
    EXPECT_EQ(loaded, (std::vector<int>{11, 2001, 1000, 11}));
    EXPECT_EQ(Wh()->mainItemList[0], Wh()->mainItemList[3]);  // the shared record, twice
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("4242"), std::string::npos);
}

TEST_F(WarehouseTest, TheHundredFirstItemIsRefusedAndNothingIsLost) {
    for (int i = 0; i < 99; ++i) ASSERT_TRUE(Wh()->GiveItemById(11));
    ASSERT_TRUE(Wh()->GiveItemById(1000));
    EXPECT_TRUE(Wh()->IsFull());
    EXPECT_FALSE(Wh()->GiveItemById(12));
    EXPECT_EQ(Wh()->lastMessage, "warehouse_full");
    EXPECT_EQ(Wh()->mainItemList.size(), 100u);
    EXPECT_NE(Loc("warehouse_full"), LocalizationManager::missingTextString);

    // A worn tool stays worn when there is no room to take it off.
    HeldItem saw = Wh()->mainItemList.back();
    ASSERT_TRUE(Inv()->Equip(0, InventoryLogic::TOOL_SLOT_0, saw));
    ASSERT_TRUE(Wh()->GiveItemById(12));
    EXPECT_FALSE(Inv()->TakeOff(0, InventoryLogic::TOOL_SLOT_0));
    EXPECT_EQ(Char(0)->charTools[0], saw);
    EXPECT_EQ(Wh()->mainItemList.size(), 100u);
    // A swap in a full warehouse still works: the new one leaves before the old comes back.
    ASSERT_TRUE(Inv()->Equip(0, InventoryLogic::WEAPON_SLOT, Wh()->mainItemList[0]));
    ASSERT_TRUE(Inv()->Equip(0, InventoryLogic::WEAPON_SLOT, Wh()->mainItemList[0]));
    EXPECT_EQ(Wh()->mainItemList.size(), 99u);
    // Combining in a full warehouse makes room.
    ASSERT_TRUE(Wh()->GiveItemById(11));
    Inv()->OnWarehouseItemClick(Wh()->mainItemList[0]);
    ASSERT_TRUE(Inv()->OnCombineClick());
    EXPECT_EQ(Wh()->mainItemList.size(), 98u);
}

TEST_F(WarehouseTest, AnItemRewardIntoAFullWarehouseWaitsForRoomInOrder) {
    for (int i = 0; i < MainInventoryManager::kCapacity; ++i) ASSERT_TRUE(Wh()->GiveItemById(11));
    ItemReward(1000, "").GetReward("Quest");
    ItemReward(2001, "").GetReward("Quest");
    EXPECT_EQ(Wh()->waitingItems, (std::vector<int>{1000, 2001}));
    EXPECT_EQ(Wh()->lastMessage, "warehouse_full_item_waits");
    EXPECT_NE(Loc("warehouse_full_item_waits"), LocalizationManager::missingTextString);
    Advance(5);
    EXPECT_EQ(Wh()->mainItemList.size(), 100u) << "held, not squeezed in";
    // Room for one: the first held comes in at once, the other waits on.
    Inv()->OnWarehouseItemClick(Wh()->mainItemList[0]);
    Inv()->OnDestroyItemClick();
    ASSERT_TRUE(Inv()->OnDestroyAcceptClick(true));
    Frame();
    EXPECT_EQ(Wh()->mainItemList.back()->itemCode, 1000);
    EXPECT_EQ(Wh()->waitingItems, std::vector<int>{2001});
    EXPECT_EQ(Wh()->lastMessage, "warehouse_full_item_waits");
    ASSERT_TRUE(Wh()->RemoveItem(Wh()->mainItemList[0]));
    ASSERT_TRUE(Wh()->RemoveItem(Wh()->mainItemList[0]));
    Frame();
    EXPECT_EQ(Wh()->mainItemList.back()->itemCode, 2001);
    EXPECT_TRUE(Wh()->waitingItems.empty());
    EXPECT_EQ(Wh()->lastMessage, "") << "there is room now";
    // With room and nothing waiting, a reward's item goes straight in; an unknown one is refused.
    ItemReward(1010, "").GetReward("Quest");
    EXPECT_EQ(Wh()->mainItemList.back()->itemCode, 1010);
    EXPECT_FALSE(Wh()->GiveOrHoldById(4242));
    EXPECT_TRUE(Wh()->waitingItems.empty());
}

TEST_F(WarehouseTest, CountsOverStoredAndWornItems) {
    for (int code : {11, 111, 1000, 1100, 2001}) ASSERT_TRUE(Wh()->GiveItemById(code));
    EXPECT_EQ(Wh()->CountOfItemTypeInWarehouse(MainInventoryManager::WEAPON), 2);
    EXPECT_EQ(Wh()->CountOfItemTypeInWarehouse(MainInventoryManager::TOOL), 2);
    EXPECT_EQ(Wh()->CountOfItemTypeInWarehouse(MainInventoryManager::ARMOR), 1);
    EXPECT_EQ(Wh()->CountOfItemTypeInWarehouseUpgrdae(MainInventoryManager::WEAPON), 1);
    EXPECT_EQ(Wh()->CountOfItemTypeInWarehouse(7), 0);
    ASSERT_TRUE(Inv()->Equip(0, InventoryLogic::WEAPON_SLOT, Item(111)));
    ASSERT_TRUE(Inv()->Equip(1, InventoryLogic::TOOL_SLOT_0, Item(1100)));
    ASSERT_TRUE(Inv()->Equip(2, InventoryLogic::TOOL_SLOT_1, Item(1000)));
    Frame();
    EXPECT_EQ(Wh()->CountOfItemTypeEquiped(MainInventoryManager::WEAPON), 1);
    EXPECT_EQ(Wh()->CountOfItemTypeEquiped(MainInventoryManager::TOOL), 2);
    EXPECT_EQ(Wh()->CountOfItemTypeEquipedUpgrade(MainInventoryManager::WEAPON), 1);
    EXPECT_EQ(Wh()->CountOfItemTypeEquipedUpgrade(MainInventoryManager::TOOL), 1);
    EXPECT_EQ(Wh()->CountOfItemEquiped(1100), 1);
    EXPECT_EQ(Wh()->CountOfItemEquiped(ItemCodes::kBareHands), 2);
    EXPECT_TRUE(Char(1)->IsItemEquiped(1100));
    EXPECT_FALSE(Char(1)->IsItemEquiped(2001));
    EXPECT_EQ(Wh()->IsItemEquipedByTag(0).size(), 2u);
    EXPECT_FALSE(Wh()->GiveItemById(std::string("11x")));
    EXPECT_TRUE(Wh()->GiveItemById(std::string("11")));
}

}  // namespace
