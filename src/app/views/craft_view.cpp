/*
 * Draws the workshop: a full screen with item tabs, the craft queue and the item list, a dialog
 * for one item, and a small progress button over the tab bar. Awake makes the button and Start the
 * screen, and Update does nothing until both exist. CraftLogic holds the state: taps on tabs,
 * cancel and craft are passed to it, and Update reads the result back on a later frame instead of
 * the handlers repainting. The queue and the small button are refreshed even while the screen is
 * hidden; the tabs, list and dialog just while it shows. The list is rebuilt when listKey_
 * changes, and listCards_ and listCosts_ point into the widgets of the last rebuild.
 */
#include "app/views/craft_view.h"
#include "app/views/view_texts.h"

#include <algorithm>

#include "ads/construct_ad.h"
#include "app/views/item_card.h"
#include "core/misc_func.h"
#include "economy/resourses_manager.h"
#include "items/craft_logic.h"
#include "items/main_inventory_manager.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {

// Layout values of this screen, in canvas units.
constexpr float kCardIcon = 150;
constexpr float kQueueIcon = 120;
constexpr float kCostIcon = 44;
constexpr float kDialogWidth = 900;
constexpr float kCostEntry = 200;  // a cost in the dialog: room for "need (held)"
constexpr float kWidgetIcon = 56;
constexpr float kWidgetTime = 36;  // the time left under the icon
constexpr float kWidgetBar = 12;   // a thin bar: the widget stays inside the workshop button

// Localization keys, indexed by CraftLogic's firstState. The order must match the rows of
// kSecondTabs, since the same index picks the second-level kinds.
const char* const kFirstTabs[4] = {"craft_tab_melee", "craft_tab_range", "craft_tab_armor", "craft_tab_tools"};
// The second-level kinds of each first-level tab, after "all".
const std::vector<std::vector<const char*>> kSecondTabs = {
    {"kind_spears", "kind_swords", "kind_daggers", "kind_axes", "kind_maces"},
    {"kind_bows", "kind_crossbows", "kind_pistols", "kind_rifles"},
    {"light_armor", "medium_armor", "heavy_armor"},
    {"kind_saws", "kind_picaxes", "kind_hammers"}};

void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}

// Without a manager the stock counts as 0, so any positive cost reads as short. The index is not
// range-checked here; the callers use resource numbers that AddCosts has limited to 0 to 5.
int Stock(int res) {
    auto* r = ResoursesManager::Instance();
    return r ? r->resoursesCount[static_cast<size_t>(res)] : 0;
}

// A row of the item's costs: resource picture and amount, marked when the colony holds less.
void AddCosts(Widget& row, const Item& item, std::vector<std::pair<Text*, int>>* texts) {
    const Theme& th = Theme::Current();
    // The cost vector may hold fewer than six entries, so both limits are needed.
    for (int r = 0; r < 6 && r < static_cast<int>(item.cost.size()); ++r) {
        // Free resources get no entry, and the names keep the resource number, not the position:
        // costs of 0, 5, 0, 3 give "cost1" and "cost3".
        if (item.cost[static_cast<size_t>(r)] <= 0) continue;
        Widget* pair = UiKit::MakeRow(row, "cost" + std::to_string(r), th.space.xs);
        pair->size.y = kCostIcon;
        Image* icon = pair->Add<Image>("icon", ItemCard::ResourceSprite(r));
        icon->size = {kCostIcon, kCostIcon};
        Text* t = UiKit::MakeLabel(*pair, "count", std::to_string(item.cost[static_cast<size_t>(r)]), th.font.caption,
                                   kCostIcon);
        t->align = Text::Align::Left;
        t->size.x = views::Scaled(100);  // room for four digits at the caption's size
        // The width is summed by hand from picture, gap and text. OpenDialog replaces it
        // afterwards with a wider one.
        pair->size.x = kCostIcon + th.space.xs + t->size.x;
        bool short_ = Stock(r) < item.cost[static_cast<size_t>(r)];
        t->color = short_ ? th.colour.bad : th.colour.text;
        // The resource number goes along with the text so the caller can recolour it later, when
        // the stock has moved, without building the row again.
        if (texts) texts->push_back({t, r});
    }
}

