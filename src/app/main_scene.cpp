// The colony screen: its managers, the top bar, the colony view with the six
// plots, the build menu, the works tab, boosts and the first-start dialogs.
#include "ads/construct_ad.h"
#include "app/screens.h"
#include "app/state_rows.h"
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

void BuildTopBar(Scene& s, GameManager* gm, SkillsAndBonusManager* bonus,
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
    bonus->healthIcone = MakeBar(*top, "healthRecovery", 326, 84, 250, 10, Palette::good);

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
    bonus->healthAlertCanvas = healthInfo;
    // The bonus manager words this label: it reads "full" at full health.
    bonus->healthTimerLabel = MakeText(*healthInfo, "label", "", 14, 6, 270, 48, 28, Palette::textDim, Text::Align::Left);
    bonus->healthTimerText = MakeText(*healthInfo, "time", "", 290, 6, 200, 48, 30, Palette::text, Text::Align::Left);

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

void BuildColonyView(Scene& /*s*/, Widget& view, LocalizedLabels* texts, BuildingsManager* bm, BuildingsLogic* logic,
                     BuildMenuControl* control, const nlohmann::json& buildings) {
    // Ground: two columns of plots; the boost badges keep a column on the right.
    Panel* ground = MakePanel(view, "ground", 0, 0, 1040, 1350, Color::Rgb(40, 52, 44), 32);
    const std::string siteSprite = ContentValue<std::string>(buildings, "site", "emoji:🏗️");
    const std::string plotSprite = ContentValue<std::string>(buildings, "plot", "emoji:🚧");
    for (int i = 0; i < 6; ++i) {
        float x = 20.f + static_cast<float>(i % 2) * 440.f;
        float y = 20.f + static_cast<float>(i / 2) * 445.f;
        Panel* plot = MakePanel(*ground, "plot" + std::to_string(i), x, y, 420, 425, Color::Rgb(58, 72, 60), 28);
        plot->border = Color::Rgb(84, 104, 86);
        const std::string nameKey = BuildingsManager::nameKeys[i];

        // The finished building: a tap opens its menu.
        Button* building = plot->Add<Button>("building");
        Place(*building, 0, 0, 420, 425);
        building->color = {0, 0, 0, 0};
        logic->buildingPictures[i] = MakeImage(*building, "picture", "", 90, 40, 240, 240);
        Label(texts, *building, "name", nameKey, 10, 290, 400, 60, 40)->bold = true;
        logic->buildingLvlTexts[i] = MakeText(*building, "lvl", "", 10, 350, 400, 50, 34, Palette::gold);
        building->onClick.AddListener([control, i] { control->OpenBuildMenu(i); });
        logic->buildingObjs[i] = building;
        control->buildsObj[i] = building;

        // The empty plot of a level-0 building.
        Button* plotBt = plot->Add<Button>("plotBt");
        Place(*plotBt, 0, 0, 420, 425);
        plotBt->color = {0, 0, 0, 0};
        Image* plotPic = MakeImage(*plotBt, "picture",
                                   i == BuildingsManager::WAREHOUSE ? bm->buildings[i].SpriteForLvl() : plotSprite,
                                   120, 50, 180, 180);
        if (i == BuildingsManager::WAREHOUSE) {
            plotPic->opacity = 0.4f;
            building->visible = false;  // the warehouse never rises; only its plot shows
        }
        Label(texts, *plotBt, "name", nameKey, 10, 250, 400, 60, 40)->bold = true;
        Label(texts, *plotBt, "hint", i == BuildingsManager::WAREHOUSE ? "unavailable" : "build", 10, 320, 400, 50,
              32, Palette::textDim);
        plotBt->onClick.AddListener([control, i] { control->OpenBuildMenu(i); });
        logic->plotBts[i] = plotBt;
        control->buildsBts[i] = plotBt;

        // The construction site with its progress panel.
        Widget* site = plot->Add<Widget>("site");
        Place(*site, 0, 0, 420, 425);
        site->visible = false;
        MakeImage(*site, "picture", siteSprite, 120, 20, 180, 180);
        logic->buildObjs[i] = site;
        // The mark of an upgrade that can start now, over the plot or the building.
        Image* mark = MakeImage(*plot, "upgrade", "emoji:⬆️", 340, 14, 66, 66);
        mark->visible = false;
        logic->upgradeImages[i] = mark;
        Panel* progress = MakePanel(*site, "progress", 10, 205, 400, 210, Palette::panelDark, 22);
        BuildingsLogic::BuildProcessCanvas& canvas = logic->buildProcessCanvases[i];
        canvas.panel = progress;
        canvas.title = MakeText(*progress, "title", "", 10, 6, 380, 44, 34);
        canvas.title->bold = true;
        canvas.slider = progress->Add<Slider>("slider");
        Place(*canvas.slider, 16, 56, 368, 22);
        canvas.slider->interactable = false;
        canvas.slider->raycastTarget = false;
        canvas.timeText = MakeText(*progress, "time", "", 170, 90, 220, 50, 32, Palette::gold);
        canvas.cancelBt = KeyButton(texts, *progress, "cancel", "cancel", 170, 146, 220, 54, Palette::bad);
        canvas.cancelBt->onClick.AddListener([logic, i] { logic->OnBuildCancelClick(i); });
        progress->visible = false;
    }
}

void BuildBuildMenu(Scene& s, LocalizedLabels* texts, BuildMenu* menu, BuildMenuControl* control) {
    Panel* dialog = MakeDialog(s.Root(), "buildMenu", 940, 1240);
    dialog->visible = false;
    Panel* w = DialogWindow(dialog);
    menu->root = dialog;
    control->BuildMenuObj = dialog;
    menu->nameText = MakeText(*w, "name", "", 40, 30, 720, 70, 52, Palette::text, Text::Align::Left);
    menu->nameText->bold = true;
    menu->levelText = MakeText(*w, "lvl", "", 40, 100, 400, 50, 36, Palette::gold, Text::Align::Left);
    Button* close = MakeButton(*w, "close", "", 820, 24, 90, 90, Palette::panelLight, "emoji:✖️");
    close->onClick.AddListener([menu] { menu->OnCloseClick(); });
    Panel* pictureBg = MakePanel(*w, "pictureBg", 40, 170, 300, 300, Color::Rgb(58, 72, 60), 28);
    menu->buildImage = MakeImage(*pictureBg, "picture", "", 30, 30, 240, 240);
    menu->hillImage = MakeImage(*pictureBg, "hill", "emoji:⛰️", 200, 200, 90, 90);
    menu->discription = MakeText(*w, "discription", "", 370, 170, 530, 300, 32, Palette::textDim, Text::Align::Left);

    Panel* next = MakePanel(*w, "next", 40, 500, 860, 520, Palette::panelDark, 26);
    menu->nextLvlText = MakeText(*next, "title", "next_lvl", 30, 16, 800, 54, 38, Palette::text, Text::Align::Left);
    menu->nextLvlText->bold = true;
    menu->bonusText = MakeText(*next, "bonus", "", 30, 80, 800, 60, 34, Palette::good, Text::Align::Left);
    Widget* details = next->Add<Widget>("details");
    Place(*details, 0, 0, 860, 520);
    menu->detailsRoot = details;
    Label(texts, *details, "timeLabel", "build_time", 30, 150, 200, 50, 32, Palette::textDim, Text::Align::Left);
    MakeImage(*details, "timeIcon", "emoji:⏳", 230, 150, 50, 50);
    menu->timeText = MakeText(*details, "time", "", 290, 150, 540, 50, 34, Palette::text, Text::Align::Left);
    Label(texts, *details, "priceLabel", "price", 30, 215, 200, 50, 32, Palette::textDim, Text::Align::Left);
    menu->resReqRoot = next->Add<Widget>("price");
    Place(*menu->resReqRoot, 230, 215, 600, 300);
    menu->propertyRoot = next->Add<Widget>("properties");
    Place(*menu->propertyRoot, 30, 440, 800, 60);
    menu->lvlReqObj = MakeText(*next, "lvlReq", "", 30, 230, 800, 200, 40, Palette::bad);
    menu->lvlReqObj->visible = false;

    menu->buildBt = KeyButton(texts, *w, "buildBt", "build", 40, 1060, 420, 130, Palette::good, "emoji:🔨");
    menu->instantBuildBt = MakeButton(*w, "instantBt", "", 480, 1060, 420, 130, Palette::accent);
    Label(texts, *menu->instantBuildBt, "caption", "instant_build", 20, 10, 220, 110, 38)->bold = true;
    MakeImage(*menu->instantBuildBt, "coin", "emoji:🪙", 250, 30, 70, 70);
    menu->coinCount = MakeText(*menu->instantBuildBt, "price", "", 320, 20, 90, 90, 44, Palette::gold);
    menu->coinCount->bold = true;
}

void BuildWorksTab(Scene& s, Widget& view, LocalizedLabels* texts, WorksGUIController* gui, WorkAdButtonLogic* adLogic) {
    (void)s;
    Label(texts, view, "title", "works_title", 20, 0, 1000, 60, 46, Palette::text, Text::Align::Left)->bold = true;
    Label(texts, view, "hint", "works_hint", 20, 60, 1000, 50, 28, Palette::textDim, Text::Align::Left);
    gui->worksRoot = &view;
    gui->rowsArea = {0, 120, 1040, 1000};

    Panel* streak = MakePanel(view, "streak", 0, 1140, 600, 210, Palette::panel, 26);
    gui->tapStreakObject = streak;
    streak->visible = false;
    Label(texts, *streak, "label", "streak", 20, 14, 260, 50, 34, Palette::textDim, Text::Align::Left);
    gui->streakText = MakeText(*streak, "power", "x1.1", 300, 6, 280, 70, 56, Palette::gold, Text::Align::Right);
    gui->streakText->bold = true;
    gui->streakTimeSlider = streak->Add<Slider>("time");
    Place(*gui->streakTimeSlider, 20, 96, 560, 24);
    gui->streakTimeSlider->interactable = false;
    gui->streakTimeSlider->raycastTarget = false;
    gui->streakTimeSlider->fill = Palette::accent;
    gui->streakProgressSlider = streak->Add<Slider>("progress");
    Place(*gui->streakProgressSlider, 20, 140, 560, 24);
    gui->streakProgressSlider->interactable = false;
    gui->streakProgressSlider->raycastTarget = false;
    gui->streakProgressSlider->fill = Palette::gold;
    gui->fireworkPoint = view.Add<Widget>("firework");
    Place(*gui->fireworkPoint, 440, 1040, 140, 140);

    Button* ad = MakeButton(view, "adBt", "", 620, 1140, 420, 130, Color::Rgb(120, 84, 196));
    MakeImage(*ad, "icon", "emoji:📺", 16, 20, 90, 90);
    Text* adText = Label(texts, *ad, "caption", "work_ad", 110, 14, 300, 100, 40);
    adText->bold = true;
    gui->workAdBt = ad;
    gui->workAdFill = MakeBar(view, "adFill", 620, 1282, 420, 22, Palette::gold);
    gui->workAdFill->fillAmount = 0;
    ad->onClick.AddListener([gui] { gui->OnWorkAdClick(); });
    adLogic->text = adText;

    Panel* first = MakeDialog(view, "firstTap", 820, 520);
    first->visible = false;
    Panel* fw = DialogWindow(first);
    MakeImage(*fw, "icon", "emoji:👆", 350, 30, 120, 120);
    Label(texts, *fw, "text", "first_tap", 40, 160, 740, 220, 38);
    Button* ok = KeyButton(texts, *fw, "close", "ok", 260, 400, 300, 96, Palette::good);
    ok->onClick.AddListener([gui] { gui->OnFirstTapObjCloseClick(); });
    gui->firstTapObjects.push_back(first);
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
    nlohmann::json buildingsData = ReadContent("buildings.json");

    auto* gm = s.Add<GameManager>();
    gm->vkGroupUrl = ContentValue<std::string>(economy, "vkGroupUrl", gm->vkGroupUrl);
    auto* res = s.Add<ResoursesManager>();
    auto* bm = s.Add<BuildingsManager>();
    s.Add<ColonyLvlManager>();
    auto* works = s.Add<Works>();
    (void)works;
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
    auto* boosts = s.Add<BoostManager>();
    auto* logic = s.Add<BuildingsLogic>();
    auto dots = ContentValue<std::vector<int>>(economy, "adBtDots", {});
    for (size_t i = 0; i < dots.size() && i < 3; ++i) logic->adBtDots[i] = std::max(1, dots[i]);
    auto* menu = s.Add<BuildMenu>();
    auto* control = s.Add<BuildMenuControl>();
    control->buildMenu = menu;
    control->buildLogic = logic;
    control->buildsData = bm;
    auto* gui = s.Add<WorksGUIController>();
    auto* adLogic = s.Add<WorkAdButtonLogic>();
    s.Add<WorkLocalization>();
    s.Add<ConstructAd>();
    auto* income = s.Add<IncomeWindowController>();

    Panel& root = s.Root();
    BuildTopBar(s, gm, bonus, res, settings, economy);

    Widget* colonyView = root.Add<Widget>("colony");
    Place(*colonyView, 20, 350, 1040, 1350);
    BuildColonyView(s, *colonyView, texts, bm, logic, control, buildingsData);
    Widget* boostRoot = colonyView->Add<Widget>("boosts");
    Place(*boostRoot, 900, 20, 130, 1310);
    boosts->boostRoot = boostRoot;

    Widget* worksView = root.Add<Widget>("works");
    Place(*worksView, 20, 350, 1040, 1350);
    BuildWorksTab(s, *worksView, texts, gui, adLogic);

    // The main tabs.
    auto* tabs = s.Add<MainTabs>();
    Panel* tabBar = MakePanel(root, "tabs", 20, 1720, 1040, 180, Palette::panel);
    tabBar->Pin(engine::kHorizontal | engine::kBottom, {20, 0, 20, 20});  // stays at the bottom of a tall screen
    Button* colonyTab = KeyButton(texts, *tabBar, "colonyTab", "tab_colony", 20, 20, 490, 140, Palette::accent, "emoji:🏘️");
    Button* worksTab = KeyButton(texts, *tabBar, "worksTab", "tab_works", 530, 20, 490, 140, Palette::panelLight, "emoji:⛏️");
    tabs->tabs = {{colonyView, colonyTab}, {worksView, worksTab}};
    colonyTab->onClick.AddListener([tabs] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        tabs->Show(0);
    });
    worksTab->onClick.AddListener([tabs] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        tabs->Show(1);
    });

    BuildBuildMenu(s, texts, menu, control);

    // Boost description.
    Panel* boostDialog = MakeDialog(root, "boostDialog", 860, 560);
    boostDialog->visible = false;
    Panel* bw = DialogWindow(boostDialog);
    boosts->boostDiscDialog = boostDialog;
    boosts->boostDiscName = MakeText(*bw, "name", "", 40, 40, 780, 80, 50, Palette::gold);
    boosts->boostDiscName->bold = true;
    boosts->boostDiscText = MakeText(*bw, "text", "", 40, 140, 780, 240, 38);
    Button* bclose = KeyButton(texts, *bw, "close", "ok", 280, 420, 300, 100, Palette::good);
    bclose->onClick.AddListener([boostDialog] { Close(boostDialog); });

    // What came in while away: the start-up window and the dialog after the background.
    Panel* incomeDialog = MakeDialog(root, "incomeWindow", 820, 600);
    incomeDialog->visible = false;
    Panel* iw = DialogWindow(incomeDialog);
    Label(texts, *iw, "title", "idle_income_title", 40, 40, 740, 80, 48)->bold = true;
    income->window = incomeDialog;
    income->frame = iw;
    income->itemsRoot = iw->Add<Widget>("items");
    Place(*income->itemsRoot, 40, 150, 740, 400);
    Widget* footer = iw->Add<Widget>("footer");
    Place(*footer, 0, 430, 820, 120);
    income->footer = footer;
    Button* take = KeyButton(texts, *footer, "take", "take", 260, 0, 300, 100, Palette::good);
    take->onClick.AddListener([income] { income->Close(); });
    bonus->openIncomeWindow = [income](const std::array<int, 12>& r) { income->Show(r); };

    Panel* idleDialog = MakeDialog(root, "idleIncomeDialog", 820, 560);
    idleDialog->visible = false;
    Panel* idw = DialogWindow(idleDialog);
    Label(texts, *idw, "title", "idle_income_title", 40, 40, 740, 80, 48)->bold = true;
    Widget* idleItems = idw->Add<Widget>("items");
    Place(*idleItems, 40, 150, 740, 230);
    bonus->idleIncomeDialog = idleDialog;
    Button* idleOk = KeyButton(texts, *idw, "ok", "take", 100, 420, 300, 100, Palette::good);
    Button* idleClose = KeyButton(texts, *idw, "close", "close", 420, 420, 300, 100, Palette::panelLight);
    idleOk->onClick.AddListener([bonus] { bonus->CloseIdleIncomeDialog(); });
    idleClose->onClick.AddListener([bonus] { bonus->CloseIdleIncomeDialog(); });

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

    // The workshop and the equipment: two round buttons at the top of the colony's right column
    // (the boost badges stack up from its bottom) open their screens; the colony's dialogs draw above them.
    {
        auto* craftView = s.Add<CraftView>();
        auto* equipmentView = s.Add<EquipmentView>();
        const Theme& th = Theme::Current();
        Widget* itemsBar = MakeColumn(*colonyView, "itemsBar");
        itemsBar->size = {CraftView::kSideColumn, 2 * CraftView::kSideColumn + th.space.s};
        itemsBar->Pin(engine::kRight | engine::kTop, {0, CraftView::kSideColumnTop, CraftView::kSideColumnRight, 0});
        for (const char* name : {"workshopBt", "equipmentBt"}) {
            Button* b = MakeButton(*itemsBar, name, "", 0, 0, CraftView::kSideColumn, CraftView::kSideColumn,
                                   Palette::panelLight, name[0] == 'w' ? "emoji:🛠️" : "emoji:🎒");
            b->radius = th.radius.round;
        }
        itemsBar->FindAs<Button>("workshopBt")->onClick.AddListener([craftView] {
            if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
            craftView->Open();
        });
        itemsBar->FindAs<Button>("equipmentBt")->onClick.AddListener([equipmentView] { equipmentView->Open(); });
    }

    settings->BuildPanel(root);

    // The loading cover fades away once the colony is ready.
    Panel* cover = MakePanel(root, "loadCover", 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight, Palette::background, 0);
    // It only hides the screen while it settles; taps go through to what is below.
    cover->raycastTarget = false;
    Label(texts, *cover, "text", "loading", 90, 880, 900, 100, 64)->bold = true;
    gui->loadScreen = cover;
    auto* advice = s.Add<LoadScreen>();
    advice->adviceText = MakeText(*cover, "advice", "", 90, 1500, 900, 260, 40, Palette::textDim);
    advice->loadingScreen = cover;
}

}  // namespace

void RegisterMainScene(Engine& engine) {
    engine.RegisterScene("MainScene", Build);
    InstallStateRows(engine);
}
