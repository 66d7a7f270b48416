// The colony screen: its managers, the top bar, the colony view with the six
// plots, the build menu, the works tab, boosts and the first-start dialogs.
// Ported panels are views (src/app/views) added here.
#include "ads/construct_ad.h"
#include "app/colony_managers.h"
#include "app/screens.h"
#include "app/views/ads_view.h"
#include "app/views/boost_strip_view.h"
#include "app/views/build_menu_view.h"
#include "app/views/colony_view.h"
#include "app/views/income_window_view.h"
#include "app/state_rows.h"
#include "app/views/idle_income_view.h"
#include "app/views/works_view.h"
#include "app/views/main_tabs_view.h"
#include "app/views/colony_top_bar_view.h"
#include "app/views/offer_cards_view.h"
#include "app/views/resource_bar_view.h"
#include "app/views/settings_view.h"
#include "app/views/access_view.h"
#include "app/views/title_view.h"
#include "app/views/craft_view.h"
#include "app/views/equipment_view.h"
#include "app/views/characters_view.h"
#include "app/views/class_chooser_view.h"
#include "app/views/level_bonus_view.h"
#include "app/views/chest_view.h"
#include "app/views/skill_chooser_view.h"
#include "app/views/skills_screen_view.h"
#include "app/views/top_message_view.h"
#include "app/views/dialog_view.h"
#include "app/views/colony_nav_view.h"
#include "app/views/events_alert_view.h"
#include "app/views/events_dialogs_view.h"
#include "app/views/reward_panel_view.h"
#include "app/views/daily_reward_view.h"
#include "app/views/quest_panel_view.h"
#include "app/views/market_view.h"
#include "app/views/random_ad_view.h"
#include "app/views/review_view.h"
#include "app/views/statistics_gui.h"
#include "app/views/practice_view.h"
#include "app/views/encyclopedy_view.h"
#include "battle/units_manager.h"
#include "events/colony_navigation.h"
#include "events/main_menu_logic.h"
#include "ui/encyclopedy_logic.h"
#include "ui/ui_focus_manager.h"
#include "characters/skills_and_bonus_manager.h"
#include "characters/character_stats.h"
#include "characters/skill_manager.h"
#include "characters/skills_manager.h"
#include "characters/stats_window.h"
#include "core/game_manager.h"
#include "core/load_screen.h"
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
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "quests/reward_manager.h"
#include "ui/localization_manager.h"
#include "ui/localized_labels.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"
#include "ui/ui_kit.h"

using namespace engine;
using namespace UiKit;

namespace {



void Build(Scene& s) {
    AccessView::FollowSettingsFile(E());  // before any view takes a size or a colour
    SaveNoticeView::Attach(E());
    AddSaveLoadObjects(s);
    ColonyManagers::Add(s);

    Panel& root = s.Root();
    auto* topBar = s.Add<ColonyTopBarView>();
    s.Add<AdsView>()->host = topBar->coinAdSlot;  // the coin advert, beside the coins
    s.Add<ResourceBarView>();

    Widget* colonyView = s.Add<ColonyView>()->root;
    s.Add<BoostStripView>();

    // The works tab takes the room between the resource bar and the tabs, however tall the screen.
    Widget* worksView = root.Add<Widget>("works");
    worksView->Fill(ColonyView::Room());
    s.Add<WorkAdButtonLogic>();
    auto* works = s.Add<WorksView>();
    works->worksRoot = worksView;

    s.Add<RandomAdView>();  // the random offer's card, over both tabs and under the full-screen panels

    // The main tabs.
    auto* tabs = s.Add<MainTabsView>();
    tabs->tabs = {{colonyView, tabs->colonyTab}, {worksView, tabs->worksTab}};

    s.Add<BuildMenuView>();
    s.Add<IncomeWindowView>();

    s.Add<IdleIncomeView>();

    // The first-start cards, the social card, the settings panel.
    s.Add<OfferCardsView>();
    s.Add<SettingsView>();
    AccessView::AddTo(s);  // the look's settings and moving the colony

    // The workshop and the equipment: two buttons at the end of the tab bar open their screens
    // (the item in progress shows over the workshop's button).
    {
        auto* craftView = s.Add<CraftView>();  // after the workshop button: its widget goes over it
        auto* equipmentView = s.Add<EquipmentView>();
        tabs->workshopBt->onClick.AddListener([craftView] {
            if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
            craftView->Open();
        });
        tabs->equipmentBt->onClick.AddListener([equipmentView] { equipmentView->Open(); });
    }

    // The survivors' window, its dialogs, the squad's skill screen, the level-up (their buttons
    // go into the navigation strip below).
    auto* charactersView = s.Add<CharactersView>();
    s.Add<ClassChooserView>();
    s.Add<SkillChooserView>();
    s.Add<SkillsScreenView>();
    auto* levelBonusView = s.Add<LevelBonusView>();
    s.Add<TopMessageView>();
    s.Add<DialogView>();  // the character dialog window
    // The threats: the alert above the tab bar, the event dialogs, the reward panel.
    s.Add<EventsAlertView>();
    s.Add<MarketView>();  // the trader: its button in the events strip, the market screen
    s.Add<EventsDialogsView>();
    s.Add<RewardPanelView>();
    s.Add<DailyRewardView>();  // the day's boost
    s.Add<QuestPanelView>();  // the quest strip over the ground, its dialog and notices

    // The loading cover fades away once the colony is ready.
    s.Add<LoadScreen>();
    auto* cover = s.Add<LoadingView>();
    cover->Build("loadCover", true);
    works->loadScreen = cover->loadingScreen;

    // The colony's navigation: its tabs, the main menu, the healing dialog, the way to the map.
    s.Add<GUIController>();
    // The menu's skill-tree button opens the squad's skill screen.
    s.Add<MainMenuLogic>()->onOpenSkills.AddListener([] {
        if (auto* skills = SkillsManager::Instance()) skills->OnOpenSkillCanvasClick();
    });
    s.Add<UiFocusManager>();
    s.Add<EncyclopedyLogic>();  // the reference pages, from the main menu
    s.Add<EncyclopedyView>();
    auto* nav = s.Add<ColonyNavView>();
    nav->loadScreen = cover->loadingScreen;
    charactersView->host = nav->colonyBts;
    levelBonusView->host = nav->colonyBts;
    s.Add<ChestView>()->host = nav->colonyBts;  // the chests: their button, panel and opening
    // The statistics panel (from the main menu) and the review prompt.
    s.Add<StatisticsGUI>();
    s.Add<ReviewView>();
    s.Add<PracticeView>();  // the guided practice's panels, over what they explain
}

}  // namespace

void RegisterMainScene(Engine& engine) {
    engine.RegisterScene("MainScene", Build);
    InstallStateRows(engine);
}