// A progress bar that a column stretches: the track, and its fill answered.
Image* Bar(Widget& parent, const std::string& name) {
    const Theme& th = Theme::Current();
    Image* fill = UiKit::MakeBar(parent, name, 0, 0, 100, th.height.bar, th.colour.good);
    static_cast<Widget*>(fill)->Fill();  // Image names its fill mode Fill
    fill->Parent()->size.y = th.height.bar;
    return fill;
}

}  // namespace

// The widget is made when the colony adds this view, in the colony view, so the colony's
// dialogs and the loading cover draw above it; the screen is made last, above the whole colony.
void CraftView::Awake() { BuildWidget(); }

void CraftView::Start() { BuildScreen(); }

void CraftView::BuildScreen() {
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();
    views::ScreenFrame frame = views::MakeScreenFrame(root, "craft", "emoji:🛠️", th.space.m);
    screen = frame.screen;
    title_ = frame.title;
    Widget* body = frame.body;
    Widget* header = frame.header;
    Button* close = UiKit::MakeActionButton(*header, "close", "✖", th.colour.panelLight, th.height.normal);
    close->onClick.AddListener([this] {
        Click();
        Close();
    });

    Widget* tabs = UiKit::MakeRow(*body, "tabs", th.space.xs);
    tabs->size.y = th.height.normal;
    tabs->layout.align = Align::Stretch;
    for (int i = 0; i < 4; ++i) {
        // The caption stays empty here. RefreshTabs writes it on each Update while the screen
        // shows, so a change of language needs no rebuild of the tabs.
        Button* b = UiKit::MakeActionButton(*tabs, "tab" + std::to_string(i), "", th.colour.panelLight);
        b->grow = 1;
        b->label->fontSize = th.font.caption;
        // The index is captured by value and is the state itself. The highlight is not touched
        // here: RefreshTabs colours the tab whose index equals firstState.
        b->onClick.AddListener([i] {
            Click();
            if (auto* craft = CraftLogic::Instance()) craft->OnFirstStateChanged(i);
        });
        firstTabs_.push_back(b);
    }
    Widget* sub = UiKit::MakeRow(*body, "subTabs", th.space.xs);
    sub->size.y = th.height.small;
    sub->layout.align = Align::Stretch;
    if (th.scale > 1) {
        // Larger texts: the six kinds in two rows of three, so the longest names still fit.
        sub->Grid(3, th.space.xs);
        sub->layout.cellHeight = th.height.small;
        // Two rows and the gap between them, to match the grid of three columns for six buttons.
        sub->size.y = th.height.small * 2 + th.space.xs;
    }
    // Six buttons are made once: "all" and up to five kinds, the length of the longest row in
    // kSecondTabs. RefreshTabs hides those a shorter row does not use.
    for (int i = 0; i < 6; ++i) {
        Button* b = UiKit::MakeActionButton(*sub, "sub" + std::to_string(i), "", th.colour.panelDark);
        b->grow = 1;
        b->size.y = th.height.small;
        b->label->fontSize = th.font.caption;
        b->label->Fill(Insets::Sym(4, 0));
        b->label->bold = false;  // six to a row: the longest kind names need the room
        b->onClick.AddListener([i] {
            Click();
            if (auto* craft = CraftLogic::Instance()) craft->OnSecondStateChanged(i);
        });
        secondTabs_.push_back(b);
    }

    // The queue: three icons, the head's progress and time, cancel and the advert.
    Panel* queue = body->Add<Panel>("queue");
    // Three margins: two are the row's inset above and below, the third is the spare one counted
    // in the heights of the icons and info columns. Change those heights together with this one,
    // or the columns no longer fit the panel.
    queue->size.y = kQueueIcon + th.height.small + th.space.m * 3;
    queue->color = th.colour.panel;
    queue->radius = th.radius.large;
    Widget* qrow = UiKit::MakeRow(*queue, "row", th.space.s);
    qrow->Fill(Insets::All(th.space.m));
    qrow->layout.align = Align::Start;
    Widget* icons = UiKit::MakeColumn(*qrow, "icons", th.space.xs);
    icons->size = {kQueueIcon, kQueueIcon + th.height.small + th.space.m};
    icons->layout.align = Align::Center;
    // The head of the queue must be pushed first, because RefreshQueue takes queueIcons_[0] as the
    // item being crafted.
    queueIcons_.push_back(ItemCard::MakeIcon(*icons, "slot0", kQueueIcon));
    Widget* waiting = UiKit::MakeRow(*icons, "waiting", th.space.xs);
    waiting->size = {kQueueIcon, th.height.small};
    // Half of the head's width less the gap, so two waiting icons together are exactly as wide as
    // the head icon above them.
    for (int i = 1; i < CraftLogic::kQueueLength; ++i)
        queueIcons_.push_back(ItemCard::MakeIcon(*waiting, "slot" + std::to_string(i), (kQueueIcon - th.space.xs) / 2));
    Widget* info = UiKit::MakeColumn(*qrow, "info", th.space.xs);
    info->grow = 1;
    info->size.y = kQueueIcon + th.height.small + th.space.m;
    queueBody_ = info;
    headName_ = UiKit::MakeLabel(*info, "name", "", th.font.body, 48);
    headName_->align = Text::Align::Left;
    headName_->bold = true;
    progress_ = Bar(*info, "progress");
    timeLeft_ = UiKit::MakeLabel(*info, "timeLeft", "", th.font.caption, 44, th.colour.gold);
    timeLeft_->align = Text::Align::Left;
    Widget* buttons = UiKit::MakeRow(*info, "buttons", th.space.s);
    buttons->size.y = th.height.small;
    buttons->layout.align = Align::Stretch;
    cancelBt_ = UiKit::MakeActionButton(*buttons, "cancel", "", th.colour.bad);
    cancelBt_->grow = 1;
    cancelBt_->label->fontSize = th.font.caption;
    cancelBt_->onClick.AddListener([] {
        Click();
        if (auto* craft = CraftLogic::Instance()) craft->OnCancelClick();
    });
    adBt_ = UiKit::MakeActionButton(*buttons, "adBt", "", Color::Rgb(120, 84, 196));
    adBt_->grow = 1;
    adBt_->label->fontSize = th.font.caption;
    // The right inset of 110 keeps the caption clear of the dots, a text 100 wide anchored to the
    // button's right edge.
    adBt_->label->Fill(Insets{th.space.s, 0, 110, 0});
    adDots_ = adBt_->Add<Text>("dots");
    adDots_->Anchor(1, 0.5f);
    adDots_->size = {100, th.height.small};
    adDots_->fontSize = th.font.caption;
    adDots_->color = th.colour.gold;
    adBt_->onClick.AddListener([] {
        auto* craft = CraftLogic::Instance();
        // The advert's id is asked for at the tap, not captured when the button is made, because
        // the button outlives many crafts. The shown flag is checked again here for the same
        // reason.
        if (auto* ad = ConstructAd::Instance(); ad && craft && craft->adButton.shown) ad->ShowAd(craft->AdId());
    });
    // A child of the panel and not of queueBody_, so it can show while the body is hidden. Its
    // left inset is the row's margin, the icon column and one more margin, which puts the text to
    // the right of the icons.
    queueEmpty_ = UiKit::MakeLabel(*queue, "empty", "", th.font.body, 100, th.colour.textDim);
    queueEmpty_->Fill(Insets{kQueueIcon + th.space.m * 2, th.space.m, th.space.m, th.space.m});

    message_ = UiKit::MakeLabel(*body, "message", "", th.font.caption, 44, th.colour.bad);

    Widget* content = nullptr;
    ScrollView* list = UiKit::MakeScrollList(*body, "list", &content, th.space.s);
    list->grow = 1;
    list->size.y = 200;
    listContent_ = content;
    // Added to the scroll view and not to its content: RebuildList clears the content's children,
    // and this label has to survive that because Update writes to it on each frame the screen
    // shows.
    emptyList_ = UiKit::MakeLabel(*list, "empty", "", th.font.body, 200, th.colour.textDim);
    emptyList_->Pin(kHorizontal | kTop, {th.space.m, th.space.l, th.space.m, 0});
    emptyList_->ignoreLayout = true;
}

