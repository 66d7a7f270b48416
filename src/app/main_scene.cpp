// The colony screen: its managers, the top bar, the colony view with the six
// plots, the build menu, the works tab, boosts and the first-start dialogs.
// Ported panels are views (src/app/views) added here.
#include "ads/construct_ad.h"
#include "app/screens.h"
#include "app/views/boost_strip_view.h"
#include "app/views/build_menu_view.h"
#include "app/views/colony_view.h"
#include "app/views/income_window_view.h"
#include "app/state_rows.h"
#include "app/views/health_timer_view.h"
#include "app/views/idle_income_view.h"
#include "app/views/works_view.h"
#include "app/views/craft_view.h"
#include "app/views/equipment_view.h"
#include "characters/skills_and_bonus_manager.h"
#include "core/game_manager.h"
#include "core/load_screen.h"
#include "economy/boost_manager.h"
#include "economy/build_menu.h"
#include "economy/buildings_logic.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/content.h"
#include "economy/income_window_controller.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "economy/works_gui_controller.h"
#include "items/armor_item_manager.h"
#include "items/character_inventory.h"
#include "items/craft_logic.h"
#include "items/inventory_logic.h"
#include "items/main_inventory_manager.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/localized_labels.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"
#include "ui/ui_kit.h"

using namespace engine;
using namespace UiKit;

namespace {


// The main tabs at the bottom: the colony view and the works screen.
class MainTabs : public Behaviour {
public:
    std::vector<std::pair<Widget*, Button*>> tabs;
    int current = 0;
    void Show(int index) {
        current = index;
        for (size_t i = 0; i < tabs.size(); ++i) {
            tabs[i].first->visible = static_cast<int>(i) == index;
            tabs[i].second->color = static_cast<int>(i) == index ? Palette::accent : Palette::panelLight;
        }
    }
    void Start() override { Show(current); }
    nlohmann::ordered_json Dump() const override { return {{"current", current}}; }
};

void Close(Widget* w) {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    w->visible = false;
}

Text* Label(LocalizedLabels* texts, Widget& parent, const std::string& name, const std::string& key, float x, float y,
            float w, float h, float size, Color color = Palette::text, Text::Align align = Text::Align::Center) {
    Text* t = MakeText(parent, name, "", x, y, w, h, size, color, align);
    texts->labels.push_back({t, key});
    return t;
}

Button* KeyButton(LocalizedLabels* texts, Widget& parent, const std::string& name, const std::string& key, float x,
                  float y, float w, float h, Color color = Palette::accent, const std::string& icon = "") {
    Button* b = MakeButton(parent, name, " ", x, y, w, h, color, icon);
    if (b->label) texts->labels.push_back({b->label, key});
    return b;
}

void BuildTopBar(Scene& s, GameManager* gm,
                 ResoursesManager* res, SettingsManager* settings, const nlohmann::json& economy) {
    Panel& root = s.Root();
    Panel* top = MakePanel(root, "top", 20, 20, 1040, 200, Palette::panel);
    MakeImage(*top, "coinIcon", ContentValue<std::string>(economy, "coinSprite", "emoji:🪙"), 20, 18, 70, 70);
    gm->coinText = MakeText(*top, "coins", "0", 96, 18, 150, 70, 44, Palette::gold, Text::Align::Left);
    gm->coinText->bold = true;

    MakeImage(*top, "healthIcon", "emoji:❤️", 250, 18, 70, 70);
    gm->healthBar = MakeBar(*top, "healthBar", 326, 28, 250, 50, Palette::bad);
    gm->healthText = MakeText(*top, "healthText", "", 326, 28, 250, 50, 34);
    gm->healthText->bold = true;
    auto* health = s.Add<HealthTimerView>();
    health->healthIcone = MakeBar(*top, "healthRecovery", 326, 84, 250, 10, Palette::good);

    gm->lvlText = MakeText(*top, "lvl", "", 600, 14, 290, 44, 36, Palette::text, Text::Align::Left);
    gm->lvlText->bold = true;
    gm->lvlBarBg = MakeBar(*top, "lvlBarBg", 600, 62, 290, 26, Color::Rgb(60, 80, 130));
    gm->lvlBar = MakeBar(*gm->lvlBarBg->Parent(), "lvlBar", 0, 0, 290, 26, Palette::accent);
    Button* expBt = top->Add<Button>("expBt");
    Place(*expBt, 600, 10, 290, 90);
    expBt->color = {0, 0, 0, 0};
    expBt->onClick.AddListener([gm] { gm->OnExpLineClick(); });
    gm->expLineBt = expBt;
    gm->expPopupParent = &root;

    Button* gear = MakeButton(*top, "settingsBt", "", 920, 14, 100, 100, Palette::panelLight, "emoji:⚙️");
    gear->onClick.AddListener([settings] { settings->OnSettingsBtClick(); });

    MakeImage(*top, "clockIcon", "emoji:🕒", 20, 118, 60, 60);
    gm->clockText = MakeText(*top, "clock", "", 90, 118, 300, 60, 38, Palette::text, Text::Align::Left);
    Panel* healthInfo = MakePanel(*top, "healthInfo", 400, 118, 500, 60, Palette::panelDark, 18);
    health->healthAlertCanvas = healthInfo;
    // The health view words this label: it reads "full" at full health.
    health->healthTimerLabel = MakeText(*healthInfo, "label", "", 14, 6, 270, 48, 28, Palette::textDim, Text::Align::Left);
    health->healthTimerText = MakeText(*healthInfo, "time", "", 290, 6, 200, 48, 30, Palette::text, Text::Align::Left);

    Button* newGame = MakeButton(*top, "newGameBt", "", 920, 122, 100, 64, Palette::panelLight, "emoji:🔄");
    newGame->onClick.AddListener([gm] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        gm->OnNewGameClick();
    });

