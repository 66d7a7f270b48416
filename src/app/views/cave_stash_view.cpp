/*
 * Shows the cave stash as a paged grid of slots, with a panel of actions for the chosen item.
 * `Build` creates the widgets once, and `Update` redraws them from `CaveStashLogic` while the
 * panel is visible. Page and selection live in the logic, so a click merely sends a command and
 * its effect appears at the next refresh.
 */
#include "app/views/cave_stash_view.h"

#include "app/views/item_card.h"
#include "app/views/view_texts.h"
#include "caves/cave_battle_manager.h"
#include "ui/pictures.h"
#include "ui/sound_factory.h"

using namespace engine;

namespace {

// Layout values of this panel, in canvas units.
constexpr int kColumns = 4;
constexpr float kSlot = 150;
constexpr float kPagerButton = 100;
constexpr float kPageText = 120;
constexpr float kLine = 44;

void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}

std::string CaveCoins(int n) { return pictures::Glyph(pictures::kCaveCoin) + " " + std::to_string(n); }

}  // namespace

void CaveStashView::Build(Widget& page) {
    const Theme& th = Theme::Current();
    root = page.Add<Panel>("stash");
    root->color = th.colour.panel;
    root->radius = th.radius.large;
    root->Column(th.space.xs, Insets::All(th.space.s));
    root->layout.align = Align::Stretch;
    root->layout.fitContent = true;

    Widget* header = UiKit::MakeRow(*root, "header", th.space.xs);
    header->size.y = th.height.small;
    title_ = UiKit::MakeLabel(*header, "title", "", th.font.body, th.height.small);
    title_->align = Text::Align::Left;
    title_->bold = true;
    title_->grow = 1;
    pager_ = UiKit::MakeRow(*header, "pager", th.space.xs);
    // Two buttons, the page text and the two gaps between them: 2 * 100 + 120 = 320 units plus the
    // gaps.
    pager_->size = {2 * kPagerButton + kPageText + 2 * th.space.xs, th.height.small};
    prevBt_ = UiKit::MakeActionButton(*pager_, "prevBt", "◀", th.colour.panelLight, kPagerButton);
    prevBt_->size.y = th.height.small;
    // Asks for the neighbouring page without checking the range; `Refresh` disables the arrows at
    // the first and last page.
    prevBt_->onClick.AddListener([] {
        Click();
        if (auto* s = CaveStashLogic::Instance()) s->ShowPage(s->page - 1);
    });
    pageText_ = UiKit::MakeLabel(*pager_, "page", "", th.font.body, th.height.small);
    pageText_->size.x = kPageText;
    nextBt_ = UiKit::MakeActionButton(*pager_, "nextBt", "▶", th.colour.panelLight, kPagerButton);
    nextBt_->size.y = th.height.small;
    nextBt_->onClick.AddListener([] {
        Click();
        if (auto* s = CaveStashLogic::Instance()) s->ShowPage(s->page + 1);
    });

    Widget* grid = root->Add<Widget>("slots");
    grid->Grid(kColumns, th.space.xs);
    grid->layout.cellHeight = kSlot;
    grid->layout.align = Align::Center;
    // Height for two rows, which at four columns holds 8 slots. A larger `kSlots` would need more
    // height here.
    grid->size.y = 2 * kSlot + th.space.xs;
    for (int i = 0; i < CaveStashLogic::kSlots; ++i) {
        Button* slot = grid->Add<Button>("slot" + std::to_string(i));
        slot->size = {kSlot, kSlot};
        slot->color = th.colour.panelDark;
        slot->radius = th.radius.normal;
        icons_[static_cast<size_t>(i)] = ItemCard::MakeIcon(*slot, "icon", kSlot - 2 * th.space.xs);
        // Passes the slot's place on the current page, not the item's index in the stash.
        slot->onClick.AddListener([i] {
            auto* s = CaveStashLogic::Instance();
            // An empty slot does nothing.
            if (s && s->OnStashItemClick(i)) Click();
        });
        slots_[static_cast<size_t>(i)] = slot;
    }
    empty_ = UiKit::MakeLabel(*root, "empty", "", th.font.caption, kLine, th.colour.textDim);

    actions_ = root->Add<Panel>("actions");
    actions_->color = th.colour.panelDark;
    actions_->radius = th.radius.normal;
    actions_->Column(th.space.xs, Insets::All(th.space.xs));
    actions_->layout.align = Align::Stretch;
    actions_->layout.fitContent = true;
    name_ = UiKit::MakeLabel(*actions_, "name", "", th.font.body, kLine);
    name_->align = Text::Align::Left;
    name_->bold = true;
    hint_ = UiKit::MakeLabel(*actions_, "hint", "", th.font.caption, kLine, th.colour.textDim);
    hint_->align = Text::Align::Left;
    Widget* buttons = UiKit::MakeRow(*actions_, "buttons", th.space.s);
    buttons->size.y = th.height.small;
    buttons->layout.align = Align::Stretch;
    Button* closeBt = UiKit::MakeActionButton(*buttons, "closeBt", "✖", th.colour.panelLight, th.height.small);
    closeBt->size.y = th.height.small;
    closeBt->onClick.AddListener([] {
        Click();
        if (auto* s = CaveStashLogic::Instance()) s->OnCloseClick();
    });
    sellBt_ = UiKit::MakeActionButton(*buttons, "sellBt", "", th.colour.gold);
    sellBt_->grow = 1;
    // Sell and upgrade play no click of their own here, unlike the close and page buttons.
    sellBt_->onClick.AddListener([] {
        if (auto* s = CaveStashLogic::Instance()) s->OnSellBtClick();
    });
    upBt_ = UiKit::MakeActionButton(*buttons, "upBt", "", th.colour.good);
    upBt_->grow = 1;
    upBt_->onClick.AddListener([] {
        if (auto* s = CaveStashLogic::Instance()) s->OnUpBtClick();
    });
}

