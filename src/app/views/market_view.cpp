/*
 * Builds the trader's button and the hidden market screen once in Start, then keeps both in step
 * with MarketController by reading it in every Update. Taps are passed to the controller as
 * commands, and later frames show what came of them. Times, coins, stock and material prices are
 * rewritten on each frame while the screen is visible; the item cards are refilled only when
 * dirty_ is set and their key has changed. The buy dialog follows the controller's buyDialogEntry:
 * an index of 0 or more opens it, a negative one closes it, and closing it in any way reports back
 * to the controller.
 */
#include "app/views/market_view.h"

#include <algorithm>
#include <cmath>

#include "app/views/colony_view.h"
#include "app/views/buy_dialog.h"
#include "app/views/item_card.h"
#include "app/views/view_texts.h"
#include "core/colony_model.h"
#include "core/misc_func.h"
#include "items/inventory_logic.h"
#include "items/market_controller.h"
#include "platform/engine_ui.h"
#include "platform/scene.h"
#include "ui/pictures.h"
#include "ui/sound_factory.h"

using namespace engine;

namespace {

// Layout values of this screen, in canvas units.
constexpr float kButtonWidth = 220;    // the opening button with the time; without, as wide as tall
constexpr float kResIcon = 80;
constexpr float kPriceWidth = 220;     // "🪙 160" at the end of a material's row
constexpr float kHeldWidth = 200;      // "held 1234" before it
constexpr float kItemIcon = 150;
constexpr float kDialogWidth = 860;
constexpr float kTimeWidth = 110;      // minutes, and ":ss"
// Indexed by tab, so the order has to match pages_: 0 buy, 1 sell, 2 items.
constexpr const char* kTabKeys[MarketView::kTabs] = {"market_tab_buy", "market_tab_sell", "market_tab_items"};

void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}

std::string Coins(int n) { return "🪙 " + std::to_string(n); }

// A row of the screen: a full-width card that answers a tap.
Button* Card(Widget& parent, const std::string& name, float height) {
    const Theme& th = Theme::Current();
    Button* card = parent.Add<Button>(name);
    card->size.y = height;
    card->color = th.colour.panel;
    card->radius = th.radius.normal;
    card->Row(th.space.m, Insets::Sym(th.space.m, th.space.xs));
    card->layout.align = Align::Center;
    return card;
}

}  // namespace

void MarketView::Start() {
    BuildButton();
    BuildScreen();
    // The listener only raises a flag, so several changes between two frames cost one refill. It
    // comes after the building, when the cards exist.
    if (auto* m = MarketController::Instance()) changed_ = m->changed.Connect([this] { dirty_ = true; });
}

// The listener holds this, so the connection is let go before the view is gone.
void MarketView::OnDestroy() { changed_ = {}; }

// At the end of the strip at the bottom of the colony's ground (the events button's), so it
// moves with the ground.
void MarketView::BuildButton() {
    const Theme& th = Theme::Current();
    Widget* host = nullptr;
    // Without a colony, its ground or the strip, the button goes under the screen's root instead;
    // it has to exist somewhere, because Update does nothing while marketBt is null.
    if (ColonyView* colony = ColonyView::Instance(); colony && colony->ground) host = colony->ground->Find("eventsAlert");
    if (!host) host = &GetScene()->Root();
    marketBt = UiKit::MakeActionButton(*host, "marketBt", "", th.colour.accent, views::Scaled(kButtonWidth));
    marketBt->size.y = th.height.small;
    marketBt->Row(th.space.xs, Insets::Sym(th.space.s, 0));
    marketBt->layout.align = Align::Center;
    marketBt->layout.justify = Justify::Center;
    // The picture and the time stand in for the button's own label.
    if (marketBt->label) marketBt->label->visible = false;
    views::Picture(*marketBt, "icon", "emoji:🐪", th.height.small - 2 * th.space.s);
    btTimeText = UiKit::MakeLabel(*marketBt, "time", "", th.font.body, th.height.small);
    // The picture (height.small less two space.s) and the two side paddings of space.s add up to
    // height.small; the further space.s is left for the gap between picture and time.
    btTimeText->size.x = views::Scaled(kButtonWidth) - th.height.small - th.space.s;
    btTimeText->bold = true;
    // Always answers: the market while the trader is here, else when he comes, in words.
    marketBt->onClick.AddListener([this] { OnOpenClick(); });
}