    // The resource bar: the six materials and essence.
    Panel* bar = MakePanel(root, "resources", 20, 236, 1040, 100, Palette::panelDark);
    const int shown[7] = {0, 1, 2, 3, 4, 5, 10};
    for (int c = 0; c < 7; ++c) {
        int i = shown[c];
        float x = 10.f + 147.f * static_cast<float>(c);
        MakeImage(*bar, "icon" + std::to_string(i), res->GetResourseSprite(i), x, 20, 56, 56);
        res->resTexts[i] = MakeText(*bar, "count" + std::to_string(i), "0", x + 58, 20, 86, 56, 32, Palette::text,
                                    Text::Align::Left);
    }
}

Panel* SimpleDialog(Scene& s, LocalizedLabels* texts, const std::string& name, const std::string& icon,
                    const std::string& titleKey, const std::string& textKey, float h) {
    Panel* d = MakeDialog(s.Root(), name, 900, h);
    // First-start cards cover the colony area only: the top bar and the tabs stay usable.
    Place(*d, 0, 340, Scene::kCanvasWidth, 1370);
    d->visible = false;
    Panel* w = DialogWindow(d);
    MakeImage(*w, "icon", icon, 380, 30, 140, 140);
    Label(texts, *w, "title", titleKey, 40, 180, 820, 70, 50)->bold = true;
    if (!textKey.empty()) Label(texts, *w, "text", textKey, 50, 260, 800, h - 420, 36, Palette::textDim);
    return d;
}