void CaveStashView::Update() {
    auto* s = CaveStashLogic::Instance();
    // `root` is null until `Build` has run. While the other tab is open the refresh is skipped,
    // and the first visible frame brings everything up to date.
    if (!s || !root || !views::TextsReady() || !root->VisibleInTree()) return;
    Refresh(*s);
}

void CaveStashView::Refresh(CaveStashLogic& s) {
    const Theme& th = Theme::Current();
    // Counts the whole stash, not just the page on view.
    views::SetText(title_, Loc("cave_stash_title") + " · " + std::to_string(s.itemList.size()));
    // Page buttons only once there is more than one page: nothing bought is out of reach.
    const int pages = s.PageCount();
    pager_->visible = pages > 1;
    // `page` starts at 0, so the second of three pages reads "2/3". On the last one page + 1
    // equals the page count and the next button goes off.
    views::SetText(pageText_, std::to_string(s.page + 1) + "/" + std::to_string(pages));
    prevBt_->interactable = s.page > 0;
    nextBt_->interactable = s.page + 1 < pages;
    for (int i = 0; i < CaveStashLogic::kSlots; ++i) {
        HeldItem item = s.InSlot(i);
        ItemCard::SetIcon(icons_[static_cast<size_t>(i)], item);
        // `selectedItem` is an index into the whole stash, hence the page offset: with 8 slots to
        // a page, slot 2 of page 1 is item 10. Testing `item` as well keeps an empty slot from
        // being marked. A choice on another page lights no slot here.
        bool chosen = item && s.selectedItem == s.page * CaveStashLogic::kSlots + i;
        slots_[static_cast<size_t>(i)]->color = chosen ? th.colour.accent : th.colour.panelDark;
    }
    empty_->visible = s.itemList.empty();
    views::SetText(empty_, Loc("cave_stash_empty"));

    HeldItem chosen = s.Selected();
    actions_->visible = static_cast<bool>(chosen);
    // Everything below dereferences or prices the chosen item. The texts of the last choice stay
    // in the widgets, but the panel holding them is hidden.
    if (!chosen) return;
    views::SetText(name_, ItemCard::Name(*chosen) + "  " + ItemCard::Figures(*chosen));
    views::SetText(hint_, Loc("cave_stash_wear_hint"));
    views::SetText(sellBt_->label, Loc("cave_stash_sell") + " +" + CaveCoins(s.SellPrice()));
    // At the second upgrade there is none further: the panel goes.
    const int up = s.UpgradePrice();
    // A negative price stands for no further upgrade; a price of 0 would still show the button.
    upBt_->visible = up >= 0;
    if (up >= 0) {
        views::SetText(upBt_->label, "⬆ " + CaveCoins(up));
        upBt_->interactable = static_cast<bool>(s.UpgradeRefusal());
    }
}

// The widgets are null before `Build`, so both are checked and reported as false until then.
nlohmann::ordered_json CaveStashView::Dump() const {
    return {{"actions", actions_ && actions_->visible}, {"pager", pager_ && pager_->visible}};
}