void MarketView::BuildScreen() {
    const Theme& th = Theme::Current();
    views::ScreenFrame frame = views::MakeScreenFrame(GetScene()->Root(), "market", "emoji:🐪", th.space.m);
    screen = frame.screen;
    title_ = frame.title;
    Widget* body = frame.body;
    coins_ = UiKit::MakeLabel(*frame.header, "coins", "", th.font.body, th.height.normal, th.colour.gold);
    coins_->size.x = 240;
    coins_->align = Text::Align::Right;
    Button* close = UiKit::MakeActionButton(*frame.header, "close", "✖", th.colour.panelLight, th.height.normal);
    close->onClick.AddListener([this] {
        Click();
        OnCloseClick();
    });

    // How long the trader stays: a caption, then minutes and ":ss".
    Widget* time = UiKit::MakeRow(*body, "time", th.space.xs);
    time->size.y = th.height.small;
    time->layout.justify = Justify::Center;
    timeCaption_ = UiKit::MakeLabel(*time, "caption", "", th.font.body, th.height.small, th.colour.textDim);
    timeCaption_->align = Text::Align::Right;
    timeCaption_->grow = 1;
    minutesText_ = UiKit::MakeLabel(*time, "minutes", "", th.font.title, th.height.small, th.colour.good);
    minutesText_->size.x = kTimeWidth;
    // Minutes end and seconds begin where two equally wide cells meet, so the colon stays in place
    // while the digits change.
    minutesText_->align = Text::Align::Right;
    minutesText_->bold = true;
    secondsText_ = UiKit::MakeLabel(*time, "seconds", "", th.font.title, th.height.small, th.colour.good);
    secondsText_->size.x = kTimeWidth;
    secondsText_->align = Text::Align::Left;
    secondsText_->bold = true;
    Widget* after = time->Add<Widget>("after");  // keeps the time in the middle
    after->size.y = th.height.small;
    after->grow = 1;

    Widget* tabs = UiKit::MakeRow(*body, "tabs", th.space.xs);
    tabs->size.y = th.height.normal;
    tabs->layout.align = Align::Stretch;
    for (int i = 0; i < kTabs; ++i) {
        Button* b = UiKit::MakeActionButton(*tabs, "tab" + std::to_string(i), "", th.colour.panelLight);
        b->grow = 1;
        // i is captured by value, so each button keeps its own index after the loop has ended.
        b->onClick.AddListener([this, i] {
            Click();
            OnTabBtClick(i);
        });
        tabBts_[static_cast<size_t>(i)] = b;
    }
    BuildResPage(*body, false);
    BuildResPage(*body, true);
    BuildItemsPage(*body);
}

// Builds the list for either direction. The sell flag picks the page's slot, the array that keeps
// the widgets and, on a tap, the command, so both lists stay alike in layout.
void MarketView::BuildResPage(Widget& body, bool sell) {
    const Theme& th = Theme::Current();
    Widget* content = nullptr;
    ScrollView* page = UiKit::MakeScrollList(body, sell ? "sellPage" : "buyPage", &content, th.space.s);
    page->grow = 1;
    page->size.y = 200;
    pages_[sell ? 1 : 0] = page;
    auto& entries = sell ? sell_ : buy_;
    for (int i = 0; i < kResources; ++i) {
        Button* card = Card(*content, (sell ? "sell" : "buy") + std::to_string(i), th.height.row);
        views::Picture(*card, "icon", ItemCard::ResourceSprite(i), kResIcon);
        Text* name = UiKit::MakeLabel(*card, "name", "", th.font.body, th.height.small);
        name->align = Text::Align::Left;
        name->bold = true;
        name->grow = 1;
        Text* held = UiKit::MakeLabel(*card, "held", "", th.font.caption, th.height.small, th.colour.textDim);
        held->size.x = kHeldWidth;
        held->align = Text::Align::Right;
        Text* price = UiKit::MakeLabel(*card, "price", "", th.font.title, th.height.small);
        price->size.x = kPriceWidth;
        price->align = Text::Align::Right;
        price->bold = true;
        // The commands take the material as text: "r" and its index, from "r0" to "r4".
        std::string value = "r" + std::to_string(i);
        card->onClick.AddListener([sell, value] {
            auto* m = MarketController::Instance();
            if (!m) return;
            // The command pays the sound and the refusal's message itself.
            if (sell) m->OnSellClick(value);
            else m->OnBuyClick(value);
        });
        // Keeps the widgets Refresh rewrites. The name label is not among them: Refresh looks it
        // up in the card as "name", so that string has to stay the same in both places.
        entries[static_cast<size_t>(i)] = {card, held, price};
    }
}

