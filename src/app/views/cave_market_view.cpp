/*
 * Fills the cave market page from `CaveMarketLogic` on each frame in which the page is visible,
 * and turns clicks into commands on that logic. `Build` makes the widgets once; `Update` then
 * rewrites their texts, colours and visibility, so a changed offer needs no rebuild. The buy
 * dialog follows the logic's `selectedItem`: a card click asks the logic, and the next `Update`
 * that sees a selection opens the modal. A negative selection closes it again. `dialogEntry_`
 * remembers which offer entry the open dialog shows.
 */
#include "app/views/cave_market_view.h"

#include <cmath>

#include "app/views/buy_dialog.h"
#include "app/views/item_card.h"
#include "app/views/view_texts.h"
#include "caves/cave_battle_manager.h"
#include "caves/cave_market_logic.h"
#include "core/misc_func.h"
#include "platform/engine_ui.h"
#include "ui/pictures.h"
#include "ui/sound_factory.h"

using namespace engine;

namespace {

// Layout values of this page, in canvas units.
constexpr float kCardIcon = 150;
constexpr float kPriceLine = 50;
constexpr float kUpgradeButton = 170;
constexpr float kUpgradePrice = 170;
constexpr float kDialogWidth = 820;
// The order is shared with the click handler in `Build` and the calls at the end of `Refresh`: 0
// tier, 1 count, 2 refresh. Change all three together.
constexpr const char* kUpgradeNames[CaveMarketView::kUpgrades] = {"tierUp", "countUp", "refresh"};

void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}

// Without a battle manager the purse counts as empty, so anything with a price above 0 shows as
// unaffordable.
int Coins() {
    auto* battle = CaveBattleManager::Instance();
    return battle ? battle->coinCount : 0;
}

std::string CaveCoins(int n) { return pictures::Glyph(pictures::kCaveCoin) + " " + std::to_string(n); }

}  // namespace

void CaveMarketView::Build(Widget& page) {
    const Theme& th = Theme::Current();
    root = UiKit::MakeColumn(page, "offer", th.space.s);
    root->layout.fitContent = true;
    // Builds one titled row and fills the caller's title pointer and card array. Capturing by
    // reference is fine here because the lambda runs only inside `Build`; the click handlers below
    // outlive it and so copy what they need.
    auto row = [&](const std::string& name, Text*& title, std::array<Card, kRowCards>& cards, bool armour) {
        title = UiKit::MakeLabel(*root, name + "Title", "", th.font.body, views::Scaled(kPriceLine));
        title->align = Text::Align::Left;
        title->bold = true;
        Widget* r = UiKit::MakeRow(*root, name, th.space.s);
        // Room for the icon, one text line and three gaps: the padding above and below, and the
        // space between icon and text. One line is enough because `Refresh` shows either the price
        // or the "bought" label, not both.
        r->size.y = kCardIcon + views::Scaled(kPriceLine) + 3 * th.space.xs;
        r->layout.align = Align::Stretch;
        for (int k = 0; k < kRowCards; ++k) {
            Card& c = cards[static_cast<size_t>(k)];
            c.card = r->Add<Button>("item" + std::to_string(k));
            c.card->color = th.colour.panel;
            c.card->radius = th.radius.normal;
            c.card->grow = 1;
            // No base width and the same `grow` for each card, so the cards of a row share its
            // width evenly.
            c.card->size.x = 0;
            c.card->Column(th.space.xs, Insets::All(th.space.xs));
            c.card->layout.align = Align::Center;
            c.icon = ItemCard::MakeIcon(*c.card, "icon", kCardIcon);
            c.price = UiKit::MakeLabel(*c.card, "price", "", th.font.body, views::Scaled(kPriceLine));
            c.price->bold = true;
            c.price->size.x = kCardIcon + th.space.l;
            c.bought = UiKit::MakeLabel(*c.card, "bought", "", th.font.caption, views::Scaled(kPriceLine), th.colour.textDim);
            c.bought->size.x = kCardIcon + th.space.l;
            c.bought->visible = false;
            // Keeps the row and card number, not the offer entry. The entry is worked out at the
            // click, because the same card stands for a different entry once the offer grows.
            c.card->onClick.AddListener([this, armour, k] {
                auto* m = CaveMarketLogic::Instance();
                if (!m) return;
                int entry = EntryOf(armour, k, *m);
                // A red or taken entry opens nothing: its price says why.
                if (m->OnItemClick(entry)) Click();
            });
        }
    };
    row("weapons", weaponsTitle_, weapons_, false);
    row("armors", armorsTitle_, armors_, true);

    Widget* ups = UiKit::MakeColumn(page, "upgrades", th.space.xs);
    ups->layout.fitContent = true;
    for (int i = 0; i < kUpgrades; ++i) {
        Upgrade& u = upgrades_[static_cast<size_t>(i)];
        u.row = ups->Add<Panel>(kUpgradeNames[i]);
        u.row->size.y = th.height.row;
        u.row->color = th.colour.panel;
        u.row->radius = th.radius.normal;
        u.row->Row(th.space.s, Insets::Sym(th.space.m, th.space.xs));
        u.row->layout.align = Align::Center;
        Widget* info = UiKit::MakeColumn(*u.row, "info", 0);
        // The row's height less its top and bottom padding, so that name and note are centred
        // within the space that is left.
        info->size = {0, th.height.row - 2 * th.space.xs};
        info->grow = 1;
        info->layout.justify = Justify::Center;
        u.name = UiKit::MakeLabel(*info, "name", "", th.font.body, views::Scaled(kPriceLine));
        u.name->align = Text::Align::Left;
        u.name->bold = true;
        u.note = UiKit::MakeLabel(*info, "note", "", th.font.caption, views::Scaled(40), th.colour.textDim);
        u.note->align = Text::Align::Left;
        u.price = UiKit::MakeLabel(*u.row, "price", "", th.font.title, th.height.small);
        u.price->size.x = kUpgradePrice;
        u.price->align = Text::Align::Right;
        u.price->bold = true;
        u.bt = UiKit::MakeActionButton(*u.row, "bt", i == 2 ? "⟳" : "⬆", th.colour.good, kUpgradeButton);
        u.bt->size.y = th.height.small;
        // `i` is copied, since the loop variable is gone by the time of a click. The price isn't
        // checked here: `RefreshUpgrade` turns the button off when the coins fall short.
        u.bt->onClick.AddListener([i] {
            auto* m = CaveMarketLogic::Instance();
            if (!m) return;
            Click();
            if (i == 0) m->OnUpgradeMarketLvlClick();
            else if (i == 1) m->OnUpgradeItemCountClick();
            else m->OnRefreshClick();
        });
    }
}

