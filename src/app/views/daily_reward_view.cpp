/*
 * Keeps the daily reward's dialog in step with its controller by comparing the two on each Update
 * rather than by listening for a change. Update drops a dialog whose offer is withdrawn or
 * replaced, waits for the colony and the texts, then has Open build the window and Refresh restyle
 * it. The controller owns the choice: taps go to it and come back through its chosen flag, which
 * Refresh reads. A dialog belongs to the revision it was built for, kept in shownRevision_ and in
 * the dismissal callback.
 */
#include "app/views/daily_reward_view.h"

#include "app/views/view_texts.h"
#include "economy/boost_manager.h"
#include "quests/daily_reward_controller.h"
#include "ui/sound_factory.h"
#include "ui/ui_focus_manager.h"

using namespace engine;

namespace {
constexpr float kWindowWidth = 820;
constexpr float kCardWidth = 440;
constexpr float kPictureSide = 170;
}  // namespace

DailyRewardView* DailyRewardView::Instance() { return engine::Instance<DailyRewardView>(); }

void DailyRewardView::Update() {
    DailyRewardController* daily = DailyRewardController::Instance();
    ModalStack& modals = E().Modals();
    if (rewardCanvas && !modals.IsOpen(rewardCanvas)) rewardCanvas = nullptr;
    // A dialog built for revision 4 is closed once the controller stands at 5, and the rest of the
    // same call can open the new one. A withdrawn offer ends the call here.
    if (!daily || !daily->shown || (rewardCanvas && shownRevision_ != daily->revision)) {
        if (Panel* old = rewardCanvas) {
            // Cleared before Close, so nothing reached from there finds the old panel. The
            // dismissal callback changes nothing on this path: the offer is no longer shown or its
            // revision has moved on.
            rewardCanvas = nullptr;
            modals.Close(old);
        }
        if (!daily || !daily->shown) return;
    }
    // The colony is to be seen behind the panel: not over the loading cover, and not before the
    // texts (the card's name is a key until then).
    if (!coverGone_) {
        // Looked up until it is found missing or hidden, then remembered: a cover shown later does
        // not hold the panel back.
        Widget* cover = GetScene()->Root().Find("loadCover");
        coverGone_ = !cover || !cover->visible;
    }
    BoostManager* boosts = BoostManager::Instance();
    if (!coverGone_ || !views::TextsReady() || (boosts && !boosts->namesLocalized)) return;
    if (!rewardCanvas) Open();
    // Open can return without a dialog when there is no boost to show, so the pointer is tested
    // again.
    if (rewardCanvas) Refresh();
}

