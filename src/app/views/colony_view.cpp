#include "app/views/colony_view.h"
#include "app/views/main_tabs_view.h"
#include "app/views/resource_bar_view.h"
#include "app/views/view_texts.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/misc_func.h"
#include "core/rewarded_ad.h"
#include "economy/build_menu.h"
#include "economy/buildings_logic.h"
#include "economy/buildings_manager.h"
#include "economy/content.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/localized_labels.h"
#include "ui/ui_kit.h"
#include "ui/pictures.h"

using namespace engine;

namespace {
constexpr float kRows = 3, kColumns = 2;
constexpr float kTitleHeight = 44;
constexpr float kTimeHeight = 44;
constexpr float kAdWidth = 150;
constexpr float kDotSide = 26;
constexpr float kMarkSide = 66;
const Color kGround = Color::Rgb(40, 52, 44);
const Color kPlot = Color::Rgb(58, 72, 60);
const Color kPlotEdge = Color::Rgb(84, 104, 86);
const Color kAdvert = Color::Rgb(120, 84, 196);
const Color kTrack = Color::Rgb(16, 18, 24);

Text* Label(Widget& parent, const std::string& name, float font, float height, Color colour = Theme::Current().colour.text) {
    return UiKit::MakeLabel(parent, name, "", font, height, colour);
}
Text* KeyLabel(Widget& parent, const std::string& name, const std::string& key, float font, float height,
               Color colour = Theme::Current().colour.text) {
    Text* t = UiKit::MakeLabel(parent, name, Loc(key), font, height, colour);
    if (auto* texts = engine::Instance<LocalizedLabels>()) texts->Add(t, key);
    return t;
}
Image* Picture(Widget& parent, const std::string& sprite) {
    Image* i = parent.Add<Image>("picture", sprite);
    i->size = {0, 0};  // only the room the texts leave, however short the plot
    i->grow = 1;
    return i;
}
// A transparent button over the whole plot, its contents in a column.
Button* PlotButton(Widget& plot, const std::string& name) {
    const Theme& th = Theme::Current();
    Button* b = plot.Add<Button>(name);
    b->Fill();
    b->color = {0, 0, 0, 0};
    b->Column(th.space.xs, Insets::Sym(th.space.s, th.space.m));  // a long name keeps room beside a boost strip
    b->layout.align = Align::Stretch;
    return b;
}
}  // namespace

ColonyView* ColonyView::Instance() { return engine::Instance<ColonyView>(); }

Insets ColonyView::Room() {
    const Theme& th = Theme::Current();
    const float side = MainTabsView::kMargin;
    return {side, ResourceBarView::Bottom() + th.space.xs, side, MainTabsView::BarHeight() + 2 * side};
}

void ColonyView::Awake() {
    const Theme& th = Theme::Current();
    nlohmann::json buildings = ReadContent("buildings.json");
    siteSprite = ContentValue<std::string>(buildings, "site", siteSprite);
    plotSprite = ContentValue<std::string>(buildings, "plot", plotSprite);
    root = GetScene()->Root().Add<Widget>("colony");
    root->Fill(Room());
    root->Row(th.space.s);
    root->layout.align = Align::Stretch;
    ground = root->Add<Panel>("ground");
    ground->grow = 1;
    ground->noOverlap = true;  // the layout check: clear of the bars above and below
    ground->color = kGround;
    ground->radius = th.radius.large;
    ground->Grid(static_cast<int>(kColumns), th.space.m, Insets::All(th.space.m));
    ground->layout.align = Align::Stretch;
    for (int i = 0; i < 6; ++i) BuildPlot(i);
}