void CraftView::BuildWidget() {
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();
    // Over the workshop button of the tab bar while something is crafted.
    Widget* workshop = root.Find("tabs/workshopBt");
    // The tab bar should be built before this view's Awake. Otherwise the button becomes a child
    // of the root, and the Fill below stretches it over that instead of over the workshop button.
    craftWidget = (workshop ? workshop : &root)->Add<Button>("craftWidget");
    // Over the whole button, out of its row: the button's own picture keeps its place under it.
    craftWidget->ignoreLayout = true;
    craftWidget->Fill();
    craftWidget->color = th.colour.panelLight;
    craftWidget->radius = th.radius.normal;
    craftWidget->Column(th.space.xs, Insets::All(th.space.xs));
    craftWidget->layout.align = Align::Center;
    craftWidget->layout.justify = Justify::Center;
    craftWidget->visible = false;
    widgetIcon_ = ItemCard::MakeIcon(*craftWidget, "icon", kWidgetIcon);
    widgetTime_ = UiKit::MakeLabel(*craftWidget, "time", "", th.font.caption, kWidgetTime, th.colour.gold);
    widgetTime_->size.x = kSideColumn - th.space.xs * 2;
    widgetBar_ = views::Bar(*craftWidget, "progress", kWidgetBar, th.colour.good);
    widgetBar_->Parent()->size.x = kSideColumn - th.space.s * 2;
    craftWidget->onClick.AddListener([this] {
        if (auto* craft = CraftLogic::Instance()) craft->OnAlertClick();
        Open();
    });
}