void DailyRewardView::Open() {
    const Theme& th = Theme::Current();
    DailyRewardController* daily = DailyRewardController::Instance();
    BoostManager* boosts = BoostManager::Instance();
    int kind = daily->choosedReward;
    // With three boosts, kinds 0 to 2 pass. For any other kind nothing is built, shownRevision_
    // stays as it was and Update tries again next frame.
    if (!boosts || kind < 0 || kind >= static_cast<int>(boosts->boostList.size())) return;
    const Boost& boost = boosts->boostList[static_cast<size_t>(kind)];
    shownRevision_ = daily->revision;
    // A copy for the callback, compared with the controller's revision at the moment of dismissal,
    // so that an old dialog can't accept a newer offer.
    unsigned revision = daily->revision;
    rewardCanvas = UiKit::OpenModal(E().Modals(), "dailyReward", kWindowWidth, 0, [this, revision] {
        rewardCanvas = nullptr;
        // Put away with the back key: the day's boost is the colony's all the same.
        auto* c = DailyRewardController::Instance();
        if (!c || !c->shown || c->revision != revision) return;
        // The same two calls, in the same order, as a tap on the card and then on the accept
        // button.
        c->OnRewardClick(c->choosedReward);
        c->OnAcceptClick();
    });
    Panel* w = UiKit::DialogWindow(rewardCanvas);
    w->layout.fitContent = true;
    Text* title = UiKit::MakeLabel(*w, "title", Loc("daily_title"), th.font.title, th.font.title * 1.4f, th.colour.gold);
    title->bold = true;
    dayText = UiKit::MakeLabel(*w, "day", Loc("daily_day") + " " + std::to_string(daily->shownRow), th.font.body,
                               th.font.body * 1.5f, th.colour.textDim);

    Widget* cards = UiKit::MakeColumn(*w, "cards");
    cards->layout.align = Align::Center;
    cards->layout.fitContent = true;
    boostRewardObj = UiKit::MakeActionButton(*cards, "card", "", th.colour.panelLight, kCardWidth);
    // The card holds a picture and two texts in place of the button's own label, so the label is
    // removed and its pointer cleared with it.
    boostRewardObj->RemoveChild(boostRewardObj->label);
    boostRewardObj->label = nullptr;
    boostRewardObj->radius = th.radius.large;
    boostRewardObj->Column(th.space.xs, Insets::All(th.space.m));
    boostRewardObj->layout.align = Align::Center;
    boostRewardObj->layout.fitContent = true;
    boostRewardObj->picture = views::Picture(*boostRewardObj, "icon", boost.sprite, kPictureSide);
    // The seconds are a fixed part of the text: a time of 15 reads 15:00.
    Text* minutes = UiKit::MakeLabel(*boostRewardObj, "time", std::to_string(boost.time) + ":00", th.font.title,
                                     th.font.title * 1.3f, th.colour.gold);
    minutes->bold = true;
    // The width inside the card's padding: 440 less both sides, so 400 with a padding of 20.
    minutes->size.x = kCardWidth - 2 * th.space.m;
    Text* name = UiKit::MakeLabel(*boostRewardObj, "name", boost.name, th.font.body, th.font.body * 1.5f);
    name->size.x = kCardWidth - 2 * th.space.m;
    boostRewardObj->onClick.AddListener([kind] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        if (auto* c = DailyRewardController::Instance()) c->OnRewardClick(kind);
    });

    hintText = UiKit::MakeLabel(*w, "hint", Loc("daily_hint"), th.font.caption, th.font.caption * 2.6f,
                                th.colour.textDim);
    Widget* buttons = UiKit::MakeRow(*w, "buttons");
    buttons->size.y = th.height.normal;
    buttons->layout.justify = Justify::Center;
    acceptBt = UiKit::MakeActionButton(*buttons, "acceptBt", Loc("accept"), th.colour.good, 360);
    acceptBt->onClick.AddListener([] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeSoftClickSound();
        if (auto* c = DailyRewardController::Instance()) c->OnAcceptClick();
    });
}

// Runs each frame while the dialog is up. Update has already made sure of the controller and the
// dialog, so neither is tested here.
void DailyRewardView::Refresh() {
    const Theme& th = Theme::Current();
    DailyRewardController* daily = DailyRewardController::Instance();
    bool chosen = daily->chosen;
    // The card asks for the tap until it is chosen; then it turns the accent colour and the accept opens.
    if (boostRewardObj->animator.GetBool(UiFocusManager::kFlag) != !chosen)
        boostRewardObj->animator.SetBool(UiFocusManager::kFlag, !chosen);
    boostRewardObj->color = chosen ? th.colour.accent : th.colour.panelLight;
    // Chosen, the line under the card says what the boost does (the same room: nothing moves).
    int kind = daily->choosedReward;
    BoostManager* boosts = BoostManager::Instance();
    // The choice and the list are read afresh here, not kept from Open, so the range is checked
    // again.
    if (chosen && boosts && kind >= 0 && kind < static_cast<int>(boosts->boostList.size()))
        views::SetText(hintText, boosts->boostList[static_cast<size_t>(kind)].discr);
    else
        views::SetText(hintText, Loc("daily_hint"));
    hintText->color = chosen ? th.colour.text : th.colour.textDim;
    if (acceptBt->interactable != chosen) acceptBt->interactable = chosen;
}