void ColonyView::BuildPlot(int i) {
    const Theme& th = Theme::Current();
    auto* bm = BuildingsManager::Instance();
    Panel* plot = ground->Add<Panel>("plot" + std::to_string(i));
    plot->color = kPlot;
    plot->border = kPlotEdge;
    plot->radius = th.radius.large;
    const std::string nameKey = BuildingsManager::nameKeys[i];
    auto open = [i] {
        if (auto* control = BuildMenuControl::Instance()) control->OpenBuildMenu(i);
    };

    // The finished building: a tap opens its menu.
    Button* building = PlotButton(*plot, "building");
    buildingPictures[i] = Picture(*building, "");
    KeyLabel(*building, "name", nameKey, th.font.body, th.font.body * 1.55f)->bold = true;
    buildingLvlTexts[i] = Label(*building, "lvl", th.font.body, th.font.body * 1.35f, th.colour.gold);
    building->onClick.AddListener(open);
    buildingObjs[i] = building;

    // The empty plot of a level-0 building; the warehouse never rises, only its plot shows.
    bool warehouse = i == BuildingsManager::WAREHOUSE;
    Button* plotBt = PlotButton(*plot, "plotBt");
    Image* plotPic = Picture(*plotBt, warehouse && bm ? bm->buildings[i].SpriteForLvl() : plotSprite);
    if (warehouse) plotPic->opacity = 0.4f;
    KeyLabel(*plotBt, "name", nameKey, th.font.body, th.font.body * 1.55f)->bold = true;
    // "Build", or what opens it (set every frame, it follows the colony level).
    // At a larger UI scale a long requirement takes two lines.
    plotHints[i] = Label(*plotBt, "hint", th.font.caption, th.font.caption * (th.scale > 1 ? 2.6f : 1.6f),
                         th.colour.textDim);
    plotBt->onClick.AddListener(open);
    plotBts[i] = plotBt;

    // The construction site with its progress panel.
    Widget* site = plot->Add<Widget>("site");
    site->Fill();
    site->Column(th.space.xs, Insets::All(th.space.s));
    site->layout.align = Align::Stretch;
    site->visible = false;
    Picture(*site, siteSprite)->size = {0, 0};  // what the progress panel leaves, however little
    buildObjs[i] = site;
    BuildProcessCanvas& canvas = buildProcessCanvases[i];
    // As tall as what it holds (title, bar, then the advert beside the time and cancel),
    // so cancel stays inside the plot; the picture above takes the room left.
    canvas.panel = site->Add<Panel>("progress");
    canvas.panel->color = th.colour.panelDark;
    canvas.panel->radius = th.radius.normal;
    canvas.panel->Column(th.space.xs, Insets::All(th.space.s));
    canvas.panel->layout.align = Align::Stretch;
    canvas.panel->layout.fitContent = true;
    canvas.title = Label(*canvas.panel, "title", th.font.body, kTitleHeight);
    canvas.title->bold = true;
    // A bar, not a slider: nothing here to drag.
    canvas.bar = views::Bar(*canvas.panel, "bar", th.height.bar, th.colour.good);
    static_cast<Image*>(canvas.bar->Parent())->color = kTrack;  // darker than the panel it lies on
    Widget* bottom = UiKit::MakeRow(*canvas.panel, "bottom", th.space.s);
    bottom->size.y = kTimeHeight + th.space.xs + th.height.small;
    bottom->layout.align = Align::Stretch;
    canvas.adRoot = bottom->Add<Widget>("ad");
    canvas.adRoot->size.x = kAdWidth;
    Widget* right = UiKit::MakeColumn(*bottom, "right", th.space.xs);
    right->grow = 1;
    canvas.timeText = Label(*right, "time", th.font.body, kTimeHeight, th.colour.gold);
    canvas.cancelBt = UiKit::MakeActionButton(*right, "cancel", Loc("cancel"), th.colour.bad);
    canvas.cancelBt->size.y = th.height.small;
    if (auto* texts = engine::Instance<LocalizedLabels>()) texts->Add(canvas.cancelBt->label, "cancel");
    canvas.cancelBt->onClick.AddListener([i] {
        if (auto* logic = BuildingsLogic::Instance()) logic->OnBuildCancelClick(i);
    });

    // The mark of an upgrade that can start now, in the plot's corner.
    Image* mark = plot->Add<Image>("upgrade", pictures::kUpgrade);
    mark->Anchor(1, 0).Size(kMarkSide, kMarkSide).At(-th.space.s, th.space.s);
    mark->visible = false;
    upgradeImages[i] = mark;
}

