#include "app/views/reward_panel_view.h"

#include "app/views/view_texts.h"
#include "events/event_manager.h"
#include "quests/reward_manager.h"

using namespace engine;

namespace {
constexpr float kWidth = 820;
constexpr float kObject = 150;
constexpr float kIcon = 96;
}  // namespace

void RewardPanelView::Update() {
    auto* rm = RewardManager::Instance();
    if (!rm || !views::TextsReady()) return;
    ModalStack& modals = E().Modals();
    if (rewardRoot && !modals.IsOpen(rewardRoot)) rewardRoot = nullptr;
    if (rm->panelShown && !rewardRoot) Open();
    if (!rm->panelShown && rewardRoot) {
        modals.Close(rewardRoot);
        rewardRoot = nullptr;
    }
    if (!rewardRoot) return;
    views::SetText(title, rm->title);
    if (rm->rewardObjs.size() != shownObjects_) FillObjects();
    // The closing animation: the panel fades while the manager counts down.
    auto* em = EventManager::Instance();
    float opacity = em && em->rewardAnimating ? 0.5f : 1.f;
    if (rewardRoot->opacity != opacity) rewardRoot->opacity = opacity;
}

void RewardPanelView::Open() {
    const Theme& th = Theme::Current();
    float height = 2 * th.space.l + th.font.title * 1.4f + kObject + th.height.normal + 3 * th.space.m;
    okPressed_ = false;
    rewardRoot = UiKit::OpenModal(E().Modals(), "rewardPanel", kWidth, height, [] {
        if (auto* rm = RewardManager::Instance()) rm->Hide();
    });
    Panel* window = UiKit::DialogWindow(rewardRoot);
    title = UiKit::MakeLabel(*window, "title", "", th.font.title, th.font.title * 1.4f, th.colour.gold);
    title->bold = true;
    objects = UiKit::MakeRow(*window, "objects", th.space.m);
    objects->size = {100, kObject};
    objects->layout.justify = Justify::Center;
    shownObjects_ = static_cast<size_t>(-1);
    Button* ok = UiKit::MakeActionButton(*window, "ok", Loc("ok"), th.colour.good);
    ok->onClick.AddListener([this, ok] {
        if (okPressed_) return;
        okPressed_ = true;
        ok->interactable = false;
        if (auto* em = EventManager::Instance()) {
            em->OnRewardOkClick();
        } else if (auto* rm = RewardManager::Instance()) {
            rm->Hide();
        }
    });
}

void RewardPanelView::FillObjects() {
    auto* rm = RewardManager::Instance();
    const Theme& th = Theme::Current();
    objects->ClearChildren();
    int n = 0;
    for (const auto& o : rm->rewardObjs) {
        Widget* cell = UiKit::MakeColumn(*objects, "obj" + std::to_string(n++), th.space.xs);
        cell->size = {kObject, kObject};
        cell->layout.align = Align::Center;
        cell->Add<Image>("icon", o.sprite)->size = {kIcon, kIcon};
        if (!o.text.empty()) UiKit::MakeLabel(*cell, "count", o.text, th.font.body, th.font.body * 1.3f);
    }
    shownObjects_ = rm->rewardObjs.size();
}