// The dialog hangs on the modal stack, not under `root`, and its handlers capture `this`, so it
// has to be closed along with the view.
void CaveMarketView::OnDestroy() { CloseDialog(); }

// Gives -1 for a card the current offer doesn't reach, which `Refresh` uses to hide it. With 6
// items n is 3: weapon card 1 is entry 1, armour card 1 is entry 4, and card 3 of either row gives
// -1.
int CaveMarketView::EntryOf(bool armour, int k, const CaveMarketLogic& m) const {
    // The offer is N weapons then N armours.
    int n = static_cast<int>(m.itemList.size()) / 2;
    if (k >= n) return -1;
    return armour ? n + k : k;
}

void CaveMarketView::Update() {
    auto* m = CaveMarketLogic::Instance();
    if (!m || !root || !views::TextsReady()) return;
    // Another tab or a closed menu hides the page, but not a dialog on the modal stack, so it is
    // closed here.
    if (!root->VisibleInTree()) {
        if (buyDialog) CloseDialog();
        return;
    }
    Refresh(*m);
    // Also true when a different entry gets selected while a dialog is open; `OpenDialog` then
    // replaces the old one.
    if (m->selectedItem >= 0 && (!buyDialog || dialogEntry_ != m->selectedItem)) OpenDialog(*m, m->selectedItem);
    if (m->selectedItem < 0 && buyDialog) CloseDialog();
    // Comes last, so a dialog opened in this same frame gets its price colour and refusal before
    // it is drawn.
    RefreshDialog(*m);
}

void CaveMarketView::Refresh(CaveMarketLogic& m) {
    const Theme& th = Theme::Current();
    const int coins = Coins();
    views::SetText(weaponsTitle_, Loc("cave_market_weapons"));
    views::SetText(armorsTitle_, Loc("cave_market_armors"));
    for (bool armour : {false, true}) {
        auto& cards = armour ? armors_ : weapons_;
        for (int k = 0; k < kRowCards; ++k) {
            Card& c = cards[static_cast<size_t>(k)];
            int entry = EntryOf(armour, k, m);
            c.card->visible = entry >= 0;
            if (entry < 0) continue;
            // `itemList`, `hasBought` and `itemsPriceList` run in parallel: one entry number
            // indexes all three, so they must keep the same length.
            size_t e = static_cast<size_t>(entry);
            const HeldItem& item = m.itemList[e];
            ItemCard::SetIcon(c.icon, item);
            bool bought = m.hasBought[e];
            // Taken: the picture dimmed, badge and price hidden, "bought" instead.
            if (bought) c.icon->color = th.colour.disabled;
            // Both cases are written because the card is reused: after a fresh offer the new
            // item's picture must return to full opacity.
            if (auto* pic = c.icon->FindAs<Image>("picture")) pic->opacity = bought ? 0.35f : 1.f;
            if (bought) c.icon->Find("upgrade")->visible = false;
            c.card->color = bought ? th.colour.panelDark : th.colour.panel;
            c.price->visible = !bought;
            c.bought->visible = bought;
            views::SetText(c.bought, Loc("market_bought"));
            views::SetText(c.price, CaveCoins(m.itemsPriceList[e]));
            c.price->color = coins >= m.itemsPriceList[e] ? th.colour.good : th.colour.bad;
        }
    }
    RefreshUpgrade(upgrades_[0], "cave_market_tier_up",
                   Loc("cave_market_tier") + " " + ItemCard::TierMark(m.marketLvl) +
                       (m.MarketLvlPrice() >= 0 ? " → " + ItemCard::TierMark(m.marketLvl + 1) : ""),
                   m.MarketLvlPrice(), coins);
    // The present size of the offer. With a base of 2 and level 1 the note reads "3 → 4"; once the
    // price is negative there is no next step and it shows just "3".
    int n = m.marketBaseItemCount + m.marketItemLvl;
    RefreshUpgrade(upgrades_[1], "cave_market_count_up",
                   Loc("cave_market_count") + " " + std::to_string(n) + (m.ItemCountPrice() >= 0 ? " → " + std::to_string(n + 1) : ""),
                   m.ItemCountPrice(), coins);
    RefreshUpgrade(upgrades_[2], "cave_market_refresh", Loc("cave_market_refresh_about"), m.marketRefreshCost, coins);
}