// The advert button of a running upgrade: one dot per advert, green once watched.
void ColonyView::ShowAdButton(int i) {
    const Theme& th = Theme::Current();
    BuildProcessCanvas& canvas = buildProcessCanvases[i];
    auto* logic = BuildingsLogic::Instance();
    CreateAdBtController* ad = logic ? logic->AdFor(i) : nullptr;
    size_t dots = ad ? ad->dots.size() : 0;
    if (!ad) {
        if (canvas.adBt) canvas.adRoot->ClearChildren();
        canvas.adBt = nullptr;
        return;
    }
    Widget* shown = canvas.adBt ? canvas.adBt->Find("dots") : nullptr;
    if (!shown || shown->Children().size() != dots) {
        canvas.adRoot->ClearChildren();
        Button* bt = UiKit::MakeActionButton(*canvas.adRoot, "adBt", "", kAdvert);
        bt->Fill();
        bt->RemoveChild(bt->label);
        bt->label = nullptr;
        bt->Column(th.space.xs, Insets::All(th.space.xs));
        bt->layout.align = Align::Center;
        bt->layout.justify = Justify::Center;
        bt->picture = bt->Add<Image>("icon", "emoji:📺");
        bt->picture->size = {kAdWidth / 2, kAdWidth / 2};
        Widget* row = UiKit::MakeRow(*bt, "dots", th.space.xs / 2);
        row->size = {kAdWidth - th.space.s, kDotSide};
        row->layout.justify = Justify::Center;
        for (size_t d = 0; d < dots; ++d) row->Add<Image>("dot" + std::to_string(d))->size = {kDotSide, kDotSide};
        std::string id = ad->id;
        bt->onClick.AddListener([id] {
            if (auto* ads = engine::Instance<IRewardedAd>()) ads->ShowAd(id);
        });
        canvas.adBt = bt;
    }
    Widget* row = canvas.adBt->Find("dots");
    for (size_t d = 0; d < dots && d < row->Children().size(); ++d)
        static_cast<Image*>(row->Children()[d].get())->sprite = ad->dots[d] ? ad->greenDot : ad->greyDot;
}

void ColonyView::Update() {
    auto* bm = BuildingsManager::Instance();
    auto* logic = BuildingsLogic::Instance();
    if (!bm) return;
    const Theme& th = Theme::Current();
    // The rows share the height the screen leaves, so a tall screen has taller plots.
    // (the room's margins: a strip below the colony may take some of its bottom; the ground's
    // padding: a row over its bottom may keep some for itself)
    const Insets& pad = ground->layout.padding;
    float height = E().CanvasSize().y - root->margin.top - root->margin.bottom - pad.top - pad.bottom -
                   (kRows - 1) * th.space.m;
    ground->layout.cellHeight = std::max(0.f, height / kRows);
    for (int i = 0; i < static_cast<int>(bm->buildings.size()) && i < 6; ++i) {
        const Building& b = bm->buildings[i];
        bool building = b.inBuild;
        upgradeImages[i]->visible = logic && logic->upgradeMarks[static_cast<size_t>(i)];
        {
            auto* gm = GameManager::Instance();
            std::string lock = BuildMenu::LockText(b, gm ? gm->colonyLvl : 0);
            views::SetText(plotHints[i], lock.empty() ? Loc("build") : "🔒 " + lock);
            plotHints[i]->color = lock.empty() ? th.colour.textDim : th.colour.gold;
        }
        if (i == BuildingsManager::WAREHOUSE) {
            buildingObjs[i]->visible = false;
            continue;
        }
        plotBts[i]->visible = b.lvl == 0 && !building;
        buildingObjs[i]->visible = b.lvl > 0 && !building;
        buildObjs[i]->visible = building;
        // The site's animation: up when an upgrade starts, down when it ends, a blast when cancelled.
        if (building != wasBuilding_[i] && i != BuildingsManager::WALL) {
            buildObjs[i]->animator.SetTrigger(building ? "Start" : "End");
            if (!building && b.lvl == lastLvl_[i]) buildObjs[i]->animator.SetTrigger("Explode");
        }
        wasBuilding_[i] = building;
        lastLvl_[i] = b.lvl;
        if (building) {
            BuildProcessCanvas& canvas = buildProcessCanvases[i];
            canvas.title->text = b.name;
            canvas.bar->fillAmount = logic ? logic->BuildProgress(i) : 0;
            float left = i < static_cast<int>(bm->buildTimes.size()) ? bm->buildTimes[i] : 0;
            canvas.timeText->text = MiscFunc::TimeToString(static_cast<int>(std::max(0.f, left)));
        } else if (b.lvl > 0) {
            buildingPictures[i]->sprite = b.SpriteForLvl();
            buildingLvlTexts[i]->text = Loc("lvl") + ". " + std::to_string(b.lvl);
        }
        ShowAdButton(i);
    }
}
