/*
 * Keeps a column of badges and a description dialog in step with BoostManager. Start hangs a
 * hidden column under the colony view's root; Update then compares the running kinds with those
 * last built, rebuilds the badges when they differ and writes the remaining times. Taps and the
 * dialog's button only call the manager, and a later Update opens or closes the dialog from
 * shownBoost, so the manager's state leads and the widgets follow.
 */
#include "app/views/boost_strip_view.h"

#include "app/views/colony_view.h"
#include "app/views/view_texts.h"
#include "economy/boost_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {
constexpr float kStripWidth = 130;
constexpr float kBadgeIcon = 64;
constexpr float kDialogWidth = 860;

// The running boosts that still have time, by kind.
std::vector<int> RunningKinds(const BoostManager& bm) {
    std::vector<int> kinds;
    for (const BoostManager::BoostState& s : bm.activeBoost)
        if (s.time > 0 && s.boostId >= 0 && s.boostId < static_cast<int>(bm.boostList.size()))
            kinds.push_back(s.boostId);
    return kinds;
}
}  // namespace

BoostStripView* BoostStripView::Instance() { return engine::Instance<BoostStripView>(); }

void BoostStripView::Start() {
    // The colony's root has to exist by now: without it boostRoot stays null and Update returns
    // early.
    ColonyView* colony = ColonyView::Instance();
    if (!colony || !colony->root) return;
    const Theme& th = Theme::Current();
    boostRoot = colony->root->Add<Widget>("boosts");
    boostRoot->size.x = views::Scaled(kStripWidth);
    boostRoot->Column(th.space.s);
    boostRoot->layout.align = Align::Stretch;
    boostRoot->layout.justify = Justify::End;  // badges gather at the bottom, near the thumb
    boostRoot->visible = false;
}

void BoostStripView::Update() {
    BoostManager* bm = BoostManager::Instance();
    if (!bm || !boostRoot) return;
    // Only kinds and their order are compared, so a ticking time does not rebuild the badges,
    // while a boost that runs out does.
    if (RunningKinds(*bm) != shownKinds_) Rebuild();
    size_t badge = 0;
    for (const BoostManager::BoostState& s : bm->activeBoost) {
        // This must stay the same filter as in RunningKinds: the badge index moves on only for
        // states that pass, so times 5, 0 and 9 with valid ids fill badges 0 and 1.
        if (s.time <= 0 || s.boostId < 0 || s.boostId >= static_cast<int>(bm->boostList.size())) continue;
        if (badge < boostObjs.size()) boostObjs[badge++]->FindAs<Text>("time")->text = BoostManager::TimeText(s.time);
    }
    if (bm->shownBoost >= 0 && !boostDiscDialog) OpenDescription(bm->shownBoost);
    if (bm->shownBoost < 0 && boostDiscDialog) E().Modals().Close(boostDiscDialog);
}

// Relies on Update having checked the manager and boostRoot. The time labels start empty and are
// filled by the same Update.
void BoostStripView::Rebuild() {
    const Theme& th = Theme::Current();
    BoostManager* bm = BoostManager::Instance();
    shownKinds_ = RunningKinds(*bm);
    boostRoot->ClearChildren();
    boostObjs.clear();
    boostRoot->visible = !shownKinds_.empty();
    for (size_t i = 0; i < shownKinds_.size(); ++i) {
        int kind = shownKinds_[i];
        Button* bt = UiKit::MakeActionButton(*boostRoot, "boost" + std::to_string(i), "", th.colour.panelLight);
        bt->size.y = th.height.large;
        // The badge lays out its own picture and time, so the caption goes, and its pointer is
        // cleared with it.
        bt->RemoveChild(bt->label);
        bt->label = nullptr;
        bt->Column(0, Insets::All(th.space.xs));
        bt->layout.align = Align::Center;
        bt->picture = bt->Add<Image>("icon", bm->boostList[kind].sprite);
        bt->picture->size = {views::Scaled(kBadgeIcon), views::Scaled(kBadgeIcon)};
        Text* time = UiKit::MakeLabel(*bt, "time", "", th.font.caption, th.font.caption + th.space.s, th.colour.gold);
        time->size.x = views::Scaled(kStripWidth) - 2 * th.space.xs;
        time->bold = true;
        bt->onClick.AddListener([kind] {
            if (auto* boosts = BoostManager::Instance()) boosts->OnBoostClick(kind);
        });
        boostObjs.push_back(bt);
    }
}

void BoostStripView::OpenDescription(int kind) {
    const Theme& th = Theme::Current();
    BoostManager* bm = BoostManager::Instance();
    boostDiscDialog = UiKit::OpenModal(E().Modals(), "boostDialog", kDialogWidth, 0, [this] {
        // The pointer is dropped first, then the manager is told, because Update opens a new
        // dialog while shownBoost is still set.
        boostDiscDialog = nullptr;
        if (auto* boosts = BoostManager::Instance()) boosts->CloseDescription();
    });
    Panel* w = UiKit::DialogWindow(boostDiscDialog);
    w->layout.fitContent = true;
    boostDiscName = UiKit::MakeLabel(*w, "name", bm->boostList[kind].name, th.font.title, 80, th.colour.gold);
    boostDiscName->bold = true;
    boostDiscText = UiKit::MakeLabel(*w, "text", bm->boostList[kind].discr, th.font.body, 240);
    Widget* buttons = UiKit::MakeRow(*w, "buttons");
    buttons->size.y = th.height.normal;
    buttons->layout.justify = Justify::Center;
    UiKit::MakeActionButton(*buttons, "close", Loc("ok"), th.colour.good, 300)->onClick.AddListener([] {
        if (auto* boosts = BoostManager::Instance()) boosts->CloseDescription();
    });
}
