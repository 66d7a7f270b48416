// The colony screen: its managers, the top bar, the colony view with the six
// plots, the build menu, the works tab, boosts and the first-start dialogs.
#include "ads/construct_ad.h"
#include "app/screens.h"
#include "app/state_rows.h"
#include "app/views/colony_top_bar_view.h"
#include "app/views/offer_cards_view.h"
#include "app/views/resource_bar_view.h"
#include "app/views/settings_view.h"
#include "app/views/title_view.h"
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

void Build(Scene& s) {
    SaveNoticeView::Attach(E());
    AddSaveLoadObjects(s);
    s.Add<LocalizationManager>();
    s.Add<SoundFactory>();
    s.Add<AudioController>();
    s.Add<SettingsManager>();
    auto* texts = s.Add<LocalizedLabels>();
    nlohmann::json economy = ReadContent("economy.json");
    nlohmann::json buildingsData = ReadContent("buildings.json");

    auto* gm = s.Add<GameManager>();
    gm->vkGroupUrl = ContentValue<std::string>(economy, "vkGroupUrl", gm->vkGroupUrl);
    s.Add<ResoursesManager>();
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
    s.Add<ColonyTopBarView>();
    s.Add<ResourceBarView>();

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

    // The first-start cards, the social card, the settings panel.
    s.Add<OfferCardsView>();
    s.Add<SettingsView>();

    // The loading cover fades away once the colony is ready.
    s.Add<LoadScreen>();
    auto* cover = s.Add<LoadingView>();
    cover->Build("loadCover", true);
    // It only hides the screen while it settles; taps go through to what is below.
    cover->loadingScreen->raycastTarget = false;
    gui->loadScreen = cover->loadingScreen;
}

}  // namespace

void RegisterMainScene(Engine& engine) {
    engine.RegisterScene("MainScene", Build);
    InstallStateRows(engine);
}