void Build(Scene& s) {
    AddSaveLoadObjects(s);
    s.Add<LocalizationManager>();
    s.Add<SoundFactory>();
    s.Add<AudioController>();
    auto* settings = s.Add<SettingsManager>();
    auto* texts = s.Add<LocalizedLabels>();
    nlohmann::json economy = ReadContent("economy.json");

    auto* gm = s.Add<GameManager>();
    gm->vkGroupUrl = ContentValue<std::string>(economy, "vkGroupUrl", gm->vkGroupUrl);
    auto* res = s.Add<ResoursesManager>();
    auto* bm = s.Add<BuildingsManager>();
    s.Add<ColonyLvlManager>();
    s.Add<Works>();
    auto* bonus = s.Add<SkillsAndBonusManager>();
    for (int c = 0; c < 3; ++c) {
        auto* inv = s.Add<CharacterInventory>();
        inv->charCode = c;
        inv->bonus = bonus;
        bonus->inventories[c] = inv;
    }
    s.Add<WeaponItemsManager>();
    s.Add<ArmorItemManager>();
    s.Add<ToolItemsManager>();
    s.Add<MainInventoryManager>();
    s.Add<InventoryLogic>();
    s.Add<CraftLogic>();
    s.Add<BoostManager>();
    auto* logic = s.Add<BuildingsLogic>();
    auto dots = ContentValue<std::vector<int>>(economy, "adBtDots", {});
    for (size_t i = 0; i < dots.size() && i < 3; ++i) logic->adBtDots[i] = std::max(1, dots[i]);
    auto* menu = s.Add<BuildMenu>();
    auto* control = s.Add<BuildMenuControl>();
    control->buildMenu = menu;
    control->buildLogic = logic;
    control->buildsData = bm;
    s.Add<WorksGUIController>();
    s.Add<ConstructAd>();
    auto* income = s.Add<IncomeWindowController>();

    Panel& root = s.Root();
    BuildTopBar(s, gm, res, settings, economy);

    Widget* colonyView = s.Add<ColonyView>()->root;
    s.Add<BoostStripView>();

    // The works tab takes the room between the resource bar and the tabs, however tall the screen.
    Widget* worksView = root.Add<Widget>("works");
    worksView->Fill({20, 350, 20, 220});
    s.Add<WorkAdButtonLogic>();
    auto* works = s.Add<WorksView>();
    works->worksRoot = worksView;

    // The main tabs.
    auto* tabs = s.Add<MainTabs>();
    Panel* tabBar = MakePanel(root, "tabs", 20, 1720, 1040, 180, Palette::panel);
    tabBar->Pin(engine::kHorizontal | engine::kBottom, {20, 0, 20, 20});  // stays at the bottom of a tall screen
    Button* colonyTab = KeyButton(texts, *tabBar, "colonyTab", "tab_colony", 20, 20, 340, 140, Palette::accent, "emoji:🏘️");
    Button* worksTab = KeyButton(texts, *tabBar, "worksTab", "tab_works", 380, 20, 340, 140, Palette::panelLight, "emoji:⛏️");
    tabs->tabs = {{colonyView, colonyTab}, {worksView, worksTab}};
    colonyTab->onClick.AddListener([tabs] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        tabs->Show(0);
    });
    worksTab->onClick.AddListener([tabs] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        tabs->Show(1);
    });

    s.Add<BuildMenuView>();
    s.Add<IncomeWindowView>();
    bonus->openIncomeWindow = [income](const std::array<int, 12>& r) { income->Show(r); };

    s.Add<IdleIncomeView>();

    // First start: the welcome (tutorial offer), the starter pack and the news after it.
    Panel* welcome = SimpleDialog(s, texts, "welcome", "emoji:👋", "welcome_title", "welcome_text", 600);
    Panel* ww = DialogWindow(welcome);
    Button* yes = KeyButton(texts, *ww, "yes", "yes", 120, 460, 300, 100, Palette::good);
    Button* no = KeyButton(texts, *ww, "no", "no", 480, 460, 300, 100, Palette::panelLight);
    yes->onClick.AddListener([gm] { gm->OnWelcomeBtClick(true); });
    no->onClick.AddListener([gm] { gm->OnWelcomeBtClick(false); });
    gm->welcomePanel = welcome;
    gm->practicePanel = welcome;

    Panel* news = SimpleDialog(s, texts, "news", "emoji:📰", "news_title", "news_text", 620);
    Button* newsOk = KeyButton(texts, *DialogWindow(news), "ok", "ok", 300, 490, 300, 100, Palette::good);
    newsOk->onClick.AddListener([news] { Close(news); });
    gm->newsPanel = news;

    Panel* beta = SimpleDialog(s, texts, "betaReward", "emoji:🎁", "beta_title", "beta_text", 700);
    Panel* betaW = DialogWindow(beta);
    Button* betaTake = KeyButton(texts, *betaW, "take", "beta_take", 60, 560, 380, 110, Palette::good);
    Button* betaSkip = KeyButton(texts, *betaW, "skip", "beta_skip", 460, 560, 380, 110, Palette::panelLight);
    betaTake->onClick.AddListener([gm] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeCoinSound();
        gm->GetBetaReward();
    });
    betaSkip->onClick.AddListener([beta] { Close(beta); });
    gm->betaRewardPanel = beta;

    // The social group's card: fades in now and then until its one-time reward is taken.
    Panel* vk = MakePanel(root, "vkPanel", 60, 1560, 960, 140, Palette::panelLight, 30);
    vk->border = Palette::accent;
    vk->visible = false;
    MakeImage(*vk, "icon", "emoji:👥", 20, 20, 100, 100);
    Label(texts, *vk, "text", "vk_text", 130, 10, 520, 120, 34, Palette::text, Text::Align::Left);
    Button* vkBt = KeyButton(texts, *vk, "vkBt", "vk_join", 660, 22, 280, 96, Palette::accent);
    Panel* marker = MakePanel(*vkBt, "reward", 190, -20, 110, 50, Palette::gold, 25);
    MakeText(*marker, "text", "+50 🪙", 0, 0, 110, 50, 30, Palette::panelDark)->bold = true;
    vkBt->onClick.AddListener([gm] { gm->OnVkBtClick(); });
    gm->vkPanel = vk;
    gm->vkRewardMarker = marker;

    // A new colony, after the player confirms.
    Panel* newGameDialog = SimpleDialog(s, texts, "newGameDialog", "emoji:🔄", "new_game_title", "new_game_text", 640);
    Place(*newGameDialog, 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight);
    Panel* ngw = DialogWindow(newGameDialog);
    gm->newGameDialog = newGameDialog;
    gm->newGameAcceptBt = KeyButton(texts, *ngw, "accept", "new_game_accept", 60, 500, 380, 110, Palette::bad);
    gm->newGameCancelBt = KeyButton(texts, *ngw, "cancel", "cancel", 460, 500, 380, 110, Palette::panelLight);

    // The workshop and the equipment: two buttons at the end of the tab bar open their screens
    // (the item in progress shows over the workshop's button).
    {
        Button* workshopBt = MakeButton(*tabBar, "workshopBt", "", 740, 20, CraftView::kSideColumn, 140,
                                        Palette::panelLight, "emoji:🛠️");
        Button* equipmentBt = MakeButton(*tabBar, "equipmentBt", "", 890, 20, CraftView::kSideColumn, 140,
                                         Palette::panelLight, "emoji:🎒");
        auto* craftView = s.Add<CraftView>();  // after the workshop button: its widget goes over it
        auto* equipmentView = s.Add<EquipmentView>();
        workshopBt->onClick.AddListener([craftView] {
            if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
            craftView->Open();
        });
        equipmentBt->onClick.AddListener([equipmentView] { equipmentView->Open(); });
    }

    settings->BuildPanel(root);

    // The loading cover fades away once the colony is ready.
    Panel* cover = MakePanel(root, "loadCover", 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight, Palette::background, 0);
    // It only hides the screen while it settles; taps go through to what is below.
    cover->raycastTarget = false;
    Label(texts, *cover, "text", "loading", 90, 880, 900, 100, 64)->bold = true;
    works->loadScreen = cover;
    auto* advice = s.Add<LoadScreen>();
    advice->adviceText = MakeText(*cover, "advice", "", 90, 1500, 900, 260, 40, Palette::textDim);
    advice->loadingScreen = cover;
}

}  // namespace

void RegisterMainScene(Engine& engine) {
    engine.RegisterScene("MainScene", Build);
    InstallStateRows(engine);
}