void CraftView::Open() {
    if (!screen) return;
    screen->visible = true;
    screen->BringToFront();
    // One guard per opening: calling Open again while the screen shows refreshes it but does not
    // stack a second guard.
    if (!backGuard) {
        backGuard = E().Modals().PushGuard("craftScreen", [this] {
            // Cleared before Close is called, so Close finds no guard and does not try to close
            // this one a second time.
            backGuard = nullptr;
            Close();
        });
    }
    if (auto* craft = CraftLogic::Instance()) craft->BuildGui();
    // An empty key never equals a built one, which holds at least two slashes, so the next Update
    // rebuilds the list and scrolls it to the top.
    listKey_.clear();
}

// Undone in the reverse order of opening: dialog, guard, screen. Each part is tested first, so
// closing a screen that is already closed does nothing.
void CraftView::Close() {
    if (dialog) E().Modals().Close(dialog);
    if (backGuard) E().Modals().Close(backGuard);
    if (screen) screen->visible = false;
}

void CraftView::OpenDialog(const ItemPtr& item) {
    if (!item) return;
    const Theme& th = Theme::Current();
    // The old dialog goes before the new item is stored, because the closing callback below resets
    // dialogItem_ and dialogCosts_. The other way round it could wipe the new dialog's data.
    if (dialog) E().Modals().Close(dialog);
    dialogItem_ = item;
    dialogCosts_.clear();
    // As tall as what it holds, so the buttons stay inside the frame at every size.
    dialog = UiKit::OpenModal(E().Modals(), "craftDialog", kDialogWidth, 0, [this] {
        // The cost texts belong to the dialog's widgets, so the pointers to them are dropped
        // together with it. RefreshDialog takes a null dialog as the sign to do nothing.
        dialog = nullptr;
        dialogItem_.reset();
        dialogCosts_.clear();
    });
    Panel* w = UiKit::DialogWindow(dialog);
    w->layout.fitContent = true;
    Text* name = UiKit::MakeLabel(*w, "name", ItemCard::Name(*item), th.font.title, 80);
    name->bold = true;
    Widget* iconRow = UiKit::MakeRow(*w, "iconRow");
    iconRow->size.y = 200;
    iconRow->layout.justify = Justify::Center;
    ItemCard::SetIcon(ItemCard::MakeIcon(*iconRow, "icon", 200), item);
    UiKit::MakeLabel(*w, "figures", ItemCard::Figures(*item), th.font.body, 100, th.colour.textDim);
    UiKit::MakeLabel(*w, "time", "⏳ " + MiscFunc::TimeToString(static_cast<int>(CraftLogic::Duration(*item))),
                     th.font.body, 56);
    UiKit::MakeLabel(*w, "costTitle", Loc("price"), th.font.caption, 44, th.colour.textDim);
    Widget* costs = UiKit::MakeRow(*w, "costs", th.space.m);
    costs->size.y = kCostIcon;
    costs->layout.justify = Justify::Center;
    AddCosts(*costs, *item, &dialogCosts_);
    // AddCosts made the entries wide enough for the need alone. RefreshDialog may add the held
    // amount, so they are widened here.
    for (const auto& child : costs->Children()) child->size.x = kCostEntry;
    dialogRefusal_ = UiKit::MakeLabel(*w, "refusal", "", th.font.caption, 50, th.colour.bad);
    Widget* buttons = UiKit::MakeRow(*w, "buttons", th.space.m);
    buttons->size.y = th.height.normal;
    buttons->layout.align = Align::Stretch;
    Button* close = UiKit::MakeActionButton(*buttons, "close", Loc("close"), th.colour.panelLight);
    close->grow = 1;
    close->onClick.AddListener([this] {
        Click();
        if (dialog) E().Modals().Close(dialog);
    });
    dialogCraftBt_ = UiKit::MakeActionButton(*buttons, "craftBt", Loc("craft"), th.colour.good);
    dialogCraftBt_->grow = 1;
    dialogCraftBt_->onClick.AddListener([this] {
        auto* craft = CraftLogic::Instance();
        if (!craft || !dialogItem_) return;
        Click();
        // Refused (the cost or the room went while the dialog was open): the dialog stays with the reason.
        if (craft->OnCraftClick(dialogItem_) && dialog) E().Modals().Close(dialog);
    });
    // Sets the costs, the reason line and the craft button at once, so the dialog does not wait
    // for the next Update to show the right state.
    RefreshDialog();
}