// Builds the item cards empty; FillItems gives them their content. The price and the "bought" text
// are both made here with the same width, and one of the two is shown at a time, so the card's
// columns do not shift.
void MarketView::BuildItemsPage(Widget& body) {
    const Theme& th = Theme::Current();
    Widget* content = nullptr;
    ScrollView* page = UiKit::MakeScrollList(body, "itemsPage", &content, th.space.s);
    page->grow = 1;
    page->size.y = 200;
    pages_[2] = page;
    for (int i = 0; i < kEntries; ++i) {
        ItemEntry& e = items_[static_cast<size_t>(i)];
        // At a larger UI scale a long name takes two lines and the card grows for it.
        const float nameHeight = th.scale > 1 ? th.font.body * 2.4f : views::Scaled(50);
        // The text column needs the name, a gap and the figures. At a scale of 1 that is 50 + 80 =
        // 130 and the gap, so the picture's 150 decides unless the gap is over 20; with two-line
        // names the text can become the taller part.
        const float infoHeight = std::max(views::Scaled(kItemIcon), nameHeight + th.space.xs + views::Scaled(80));
        // The icon is made at its unscaled size, so that size is a floor here: at a scale below 1
        // the text column alone would leave the card too low for it.
        e.card = Card(*content, "item" + std::to_string(i), std::max(kItemIcon, infoHeight) + 2 * th.space.s);
        e.icon = ItemCard::MakeIcon(*e.card, "icon", kItemIcon);
        Widget* info = UiKit::MakeColumn(*e.card, "info", th.space.xs);
        info->grow = 1;
        info->size.y = infoHeight;
        info->layout.justify = Justify::Center;
        info->layout.align = Align::Stretch;
        e.name = UiKit::MakeLabel(*info, "name", "", th.font.body, nameHeight);
        e.name->align = Text::Align::Left;
        e.name->bold = true;
        e.figures = UiKit::MakeLabel(*info, "figures", "", th.font.caption, views::Scaled(80), th.colour.textDim);
        e.figures->align = Text::Align::Left;
        e.price = UiKit::MakeLabel(*e.card, "price", "", th.font.title, th.height.small);
        e.price->size.x = kPriceWidth;
        e.price->align = Text::Align::Right;
        e.price->bold = true;
        e.bought = UiKit::MakeLabel(*e.card, "bought", "", th.font.body, th.height.small, th.colour.textDim);
        e.bought->size.x = kPriceWidth;
        e.bought->align = Text::Align::Right;
        e.bought->visible = false;
        // The tap opens no dialog itself: Update does that once the controller's buyDialogEntry
        // names an entry. The ad entry has a command of its own, since it is not paid in coins.
        e.card->onClick.AddListener([i] {
            auto* m = MarketController::Instance();
            if (!m) return;
            Click();
            if (i == MarketController::kAdEntry) m->OnAdItemClick("m", i);
            else m->OnBuyItemClick("i" + std::to_string(i), i);
        });
    }
}

