/*
 * Shows the reward manager's current panel as a modal dialog, one dialog for each revision of it.
 * Update polls the manager: it closes a dialog that is out of date, opens the next and refills the
 * reward grid when its contents change. Closing the dialog reports back to the manager, and the
 * revision number keeps a late close from hiding a newer panel.
 */
#include "app/views/reward_panel_view.h"

#include "app/views/view_texts.h"
#include "quests/reward_manager.h"

using namespace engine;

namespace {
constexpr float kWidth = 820;
constexpr int kColumns = 4;
constexpr float kObject = 150;
constexpr float kIcon = 96;

// One coin reward of 50 gives "coin|50;", so a change of picture, text or order is noticed.
std::string ObjectsKey(const RewardManager& rm) {
    std::string key;
    for (const auto& o : rm.rewardObjs) key += o.sprite + "|" + o.text + ";";
    return key;
}
}  // namespace

void RewardPanelView::Update() {
    auto* rm = RewardManager::Instance();
    if (!rm || !views::TextsReady()) return;
    ModalStack& modals = E().Modals();
    if (rewardRoot && !modals.IsOpen(rewardRoot)) rewardRoot = nullptr;
    // The next panel is a dialog of its own, in its turn on the stack.
    if (rewardRoot && (!rm->panelShown || shownRevision_ != rm->revision)) {
        Panel* old = rewardRoot;
        // Forgotten before closing, so the view no longer holds the old dialog while its callback
        // runs.
        rewardRoot = nullptr;
        modals.Close(old);
    }
    if (rm->panelShown && !rewardRoot) Open();
    if (!rewardRoot) return;
    views::SetText(title, rm->title);
    if (ObjectsKey(*rm) != shownObjects_) FillObjects();
}

void RewardPanelView::Open() {
    const Theme& th = Theme::Current();
    auto* rm = RewardManager::Instance();
    shownRevision_ = rm->revision;
    // Captured by value to tie the callback to this panel: if dialog 4 closes when the manager is
    // at 5, the numbers differ and panel 5 is not hidden.
    unsigned revision = rm->revision;
    rewardRoot = UiKit::OpenModal(E().Modals(), "rewardPanel", kWidth, 0, [this, revision] {
        rewardRoot = nullptr;
        // Closed by the player (the back key too): the panel has been seen.
        if (auto* m = RewardManager::Instance(); m && m->panelShown && m->revision == revision) m->Hide();
    });
    Panel* window = UiKit::DialogWindow(rewardRoot);
    window->layout.fitContent = true;
    title = UiKit::MakeLabel(*window, "title", "", th.font.title, th.font.title * 1.4f, th.colour.gold);
    title->bold = true;
    objects = UiKit::MakeColumn(*window, "objects", th.space.m);
    objects->layout.align = Align::Stretch;
    objects->layout.fitContent = true;
    // No key equals "-": an empty list gives "" and the rest end in ";". Update therefore fills
    // the grid right after Open.
    shownObjects_ = "-";
    Panel* root = rewardRoot;
    Button* ok = UiKit::MakeActionButton(*window, "ok", Loc("ok"), th.colour.good);
    ok->onClick.AddListener([root] { E().Modals().Close(root); });
}

// Rebuilds the whole grid; needs an open dialog, which Update has checked.
void RewardPanelView::FillObjects() {
    auto* rm = RewardManager::Instance();
    const Theme& th = Theme::Current();
    objects->ClearChildren();
    // Rows of up to four, each centred.
    Widget* row = nullptr;
    int n = 0;
    for (const auto& o : rm->rewardObjs) {
        // A new row starts at every fourth object: six rewards put obj0 to obj3 in row0 and obj4
        // and obj5 in row1. The first object starts one too, so `row` is set before use.
        if (n % kColumns == 0) {
            row = UiKit::MakeRow(*objects, "row" + std::to_string(n / kColumns), th.space.m);
            row->size.y = views::Scaled(kObject);
            row->layout.justify = Justify::Center;
        }
        Widget* cell = UiKit::MakeColumn(*row, "obj" + std::to_string(n++), th.space.xs);
        cell->size = {views::Scaled(kObject), views::Scaled(kObject)};
        cell->layout.align = Align::Center;
        cell->Add<Image>("icon", o.sprite)->size = {views::Scaled(kIcon), views::Scaled(kIcon)};
        if (!o.text.empty()) UiKit::MakeLabel(*cell, "count", o.text, th.font.body, th.font.body * 1.3f);
    }
    shownObjects_ = ObjectsKey(*rm);
}