void CraftView::RefreshDialog() {
    auto* craft = CraftLogic::Instance();
    if (!dialog || !dialogItem_ || !craft) return;
    const Theme& th = Theme::Current();
    for (auto& [text, r] : dialogCosts_) {
        int need = dialogItem_->cost[static_cast<size_t>(r)];
        // With a need of 120 and 45 in stock the text is a red "120 (45)"; from 120 in stock
        // upwards it is a plain "120".
        bool short_ = Stock(r) < need;
        text->color = short_ ? th.colour.bad : th.colour.text;
        text->text = short_ ? std::to_string(need) + " (" + std::to_string(Stock(r)) + ")" : std::to_string(need);
    }
    // An empty answer means the item can be queued; otherwise it is a localization key for the
    // reason. Asked again on each refresh, so the button follows the stock and the queue while the
    // dialog is open.
    std::string refusal = craft->QueueRefusal(*dialogItem_);
    dialogCraftBt_->interactable = refusal.empty();
    dialogRefusal_->text = refusal.empty() ? std::string() : Loc(refusal);
}

void CraftView::RebuildList(CraftLogic& craft) {
    const Theme& th = Theme::Current();
    // The three are cleared together: listCosts_ and listCards_ hold plain pointers to widgets
    // under listContent_, and Update walks both lists right after a rebuild.
    listContent_->ClearChildren();
    listCosts_.clear();
    listCards_.clear();
    for (auto& pair : craft.itemsList) {
        // Taken by copy, since the tap handler and the two lists keep it after this loop has
        // ended. Entries without an item are skipped, which lets Update dereference the stored
        // items without a test.
        const ItemPtr item = pair.item;
        if (!item) continue;
        Button* card = listContent_->Add<Button>("item" + std::to_string(item->itemCode));
        // The name, the figures and the costs grow with the UI scale; the picture does not.
        const float nameH = views::Scaled(48), figuresH = views::Scaled(40), metaH = std::max(kCostIcon, views::Scaled(kCostIcon));
        const float infoH = nameH + figuresH + metaH + 2 * 4;
        card->size.y = std::max(kCardIcon, infoH) + th.space.s * 2;
        card->color = th.colour.panel;
        card->radius = th.radius.normal;
        card->Row(th.space.m, Insets::All(th.space.s));
        card->layout.align = Align::Center;
        ItemCard::SetIcon(ItemCard::MakeIcon(*card, "icon", kCardIcon), item);
        Widget* col = UiKit::MakeColumn(*card, "info", 4);
        col->grow = 1;
        col->size.y = std::max(kCardIcon, infoH);
        Text* name = UiKit::MakeLabel(*col, "name", ItemCard::Name(*item), th.font.body, nameH);
        name->align = Text::Align::Left;
        name->bold = true;
        Text* fig = UiKit::MakeLabel(*col, "figures", ItemCard::Figures(*item), th.font.caption, figuresH, th.colour.textDim);
        fig->align = Text::Align::Left;
        Widget* meta = UiKit::MakeRow(*col, "meta", th.space.s);
        meta->size.y = metaH;
        Text* time = UiKit::MakeLabel(*meta, "time",
                                      "⏳ " + MiscFunc::TimeToString(static_cast<int>(CraftLogic::Duration(*item))),
                                      th.font.caption, metaH, th.colour.gold);
        time->size.x = views::Scaled(220);
        time->align = Text::Align::Left;
        std::vector<std::pair<Text*, int>> costs;
        AddCosts(*meta, *item, &costs);
        // The item is stored beside the text because this list mixes the costs of many items,
        // while the dialog's list belongs to one.
        for (auto& [text, r] : costs) listCosts_.push_back({text, r, item});
        listCards_.push_back({card, item});
        card->onClick.AddListener([this, item] {
            Click();
            OpenDialog(item);
        });
    }
    // A rebuilt list starts at its top, so a scroll position from a longer tab does not carry over
    // to a shorter one.
    auto* scroll = dynamic_cast<ScrollView*>(listContent_->Parent());
    if (scroll) scroll->ScrollTo({0, 0});
}