void MarketView::OnOpenClick() {
    auto* m = MarketController::Instance();
    if (!m || !screen) return;
    Click();
    if (!m->traderIsHere) {
        // Not a dead button: it says when the trader comes.
        views::TellLocked(Loc("market_comes_in") + " " + MiscFunc::TimeToString(static_cast<int>(m->cdTime)));
        return;
    }
    screen->visible = true;
    screen->BringToFront();
    // One guard at most, however often the button is tapped. Its callback clears backGuard before
    // it calls OnCloseClick, which would otherwise try to close the same guard again.
    if (!backGuard) {
        backGuard = E().Modals().PushGuard("marketScreen", [this] {
            backGuard = nullptr;
            OnCloseClick();
        });
    }
    // An empty key matches no real one, so the item cards are filled afresh at each opening even
    // when the codes and flags are unchanged.
    itemsKey_.clear();
    dirty_ = true;
}

void MarketView::OnCloseClick() {
    // Asked of the controller even when no dialog widget exists yet: an index left set would bring
    // the dialog up at the next opening of the screen.
    if (auto* m = MarketController::Instance(); m && m->buyDialogEntry >= 0) m->CloseBuyDialog();
    if (buyDialog) E().Modals().Close(buyDialog);
    // The guard's callback leads back into this method; backGuard is null by then, so that second
    // pass does not close it again and the recursion ends.
    if (backGuard) E().Modals().Close(backGuard);
    if (screen) screen->visible = false;
}

void MarketView::OnTabBtClick(int ind) {
    // Other indices are ignored: stored in tab, they would match no page and Refresh would hide
    // all three.
    if (ind < 0 || ind >= kTabs) return;
    tab = ind;
    dirty_ = true;
}

void MarketView::Update() {
    auto* m = MarketController::Instance();
    // Nothing is drawn until the texts are ready, so no label is filled from a missing
    // translation.
    if (!m || !screen || !marketBt || !views::TextsReady()) return;
    // The trader left: the screen and its dialog go with him.
    if (wasHere_ && !m->traderIsHere && screen->visible) OnCloseClick();
    // Set after the comparison above, which needs last frame's value to notice the moment of
    // leaving. It is kept up while the screen is hidden too, so an old visit cannot close a later
    // screen.
    wasHere_ = m->traderIsHere;
    RefreshButton(*m);
    // The button needs refreshing at all times, the rest only while the screen shows. A dirty_
    // raised meanwhile stays set and is served after the next opening.
    if (!screen->visible) return;
    if (dirty_) {
        dirty_ = false;
        FillItems(*m);
    }
    Refresh(*m);
    if (m->buyDialogEntry >= 0 && (!buyDialog || dialogEntry_ != m->buyDialogEntry)) OpenDialog(*m, m->buyDialogEntry);
    // The dialog's close button only tells the controller; the widget itself is taken down here
    // once the index is negative.
    if (m->buyDialogEntry < 0 && buyDialog) E().Modals().Close(buyDialog);
    RefreshDialog(*m);
}

void MarketView::RefreshButton(MarketController& m) {
    const Theme& th = Theme::Current();
    // Grey while the trader is away; it still answers, with when he comes.
    marketBt->color = m.traderIsHere ? th.colour.accent : th.colour.disabled;
    auto [minutes, seconds] = MarketController::TimeTexts(m.ShownTime());
    // An empty minutes text counts as no time to show, and the button then shrinks to its picture.
    bool timed = m.TimeShown() && !minutes.empty();
    // The events strip's alert takes the room while it shows: the button keeps only its picture.
    Widget* alert = marketBt->Parent() ? marketBt->Parent()->Find("alert") : nullptr;
    bool wide = timed && !(alert && alert->visible);
    btTimeText->visible = wide;
    float width = wide ? views::Scaled(kButtonWidth) : th.height.small;
    if (marketBt->size.x != width) marketBt->size.x = width;
    views::SetText(btTimeText, timed ? minutes + seconds : std::string());
    btTimeText->color = m.traderIsHere ? th.colour.good : th.colour.bad;
}