// A negative price means there is nothing further to buy: price and button disappear and the note
// says so. Price 45 with 30 coins gives a disabled button, a red price and a note with the missing
// 15; exactly 45 coins is enough.
void CaveMarketView::RefreshUpgrade(Upgrade& u, const std::string& nameKey, const std::string& about, int price,
                                    int coins) {
    const Theme& th = Theme::Current();
    views::SetText(u.name, Loc(nameKey));
    bool maxed = price < 0;
    bool short_ = !maxed && coins < price;
    u.price->visible = !maxed;
    u.bt->visible = !maxed;
    u.bt->interactable = !maxed && !short_;
    if (!maxed) {
        views::SetText(u.price, CaveCoins(price));
        u.price->color = short_ ? th.colour.bad : th.colour.good;
    }
    // Where the coins fall short, the note says by how many.
    std::string note = maxed ? Loc("cave_market_maxed") + " · " + about
                       : short_ ? Loc("cave_market_short_by") + " " + CaveCoins(price - coins)
                                : about;
    views::SetText(u.note, note);
    u.note->color = short_ ? th.colour.bad : th.colour.textDim;
}

// With no dialog open this merely resets the two fields, so callers needn't check first.
void CaveMarketView::CloseDialog() {
    if (buyDialog) E().Modals().Close(buyDialog);
    buyDialog = nullptr;
    dialogEntry_ = -1;
}

void CaveMarketView::OpenDialog(CaveMarketLogic& m, int entry) {
    if (entry < 0 || entry >= static_cast<int>(m.itemList.size())) return;
    const HeldItem& item = m.itemList[static_cast<size_t>(entry)];
    if (!item) return;
    // Must come before `dialogEntry_` is set, because `CloseDialog` puts it back to -1.
    if (buyDialog) CloseDialog();
    dialogEntry_ = entry;
    // The callback handles a dismissal by the modal stack. It forgets the panel, so it isn't
    // closed a second time, and tells the logic, since a selection left standing would make
    // `Update` open the dialog again.
    buyDialog = UiKit::OpenModal(E().Modals(), "caveBuyDialog", kDialogWidth, 0, [this] {
        buyDialog = nullptr;
        dialogEntry_ = -1;
        if (auto* logic = CaveMarketLogic::Instance()) logic->CloseBuyDialog();
    });
    BuyDialog d = BuyDialog::Build(*UiKit::DialogWindow(buyDialog), item, BuyDialog::FigureLines(*item, false),
                                   CaveCoins(m.itemsPriceList[static_cast<size_t>(entry)]));
    // These widgets belong to the dialog and go with it. The pointers aren't cleared on closing,
    // so check `buyDialog` before using them, as `RefreshDialog` does.
    dialogPrice_ = d.price;
    dialogRefusal_ = d.refusal;
    dialogBuyBt_ = d.buy;
    // Only the logic is told; the panel is closed by `Update` once the selection is negative.
    d.close->onClick.AddListener([] {
        Click();
        if (auto* logic = CaveMarketLogic::Instance()) logic->CloseBuyDialog();
    });
    dialogBuyBt_->onClick.AddListener([this] {
        auto* logic = CaveMarketLogic::Instance();
        // The command plays the coin and drops the choice; the dialog follows it next frame.
        if (logic && dialogEntry_ >= 0) logic->OnItemBuyAccept(dialogEntry_);
    });
}

// The refusal is a text key, and an empty one means the item can be bought. It is asked for again
// on each visible frame, so the button follows the coins while the dialog is open. Only a lack of
// coins reddens the price; any other reason leaves it green but still shows its text and blocks
// the button.
void CaveMarketView::RefreshDialog(CaveMarketLogic& m) {
    if (!buyDialog || dialogEntry_ < 0) return;
    const Theme& th = Theme::Current();
    std::string why = m.ItemRefusal(dialogEntry_);
    dialogPrice_->color = why == "cave_market_short" ? th.colour.bad : th.colour.good;
    dialogBuyBt_->interactable = why.empty();
    views::SetText(dialogRefusal_, why.empty() ? std::string() : Loc(why));
    dialogRefusal_->visible = !why.empty();
}

nlohmann::ordered_json CaveMarketView::Dump() const {
    return {{"dialog", buyDialog != nullptr}, {"dialogEntry", dialogEntry_}};
}
