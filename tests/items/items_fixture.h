#pragma once
#include <string>

#include "ads/construct_ad.h"
#include "app/colony_managers.h"
#include "characters/skills_and_bonus_manager.h"
#include "core/game_manager.h"
#include "economy/boost_manager.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "items/armor_item_manager.h"
#include "items/character_inventory.h"
#include "items/craft_logic.h"
#include "items/inventory_logic.h"
#include "items/main_inventory_manager.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine_fixture.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

// The colony's rules with the catalogues, the warehouse, the equipment and the workshop,
// without the screen's widgets, on the virtual clock.
class ItemsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene("Rules", [](engine::Scene& s) {
            using namespace ColonyManagers;
            Add(s, kColony | kProduction | kItems | kBoosts | kAds);
        });
        engine->LoadScene("Rules");
        Frame();
        Frame();  // the screen's objects start, and the colony's start-up runs
        Frame();  // the texts are read a frame after the localization starts
    }

    MainInventoryManager* Wh() { return MainInventoryManager::Instance(); }
    InventoryLogic* Inv() { return InventoryLogic::Instance(); }
    CraftLogic* Craft() { return CraftLogic::Instance(); }
    ResoursesManager* Res() { return ResoursesManager::Instance(); }
    SkillsAndBonusManager* Bonus() { return SkillsAndBonusManager::Instance(); }
    CharacterInventory* Char(int c) { return Bonus()->inventories[static_cast<size_t>(c)]; }
    ItemPtr Item(int code) {
        ItemPtr item = MainInventoryManager::GetItemById(code);
        EXPECT_TRUE(item) << "no item " << code;
        return item;
    }
    void SetWorkshop(int lvl) {
        ColonyModel::Instance().SetBuildLvl(BuildingsManager::WORKSHOP, lvl);
    }
    void Materials(int each) {
        for (int r = 0; r < 6; ++r) ColonyModel::Instance().SetResourse(r, each);
    }
    // The app goes to the background for `seconds` of wall-clock time and comes back.
    void Away(double seconds) {
        engine->SetPaused(true);
        Frame();
        dynamic_cast<engine::VirtualWallClock&>(engine->Clock()).Advance(seconds);
        engine->SetPaused(false);
        Frame();
    }
};