void CraftView::RefreshTabs(CraftLogic& craft) {
    const Theme& th = Theme::Current();
    for (int i = 0; i < 4; ++i) {
        firstTabs_[i]->color = i == craft.firstState ? th.colour.accent : th.colour.panelLight;
        firstTabs_[i]->label->text = Loc(kFirstTabs[i]);
    }
    // The state is used as an index without a check, so firstState has to stay within 0 to 3.
    const auto& kinds = kSecondTabs[static_cast<size_t>(craft.firstState)];
    for (int i = 0; i < 6; ++i) {
        Button* b = secondTabs_[static_cast<size_t>(i)];
        // Button 0 is "all", so the kinds are shifted by one. The armor tab has three kinds:
        // buttons 0 to 3 show, 4 and 5 hide, and button 2 reads kinds[1], "medium_armor".
        b->visible = i <= static_cast<int>(kinds.size());
        b->color = i == craft.secondState ? th.colour.accent : th.colour.panelDark;
        b->label->text = i == 0 ? Loc("all") : i <= static_cast<int>(kinds.size()) ? Loc(kinds[static_cast<size_t>(i - 1)]) : "";
    }
}

void CraftView::RefreshQueue(CraftLogic& craft) {
    const Theme& th = Theme::Current();
    bool any = !craft.itemCode.empty();
    queueBody_->visible = any;
    queueEmpty_->visible = !any;
    queueEmpty_->text = Loc("craft_queue_empty");
    for (int i = 0; i < CraftLogic::kQueueLength; ++i) {
        ItemPtr item;
        // The head comes from craftingItem when there is one; the other slots are known by code
        // and looked up. Slots past the end of the queue keep a null item: with two codes queued,
        // slot 2 has none.
        if (i < static_cast<int>(craft.itemCode.size()))
            item = i == 0 && craft.craftingItem ? craft.craftingItem
                                                 : MainInventoryManager::GetItemById(craft.itemCode[static_cast<size_t>(i)]);
        ItemCard::SetIcon(queueIcons_[static_cast<size_t>(i)], item, i == 0 ? "emoji:🛠️" : "");
    }
    if (any) {
        headName_->text = craft.craftingItem ? ItemCard::Name(*craft.craftingItem) : "";
        progress_->fillAmount = craft.Progress();
        timeLeft_->text = craft.waitingForRoom ? Loc("warehouse_full") : "⏳ " + MiscFunc::TimeToString(craft.TimeLeft());
        timeLeft_->color = craft.waitingForRoom ? th.colour.bad : th.colour.gold;
    }
    // Cancel follows inCraft alone, while the small button below also shows when waitingForRoom is
    // set. A craft that just waits for room therefore stays visible there but cannot be cancelled
    // here.
    cancelBt_->interactable = craft.inCraft;
    cancelBt_->label->text = Loc("cancel");
    adBt_->visible = craft.adButton.shown;
    adBt_->label->text = Loc("craft_ad");
    std::string dots;
    // Filled dots come first: 3 dots with 1 point give "●○○".
    for (int i = 0; i < craft.adButton.dots; ++i) dots += i < craft.adButton.points ? "●" : "○";
    adDots_->text = dots;

    bool widget = craft.inCraft || craft.waitingForRoom;
    craftWidget->visible = widget;
    if (widget) {
        ItemCard::SetIcon(widgetIcon_, craft.craftingItem);
        widgetBar_->fillAmount = craft.Progress();
        widgetTime_->text = craft.waitingForRoom ? Loc("warehouse_full") : MiscFunc::TimeToString(craft.TimeLeft());
    }
}

