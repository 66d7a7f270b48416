/*
 * Shows the income gathered while away as a dialog that follows the bonus manager's
 * `idleIncomeDialogOpen` flag. Update compares the flag with the dialog each frame and opens or
 * closes it. Open builds a grid with one card per entry of `idleIncomeItems`. Both buttons just
 * close the panel, and the callback given to OpenModal then tells the manager.
 */
#include "app/views/idle_income_view.h"

#include "characters/skills_and_bonus_manager.h"
#include "economy/resourses_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {
constexpr float kWidth = 820;
constexpr int kColumns = 3;
constexpr float kCardHeight = 100;
constexpr float kIconSide = 70;
}  // namespace

IdleIncomeView* IdleIncomeView::Instance() { return engine::Instance<IdleIncomeView>(); }

void IdleIncomeView::Update() {
    auto* bonus = SkillsAndBonusManager::Instance();
    if (!bonus) return;
    ModalStack& modals = E().Modals();
    // A panel the stack has already dropped must not count as open, or the next income would get
    // no dialog.
    if (idleIncomeDialog && !modals.IsOpen(idleIncomeDialog)) idleIncomeDialog = nullptr;
    if (bonus->idleIncomeDialogOpen && !idleIncomeDialog) Open();
    if (!bonus->idleIncomeDialogOpen && idleIncomeDialog) {
        modals.Close(idleIncomeDialog);
        idleIncomeDialog = nullptr;
    }
}

void IdleIncomeView::Open() {
    auto* bonus = SkillsAndBonusManager::Instance();
    const Theme& th = Theme::Current();
    auto* res = ResoursesManager::Instance();
    // Rounds up to whole rows: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, so the height is 3
    // * 100 plus the two gaps between them.
    const size_t rows = (bonus->idleIncomeItems.size() + kColumns - 1) / kColumns;
    const float itemsHeight = static_cast<float>(rows) * kCardHeight + static_cast<float>(rows - 1) * th.space.s;
    const float height = 2 * th.space.l + th.font.title * 1.4f + itemsHeight + th.height.normal + 2 * th.space.m;
    // Closed by any way (the back key too), the income counts as taken.
    idleIncomeDialog = UiKit::OpenModal(E().Modals(), "idleIncomeDialog", kWidth, height, [] {
        // The pointer is cleared and the manager told together: with the pointer empty and the
        // flag still set, Update would open the dialog again.
        if (auto* v = IdleIncomeView::Instance()) v->idleIncomeDialog = nullptr;
        if (auto* b = SkillsAndBonusManager::Instance()) b->CloseIdleIncomeDialog();
    });
    Panel* window = UiKit::DialogWindow(idleIncomeDialog);
    Text* title = UiKit::MakeLabel(*window, "title", Loc("idle_income_title"), th.font.title, th.font.title * 1.4f);
    title->bold = true;
    Widget* items = window->Add<Widget>("items");
    items->Grid(kColumns, th.space.s);
    items->layout.cellHeight = kCardHeight;
    items->layout.align = Align::Stretch;
    items->size = {100, itemsHeight};
    int n = 0;
    // The cards are filled once, here; amounts that change while the dialog is open do not reach
    // it.
    for (const auto& [material, units] : bonus->idleIncomeItems) {
        Panel* card = items->Add<Panel>("item" + std::to_string(n++));
        card->color = th.colour.panelLight;
        card->radius = th.radius.normal;
        card->Row(th.space.xs, Insets::Sym(th.space.s, 0));
        card->layout.align = Align::Center;
        Image* icon = card->Add<Image>("icon", res ? res->GetResourseSprite(material) : "");
        icon->size = {kIconSide, kIconSide};
        Text* count = UiKit::MakeLabel(*card, "count", "+" + std::to_string(units), th.font.title, kIconSide,
                                       th.colour.gold);
        count->grow = 1;
    }
    Widget* buttons = UiKit::MakeRow(*window, "buttons", th.space.m);
    buttons->size = {100, th.height.normal};
    Panel* dialog = idleIncomeDialog;
    Button* ok = UiKit::MakeActionButton(*buttons, "ok", Loc("take"), th.colour.good);
    Button* close = UiKit::MakeActionButton(*buttons, "close", Loc("close"), th.colour.panelLight);
    ok->grow = close->grow = 1;
    // Take and close do the same, so no income is turned down by choosing one over the other.
    ok->onClick.AddListener([dialog] { E().Modals().Close(dialog); });
    close->onClick.AddListener([dialog] { E().Modals().Close(dialog); });
}