// The texts of the items' cards, when what they show changed.
void MarketView::FillItems(MarketController& m) {
    // The key joins all that the cards depend on: the language file's name, the item codes and a
    // digit for each flag. Codes 3 and 8 with the flags true and false add ",3,810" to the file
    // name. Anything new shown on the cards has to go into it, or a change would not be drawn.
    std::string key = LocalizationManager::instance ? LocalizationManager::instance->fileName : "";
    for (int c : m.itemCodes) key += "," + std::to_string(c);
    for (bool b : m.hasBought) key += b ? "1" : "0";
    if (key == itemsKey_) return;
    itemsKey_ = key;
    const Theme& th = Theme::Current();
    for (int i = 0; i < kEntries; ++i) {
        ItemEntry& e = items_[static_cast<size_t>(i)];
        ItemPtr item = m.Entry(i);
        e.card->visible = item != nullptr;
        // An entry without an item has its card hidden; the old texts stay in it unseen until an
        // item fills it again.
        if (!item) continue;
        // Comes before the bought look, which then changes the colour, the opacity and the badge
        // of the icon set here.
        ItemCard::SetIcon(e.icon, HeldItem(item));
        views::SetText(e.name, ItemCard::Name(*item));
        views::SetText(e.figures, ItemCard::Figures(*item));
        // The size is checked first: an entry past the end of hasBought counts as not bought.
        bool bought = i < static_cast<int>(m.hasBought.size()) && m.hasBought[static_cast<size_t>(i)];
        // A bought entry: the pictures dimmed, the badge and the price hidden, "bought" instead.
        e.icon->color = bought ? th.colour.disabled : ItemCard::TierColour(item->tier);
        if (auto* pic = e.icon->FindAs<Image>("picture")) pic->opacity = bought ? 0.35f : 1.f;
        if (Widget* badge = e.icon->Find("upgrade"); badge && bought) badge->visible = false;
        e.card->color = bought ? th.colour.panelDark : th.colour.panel;
        e.price->visible = !bought;
        e.bought->visible = bought;
        views::SetText(e.bought, Loc("market_bought"));
        views::SetText(e.price, i == MarketController::kAdEntry ? "▶ " + Loc("market_ad")
                                                                : Coins(m.ItemsPriceList()[static_cast<size_t>(i)]));
    }
}

// Runs on each frame while the screen is open, so coins, stock and language come out right without
// a signal for each. For the items only the price colour is set here; their text is FillItems'
// work.
void MarketView::Refresh(MarketController& m) {
    const Theme& th = Theme::Current();
    ColonyModel& colony = ColonyModel::Instance();
    views::SetText(title_, Loc("market_title"));
    views::SetText(coins_, Coins(colony.Coins()));
    views::SetText(timeCaption_, Loc("market_leaves_in"));
    auto [minutes, seconds] = MarketController::TimeTexts(m.goneTime);
    views::SetText(minutesText_, minutes);
    views::SetText(secondsText_, seconds);
    for (int i = 0; i < kTabs; ++i) {
        Button* b = tabBts_[static_cast<size_t>(i)];
        b->color = i == tab ? th.colour.accent : th.colour.panelLight;
        views::SetText(b->label, Loc(kTabKeys[i]));
        pages_[static_cast<size_t>(i)]->visible = i == tab;
    }
    auto colour = [](Text* t, bool ok) {
        Color c = ok ? Theme::Current().colour.good : Theme::Current().colour.bad;
        t->color = c;
    };
    for (int i = 0; i < kResources; ++i) {
        size_t k = static_cast<size_t>(i);
        std::string name = Loc("res" + std::to_string(i));
        std::string held = Loc("market_held") + " " + std::to_string(colony.Resourse(i));
        // The 10 is fixed text, not read from the controller, so the amount one trade moves has to
        // agree with it here and in the sell row.
        views::SetText(buy_[k].card->FindAs<Text>("name"), "+10 " + name);
        views::SetText(buy_[k].held, held);
        views::SetText(buy_[k].price, Coins(m.ResBuyPrice()[k]));
        // Red marks a purchase that cannot be made now. The card still takes the tap, and the
        // controller then gives the reason.
        colour(buy_[k].price, m.CanBuyRes(i));
        views::SetText(sell_[k].card->FindAs<Text>("name"), "−10 " + name);
        views::SetText(sell_[k].held, held);
        views::SetText(sell_[k].price, "+" + Coins(m.ResSellPrice()[k]));
        colour(sell_[k].price, m.CanSellRes(i));
    }
    // Compared on each frame, so a price turns red as soon as the coins no longer cover it; a
    // price equal to the coins held is still green. The ad entry lies outside this loop and stays
    // gold.
    for (int i = 0; i < MarketController::kCoinEntries; ++i)
        colour(items_[static_cast<size_t>(i)].price, m.ItemsPriceList()[static_cast<size_t>(i)] <= colony.Coins());
    Text* ad = items_[MarketController::kAdEntry].price;
    ad->color = th.colour.gold;
}

