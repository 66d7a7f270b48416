/*
 * Fills a scene with the colony's managers, group by group, for whichever bits are set in `parts`.
 * The order of the groups is fixed in the code, so a caller picks what comes in but not when.
 * Objects made early are wired into later ones as plain pointers: the buildings manager reaches
 * the build menu's control, and the three kits reach the bonus manager. A few values from
 * economy.json are copied into the managers on the way.
 */
#include "app/colony_managers.h"

#include <algorithm>

#include "ads/ads.h"
#include "ads/chest_ad.h"
#include "ads/construct_ad.h"
#include "ads/random_ad.h"
#include "battle/units_manager.h"
#include "caves/cave_controller.h"
#include "characters/character_stats.h"
#include "characters/skill_manager.h"
#include "characters/skills_and_bonus_manager.h"
#include "characters/skills_manager.h"
#include "characters/stats_window.h"
#include "core/game_manager.h"
#include "core/rewiew_manager.h"
#include "core/statistics_logic.h"
#include "events/notifications.h"
#include "core/top_message_manager.h"
#include "economy/boost_manager.h"
#include "economy/build_menu.h"
#include "economy/buildings_logic.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/content.h"
#include "economy/income_window_controller.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "economy/works_taps.h"
#include "events/event_generator.h"
#include "events/event_manager.h"
#include "events/level_generator.h"
#include "items/armor_item_manager.h"
#include "items/character_inventory.h"
#include "items/craft_logic.h"
#include "items/inventory_logic.h"
#include "items/main_inventory_manager.h"
#include "items/market_controller.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/scene.h"
#include "quests/chest_manager.h"
#include "quests/daily_reward_controller.h"
#include "quests/quest_manager.h"
#include "quests/reward_manager.h"
#include "ui/dialog_manager.h"
#include "ui/localization_manager.h"
#include "ui/localized_labels.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"

// Each bit is tested on its own and brings in nothing it leans on. kBuildMenu counts only together
// with kConstruction, and wants kColony as well, or its control is handed a null buildings
// manager.
void ColonyManagers::Add(engine::Scene& s, unsigned parts) {
    s.Add<LocalizationManager>();
    s.Add<SoundFactory>();
    if (parts & kPresentation) {
        s.Add<AudioController>();
        s.Add<SettingsManager>();
        s.Add<LocalizedLabels>();
    }
    // Read whatever the parts are, because the colony group and the construction group both take
    // values from it.
    nlohmann::json economy = ReadContent("economy.json");
    BuildingsManager* bm = nullptr;
    if (parts & kColony) {
        s.Add<TopMessageManager>();
        s.Add<DialogManager>();  // the character dialogs (the game starts none of its own)
        auto* gm = s.Add<GameManager>();
        gm->vkGroupUrl = ContentValue<std::string>(economy, "vkGroupUrl", gm->vkGroupUrl);
        s.Add<ResoursesManager>();
        bm = s.Add<BuildingsManager>();
        s.Add<ColonyLvlManager>();
        s.Add<ChestManager>();
    }
    if (parts & kProduction) {
        s.Add<Works>();
        auto* bonus = s.Add<SkillsAndBonusManager>();
        // The loop index is both the kit's charCode and its slot in `inventories`, so slot 2 holds
        // the kit with charCode 2. The bonus manager is added first, to have somewhere to hang
        // them.
        for (int c = 0; c < 3; ++c) {
            auto* inv = s.Add<CharacterInventory>();
            inv->charCode = c;
            bonus->inventories[c] = inv;
        }
    }
    if (parts & kCharacters) {
        s.Add<ImageFactory>();
        s.Add<SkillManager>();  // kept across screens: a second copy starts the kept one afresh
        s.Add<StatsGuiController>();
        s.Add<SkillsManager>();
    }
    if (parts & kItems) {
        s.Add<WeaponItemsManager>();
        s.Add<ArmorItemManager>();
        s.Add<ToolItemsManager>();
        s.Add<MainInventoryManager>();
        s.Add<InventoryLogic>();
        s.Add<CraftLogic>();
        s.Add<MarketController>();  // the travelling trader
    }
    if (parts & kBoosts) s.Add<BoostManager>();
    if (parts & kBoosts) s.Add<DailyRewardController>();  // the day's boost
    if (parts & kConstruction) {
        auto* logic = s.Add<BuildingsLogic>();
        auto dots = ContentValue<std::vector<int>>(economy, "adBtDots", {});
        // Takes at most three numbers and raises each to at least 1: a list of 0, 5 sets slots 0
        // and 1 to 1 and 5 and leaves slot 2 as the logic made it. Further numbers are ignored.
        for (size_t i = 0; i < dots.size() && i < 3; ++i) logic->adBtDots[i] = std::max(1, dots[i]);
        if (parts & kBuildMenu) {
            auto* menu = s.Add<BuildMenu>();
            auto* control = s.Add<BuildMenuControl>();
            control->buildMenu = menu;
            control->buildLogic = logic;
            control->buildsData = bm;
        }
        // Comes with kConstruction whether or not the build menu does.
        s.Add<WorksGUIController>();
    }
    if (parts & kAds) {
        s.Add<ConstructAd>();
        s.Add<ChestAD>();  // the chest panel's advert
        s.Add<Ads>();       // the coin advert
        s.Add<RandomAd>();  // the offer that pops up now and then
    }
    if (parts & kIncome) s.Add<IncomeWindowController>();
    if (parts & kThreats) {
        // The enemy catalogue (kept for the run), the levels, the events on the clock.
        s.Add<UnitsManager>();
        s.Add<RewardManager>();
        s.Add<LevelGenerator>();
        s.Add<EventGenerator>();
        s.Add<EventManager>();
        s.Add<CaveController>();  // the caves that guard the mine works
    }
    if (parts & kQuests) s.Add<QuestManager>();
    // The play time, the review prompt and the reminders for while the game is closed.
    if (parts & kColony) {
        // The second half of kColony, tested again down here so that these three are added after
        // the other groups, while the first half went in before the works and the items.
        s.Add<StatisticsLogic>();
        s.Add<RewiewManager>()->storeUrl = ContentValue<std::string>(economy, "storeUrl", "");
        s.Add<Notifications>();
    }
}
