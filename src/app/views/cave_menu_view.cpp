/*
 * Builds the cave menu's frame, coin counter and tabs, and shows or hides the whole according to
 * `CaveBattleManager::inMenu`. The close button and the back key don't hide anything themselves:
 * they ask the battle manager, and `Update` calls `Close` once the flag has dropped. `Start` hands
 * the pages to the market, stash and inventory views, which then refresh themselves.
 */
#include "app/views/cave_menu_view.h"

#include "app/views/cave_inventory_view.h"
#include "app/views/cave_market_view.h"
#include "app/views/cave_stash_view.h"
#include "app/views/view_texts.h"
#include "caves/cave_battle_manager.h"
#include "platform/engine_ui.h"
#include "platform/scene.h"
#include "ui/pictures.h"
#include "ui/sound_factory.h"

using namespace engine;

namespace {
constexpr float kCoinsWidth = 220;
constexpr const char* kTabKeys[CaveMenuView::kTabs] = {"cave_menu_tab_market", "cave_menu_tab_kit"};

void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}
}  // namespace

// `Start` builds the pages through these three pointers, so they must be set before it runs; a
// null one leaves its part of the page out.
void AddCaveMenu(Scene& s) {
    auto* menu = s.Add<CaveMenuView>();
    menu->market = s.Add<CaveMarketView>();
    menu->stash = s.Add<CaveStashView>();
    menu->inventory = s.Add<CaveInventoryView>();
}

CaveMenuView* CaveMenuView::Instance() { return engine::Instance<CaveMenuView>(); }

void CaveMenuView::Start() {
    const Theme& th = Theme::Current();
    views::ScreenFrame frame = views::MakeScreenFrame(GetScene()->Root(), "caveMenu", "emoji:⛏️", th.space.s);
    screen = frame.screen;
    screen->ignoreLayout = true;  // the battle screen's root places its own panels in a column
    title_ = frame.title;
    Widget* body = frame.body;
    Widget* coinsRow = UiKit::MakeRow(*frame.header, "coins", th.space.xs);
    coinsRow->size = {kCoinsWidth, th.height.normal};
    coinsRow->layout.justify = Justify::End;
    views::Picture(*coinsRow, "icon", pictures::kCaveCoin, th.height.small - th.space.s);
    coins_ = UiKit::MakeLabel(*coinsRow, "count", "", th.font.title, th.height.normal, th.colour.gold);
    // What remains of the counter's width once the icon's share is set aside.
    coins_->size.x = kCoinsWidth - th.height.small;
    coins_->align = Text::Align::Left;
    coins_->bold = true;
    Button* close = UiKit::MakeActionButton(*frame.header, "close", "✖", th.colour.panelLight, th.height.normal);
    close->onClick.AddListener([] {
        Click();
        if (auto* battle = CaveBattleManager::Instance()) battle->OnCloseCaveUIClick();
    });

    tabs_ = UiKit::MakeRow(*body, "tabs", th.space.xs);
    tabs_->size.y = th.height.small;
    tabs_->layout.align = Align::Stretch;
    for (int i = 0; i < kTabs; ++i) {
        Button* b = UiKit::MakeActionButton(*tabs_, "tab" + std::to_string(i), "", th.colour.panelLight);
        b->grow = 1;
        b->onClick.AddListener([this, i] {
            Click();
            OnTabBtClick(i);
        });
        tabBts_[static_cast<size_t>(i)] = b;
    }
    for (int i = 0; i < kTabs; ++i) {
        Widget* page = UiKit::MakeColumn(*body, i == 0 ? "market" : "kit", th.space.s);
        page->layout.fitContent = true;
        pages_[static_cast<size_t>(i)] = page;
    }
    // Stash and inventory share the second page, and the order of these calls puts the stash above
    // the survivors.
    if (market) market->Build(*pages_[0]);
    if (stash) stash->Build(*pages_[1]);
    if (inventory) inventory->Build(*pages_[1]);
}

// The guard sits on the modal stack and its callback captures `this`, so it must not outlive the
// view.
void CaveMenuView::OnDestroy() {
    if (backGuard) E().Modals().Close(backGuard);
    backGuard = nullptr;
}

void CaveMenuView::Open() {
    screen->visible = true;
    screen->BringToFront();
    // One guard at a time: a second would need an extra press of the back key.
    if (!backGuard)
        backGuard = E().Modals().PushGuard("caveMenu", [this] {
            // Forgotten first, so that `Close` doesn't close a guard that is already gone. The
            // `inMenu` check then keeps a late back key from sending another close request.
            backGuard = nullptr;
            if (auto* battle = CaveBattleManager::Instance(); battle && battle->inMenu) battle->OnCloseCaveUIClick();
        });
}

void CaveMenuView::Close() {
    // The buy dialog lies on the modal stack, outside `screen`, so hiding the screen wouldn't
    // remove it.
    if (market) market->CloseDialog();
    if (backGuard) E().Modals().Close(backGuard);
    backGuard = nullptr;
    screen->visible = false;
}

// Ignores numbers outside 0 and 1. Only the choice is stored; `Arrange` switches the pages on the
// next `Update`.
void CaveMenuView::OnTabBtClick(int ind) {
    if (ind >= 0 && ind < kTabs) tab = ind;
}

void CaveMenuView::Arrange() {
    const Theme& th = Theme::Current();
    for (int i = 0; i < kTabs; ++i) {
        Button* b = tabBts_[static_cast<size_t>(i)];
        b->color = i == tab ? th.colour.accent : th.colour.panelLight;
        views::SetText(b->label, Loc(kTabKeys[i]));
        // Exactly one page is visible. The market and stash views test this through
        // `VisibleInTree` and stop refreshing while hidden.
        pages_[static_cast<size_t>(i)]->visible = i == tab;
    }
}

void CaveMenuView::Update() {
    auto* battle = CaveBattleManager::Instance();
    if (!screen) return;
    bool show = battle && battle->inMenu;
    // Comparing with the screen's own visibility makes `Open` and `Close` run on a change, not on
    // each frame. Both come before the text check, so the menu opens and closes even while texts
    // aren't ready. `show` also implies that `battle` isn't null, which the coin count below
    // relies on.
    if (show && !screen->visible) Open();
    if (!show && screen->visible) Close();
    if (!show || !views::TextsReady()) return;
    views::SetText(title_, Loc("cave_menu_title"));
    views::SetText(coins_, std::to_string(battle->coinCount));
    Arrange();
}

nlohmann::ordered_json CaveMenuView::Dump() const {
    return {{"open", screen && screen->visible}, {"tab", tab}};
}
