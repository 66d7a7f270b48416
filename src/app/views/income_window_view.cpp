/*
 * Shows the income controller's summary as a modal window and keeps it in step with the
 * controller's `shown` flag and `revision`. Update closes the window when the flag goes off or the
 * revision moves on, and opens one when a summary is due and none is up. The pointers are cleared
 * in the close callback, not in Update, so every way of closing goes through it.
 */
#include "app/views/income_window_view.h"

#include "economy/income_window_controller.h"
#include "economy/resourses_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {
constexpr float kWindowWidth = 820;
constexpr int kColumns = 3;
constexpr float kIconSide = 70;
}  // namespace

IncomeWindowView* IncomeWindowView::Instance() { return engine::Instance<IncomeWindowView>(); }

void IncomeWindowView::Update() {
    IncomeWindowController* income = IncomeWindowController::Instance();
    if (!income || !income->shown) {
        if (window) E().Modals().Close(window);
        return;
    }
    // The summary comes at start-up: wait for the texts so the title is not a key.
    if (!LocalizationManager::instance || !LocalizationManager::instance->isReady) return;
    // The items are built once per window, so a new summary needs a new window.
    if (window && shownRevision_ != income->revision) E().Modals().Close(window);
    if (!window) Open();
}

void IncomeWindowView::Open() {
    const Theme& th = Theme::Current();
    IncomeWindowController* income = IncomeWindowController::Instance();
    shownRevision_ = income->revision;
    // The height is passed as 0 because `fitContent` below sizes the window by its rows.
    window = UiKit::OpenModal(E().Modals(), "incomeWindow", kWindowWidth, 0, [this] {
        window = nullptr;
        itemsRoot = nullptr;
        // Only the summary this window was made for is closed. When Update replaces an outdated
        // window, the revisions differ and the new summary stays up.
        if (auto* c = IncomeWindowController::Instance(); c && c->revision == shownRevision_) c->Close();
    });
    Panel* w = UiKit::DialogWindow(window);
    w->layout.fitContent = true;
    UiKit::MakeLabel(*w, "title", Loc("idle_income_title"), th.font.title, 80)->bold = true;
    itemsRoot = w->Add<Widget>("items");
    itemsRoot->Grid(kColumns, th.space.s);
    itemsRoot->layout.align = Align::Stretch;
    itemsRoot->layout.fitContent = true;
    itemsRoot->layout.cellHeight = kIconSide + 2 * th.space.xs;
    auto* res = ResoursesManager::Instance();
    int shown = 0;
    for (int k = 0; k < static_cast<int>(income->result.size()); ++k) {
        // Materials that brought nothing are skipped, and `shown` numbers just the items made:
        // results of 5, 0 and 2 give item0 for material 0 and item1 for material 2.
        if (income->result[k] == 0) continue;
        Panel* item = itemsRoot->Add<Panel>("item" + std::to_string(shown++));
        item->color = th.colour.panelLight;
        item->radius = th.radius.normal;
        item->Row(th.space.xs, Insets::All(th.space.xs));
        item->layout.align = Align::Center;
        item->Add<Image>("icon", res ? res->GetResourseSprite(k) : "")->size = {kIconSide, kIconSide};
        Text* count = UiKit::MakeLabel(*item, "count", "+" + std::to_string(income->result[k]), th.font.body, kIconSide,
                                       th.colour.gold);
        count->grow = 1;
        count->bold = true;
    }
    Widget* footer = UiKit::MakeRow(*w, "footer");
    footer->size.y = th.height.normal;
    footer->layout.justify = Justify::Center;
    // Take closes the summary in the controller, not the window; Update removes the window once it
    // sees `shown` off.
    UiKit::MakeActionButton(*footer, "take", Loc("take"), th.colour.good, 300)->onClick.AddListener([] {
        if (auto* c = IncomeWindowController::Instance()) c->Close();
    });
}