void MarketView::OpenDialog(MarketController& m, int ind) {
    ItemPtr item = m.Entry(ind);
    // With no item behind the index nothing opens; while the index stays set, Update tries again
    // on the next frame.
    if (!item) return;
    if (buyDialog) E().Modals().Close(buyDialog);
    dialogEntry_ = ind;
    // Every way of closing ends in this callback. Clearing buyDialog stops RefreshDialog from
    // touching labels that went with the window, and the controller is told because an index still
    // set would make Update open the dialog again.
    buyDialog = UiKit::OpenModal(E().Modals(), "buyDialog", kDialogWidth, 0, [this] {
        buyDialog = nullptr;
        dialogEntry_ = -1;
        if (auto* mc = MarketController::Instance(); mc && mc->buyDialogEntry >= 0) mc->CloseBuyDialog();
    });
    BuyDialog d = BuyDialog::Build(*UiKit::DialogWindow(buyDialog), HeldItem(item), BuyDialog::FigureLines(*item, true),
                                   Coins(m.ItemsPriceList()[static_cast<size_t>(ind)]));
    // These three widgets belong to the dialog's window, so they may be used only while buyDialog
    // is set.
    dialogPrice_ = d.price;
    dialogRefusal_ = d.refusal;
    dialogBuyBt_ = d.buy;
    d.close->onClick.AddListener([] {
        Click();
        if (auto* mc = MarketController::Instance()) mc->CloseBuyDialog();
    });
    dialogBuyBt_->onClick.AddListener([this] {
        // The handler tests buyDialog after OnItemBuyAccept, not before, so a dialog closed during
        // that call is not closed a second time.
        auto* mc = MarketController::Instance();
        if (!mc || dialogEntry_ < 0) return;
        // Refused (a full warehouse, the coins gone): the dialog stays with the reason.
        if (mc->OnItemBuyAccept(dialogEntry_) && buyDialog) {
            if (mc->buyDialogEntry >= 0) mc->CloseBuyDialog();
            E().Modals().Close(buyDialog);
        }
    });
}

void MarketView::RefreshDialog(MarketController& m) {
    if (!buyDialog || dialogEntry_ < 0) return;
    const Theme& th = Theme::Current();
    // A full warehouse (or the coins spent meanwhile): the button greys and the reason shows under it.
    std::string why = m.BuyItemRefusal(dialogEntry_);
    // The refusal is a text key, empty when the purchase can go ahead. Only a lack of coins
    // reddens the price: with any other reason the price stays green while the button greys.
    dialogPrice_->color = why == "market_not_enough_coins" ? th.colour.bad : th.colour.good;
    dialogBuyBt_->interactable = why.empty();
    views::SetText(dialogRefusal_, why.empty() ? std::string() : Loc(why));
    dialogRefusal_->visible = !why.empty();
}

// The widgets are tested for null because they do not exist until Start has built them. A
// dialogEntry of -1 means that no dialog is open.
nlohmann::ordered_json MarketView::Dump() const {
    return {{"open", screen && screen->visible},
            {"tab", tab},
            {"dialog", buyDialog != nullptr},
            {"dialogEntry", dialogEntry_},
            {"buttonTime", btTimeText ? btTimeText->text : ""},
            {"time", (minutesText_ ? minutesText_->text : "") + (secondsText_ ? secondsText_->text : "")}};
}