void CraftView::Update() {
    auto* craft = CraftLogic::Instance();
    if (!craft || !screen || !craftWidget) return;
    // Comes before the visibility test because it also drives the small button over the tab bar,
    // which has to move while the screen is closed.
    RefreshQueue(*craft);
    if (!screen->visible) return;
    title_->text = Loc("workshop");
    RefreshTabs(*craft);
    // The list is built again only when what it shows changed (tab, items, language).
    std::string key = std::to_string(craft->firstState) + "/" + std::to_string(craft->secondState) + "/" +
                      (LocalizationManager::instance ? LocalizationManager::instance->fileName : "");
    // First state 1, second state 0, language file "en" and items 12 and 15 give "1/0/en,12,15"; a
    // missing item counts as 0. Only codes go in, so an item that changes under the same code does
    // not cause a rebuild.
    for (const auto& p : craft->itemsList) key += "," + std::to_string(p.item ? p.item->itemCode : 0);
    if (key != listKey_) {
        listKey_ = key;
        RebuildList(*craft);
    }
    const Theme& th = Theme::Current();
    // Runs after the rebuild, so the cards are the current ones. What can be paid for is not part
    // of the key: a change in stock recolours cards but keeps the list and its scroll position.
    for (const auto& [card, item] : listCards_)
        card->color = craft->CheckResToCraft(*item) ? th.colour.panel : th.colour.panelDark;
    // The stock moves while the list is open: a cost the colony cannot pay reads red.
    for (const ListCost& c : listCosts_)
        c.text->color = Stock(c.res) < c.item->cost[static_cast<size_t>(c.res)] ? th.colour.bad : th.colour.text;
    emptyList_->visible = craft->itemsList.empty();
    emptyList_->text = Loc("craft_list_empty");
    // The last message is a localization key, translated on each frame, so it follows the language
    // too.
    message_->text = craft->lastMessage.empty() ? std::string() : Loc(craft->lastMessage);
    message_->visible = !message_->text.empty();
    RefreshDialog();
}

nlohmann::ordered_json CraftView::Dump() const {
    // The null tests let the state be read before Awake and Start have made the widgets;
    // everything then reads as false.
    return {{"open", screen && screen->visible}, {"dialog", dialog != nullptr},
            {"widget", craftWidget && craftWidget->visible}};
}
