/*
 * Builds and refreshes the works tab: a scroll list with one row per work, the tap streak's panel
 * and the ad button. Start lays out the fixed parts under worksRoot, while the rows wait until
 * Update finds the controller ready, since their number and pictures come from Works. Update then
 * pulls state from WorksGUIController each frame, rewriting a row's texts only when its key or
 * name changed, and empties the controller's queue of tap effects. Taps go back to the controller
 * by row index, so rows and works must keep the same order. Routines move the floating numbers,
 * the firework and the fading cover.
 */
#include "app/views/works_view.h"

#include <algorithm>

#include "app/views/view_texts.h"
#include "economy/colony_links.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {
// Layout values of the tab, in canvas units.
constexpr float kRowHeight = 236;
// Used both for the picture's size and for the lock's left edge, so the two move together. It is
// not scaled by the theme, unlike the row's height.
constexpr float kIconSide = 120;
constexpr float kTapWidth = 380;
constexpr float kNameHeight = 52;
constexpr float kBottomHeight = 210;
// Sets the ad column's width and also the inset that keeps the streak panel clear of it.
constexpr float kAdWidth = 420;
constexpr float kFxRise = 60;  // how far a tap's number floats up before it is gone
constexpr float kFireworkSide = 140;
constexpr float kLockIconSide = 64;
constexpr float kCaveBtWidth = 300;
const Color kAdColour = Color::Rgb(120, 84, 196);

// A bar, not a slider: a knob on it would stand out of its row and look draggable.
Image* MakeProgress(Widget& parent, const std::string& name, Color fill) {
    return views::Bar(parent, name, Theme::Current().height.bar, fill);
}

// One work's row: picture, name, rates and progress, the tap area on the right, and the
// lock over all but the picture and the name.
WorksView::WorkRow MakeWorkRow(Widget& list, size_t i, const std::string& sprite) {
    const Theme& th = Theme::Current();
    const float pad = th.space.m;
    WorksView::WorkRow row;
    Panel* root = list.Add<Panel>("row" + std::to_string(i));
    row.root = root;
    root->size = {100, views::Scaled(kRowHeight)};
    root->color = th.colour.panel;
    root->radius = th.radius.large;
    root->Row(th.space.m, Insets::All(pad));
    root->layout.align = Align::Stretch;

    Image* icon = root->Add<Image>("workIcon", sprite);
    icon->size = {kIconSide, kIconSide};

    Widget* info = UiKit::MakeColumn(*root, "info", th.space.xs);
    info->grow = 1;
    row.nameText = UiKit::MakeLabel(*info, "name", "", th.font.body, views::Scaled(kNameHeight));
    row.nameText->align = Text::Align::Left;
    row.nameText->bold = true;
    Widget* rates = UiKit::MakeRow(*info, "rates", th.space.xs);
    rates->size = {100, th.font.body * 1.25f};
    row.picture = rates->Add<Image>("picture");
    row.picture->size = {th.font.body * 1.25f, th.font.body * 1.25f};
    row.activeText = UiKit::MakeLabel(*rates, "activeRate", "", th.font.body, th.font.body * 1.25f, th.colour.good);
    row.activeText->align = Text::Align::Left;
    row.activeText->grow = 1;
    row.idleText = UiKit::MakeLabel(*info, "idleRate", "", th.font.caption, th.font.caption * 1.3f, th.colour.textDim);
    row.idleText->align = Text::Align::Left;
    row.slider = MakeProgress(*info, "progress", th.colour.gold);

    row.tap = root->Add<Button>("tap");
    row.tap->size = {kTapWidth, 100};
    row.tap->color = th.colour.panelLight;
    row.tap->radius = th.radius.normal;
    // Wired once: a locked work's tap does nothing.
    row.tap->onClick.AddListener([i] {
        // Only the index is captured and the controller is looked up at the tap, so a tap with no
        // controller present is ignored.
        if (auto* gui = WorksGUIController::Instance()) gui->OnRowTap(i);
    });
    row.tapPic1 = row.tap->Add<Image>("tapBg");
    // The qualified call is needed: Image has a nested type named Fill, which hides the method
    // inherited from Widget.
    row.tapPic1->Widget::Fill();
    row.tapPic1->radius = th.radius.normal;
    // The finger and the tap power along the bottom; what a tap brings floats up above them.
    row.tapPic2 = row.tap->Add<Image>("tapIcon", "emoji:👆");
    row.tapPic2->Pin(kLeft | kBottom, {th.space.s, 0, 0, th.space.xs});
    row.tapPic2->size = {th.height.small, th.height.small};
    row.tapText = row.tap->Add<Text>("tapPower");
    // The left inset is the finger's width plus a gap, so the power text starts beside the picture
    // and not over it.
    row.tapText->Pin(kHorizontal | kBottom, {th.height.small + th.space.m, 0, th.space.s, th.space.xs});
    row.tapText->size.y = th.height.small;
    row.tapText->fontSize = th.font.caption;
    row.tapText->align = Text::Align::Left;
    row.tapText->bold = true;

    row.effects = row.tap->Add<Widget>("effects");
    // The larger bottom inset keeps the floating numbers out of the strip that holds the finger
    // and the tap power.
    row.effects->Fill({th.space.xs, th.space.xs, th.space.xs, th.height.small + th.space.xs});
    row.effects->clipChildren = true;
    for (size_t lane = 0; lane < row.fx.size(); ++lane) {
        Text* fx = row.effects->Add<Text>("fx" + std::to_string(lane));
        // With anchor and pivot at the top left corner, a position counts from that corner of the
        // effects area, which is what ShowTapEffects computes with; a smaller y is higher up.
        fx->anchor = fx->pivot = {0, 0};
        fx->fontSize = th.font.caption;
        fx->bold = true;
        fx->wrap = false;
        fx->visible = false;
        row.fx[lane] = fx;
    }

    // The lock covers all but the work's picture and name, so the player sees what it guards.
    Panel* lock = root->Add<Panel>("lock");
    // Left out of the row's layout, the lock can lie over the other children without taking a
    // share of the width.
    lock->ignoreLayout = true;
    lock->Pin(kHorizontal | kBottom, {pad + kIconSide, 0, 0, 0});
    // Puts the lock's top edge right at the bottom of the name. At scale 1 the row is 236 high and
    // the lock 184 less the padding, so the lock begins 52 plus the padding from the top, where
    // the name label ends.
    lock->size = {100, views::Scaled(kRowHeight - kNameHeight) - pad};
    lock->color = th.colour.panelDark;
    lock->radius = th.radius.large;
    // The lock takes the taps itself, so they do not reach what it covers.
    lock->raycastTarget = true;
    lock->Row(th.space.m, Insets::Sym(pad, th.space.s));
    lock->layout.align = Align::Center;
    Image* lockIcon = lock->Add<Image>("icon", "emoji:🔒");
    lockIcon->size = {kLockIconSide, kLockIconSide};
    row.lockText = UiKit::MakeLabel(*lock, "text", "", th.font.body, lock->size.y - 2 * th.space.s);
    row.lockText->align = Text::Align::Left;
    row.lockText->grow = 1;
    row.caveBt = UiKit::MakeActionButton(*lock, "caveBt", "", th.colour.bad, kCaveBtWidth);
    row.caveBt->size.y = th.height.small;
    row.caveBt->visible = false;
    row.caveBt->onClick.AddListener([i] {
        if (auto* caves = engine::Instance<ICaveBattles>()) caves->StartCaveBattle(static_cast<int>(i));
    });
    row.lockNotice = lock;
    // Only the first row starts open. The others stay locked until RefreshRow has a state to show.
    lock->visible = i > 0;
    return row;
}

}  // namespace

WorksView* WorksView::Instance() { return engine::Instance<WorksView>(); }

void WorksView::Start() {
    const Theme& th = Theme::Current();
    activeColor = Color::Rgb(96, 180, 110);
    disabledColor = th.colour.disabled;
    // Without worksRoot nothing is built, and Update checks the same pointer before it touches any
    // widget made here.
    if (worksRoot) BuildTab();
}

// Translated captions start empty and are collected in forTranslate with their keys, because the
// texts may not be read yet; Update fills them all in one pass. A new fixed caption needs an entry
// there or it stays blank.
void WorksView::BuildTab() {
    const Theme& th = Theme::Current();
    Widget& tab = *worksRoot;
    tab.Column(th.space.s);
    tab.layout.align = Align::Stretch;

    Text* title = UiKit::MakeLabel(tab, "title", "", th.font.title, th.font.title * 1.3f);
    title->align = Text::Align::Left;
    title->bold = true;
    title->noOverlap = true;  // the layout check: never under the resource bar
    forTranslate.push_back({title, "works_title"});
    // Room for three lines: the Russian hint takes two at the smallest size.
    Text* hint = UiKit::MakeLabel(tab, "hint", "", th.font.caption, th.font.caption * 3.6f, th.colour.textDim);
    hint->align = Text::Align::Left;
    forTranslate.push_back({hint, "works_hint"});

    // The call hands back the list's content widget through rowsContent, the parent BuildRows
    // needs. Growing gives the list the height left between the hint and the bottom strip.
    UiKit::MakeScrollList(tab, "rows", &rowsContent)->grow = 1;

    Widget* bottom = tab.Add<Widget>("bottom");
    bottom->size = {100, views::Scaled(kBottomHeight)};
    Panel* streak = bottom->Add<Panel>("streak");
    streak->Fill({0, 0, kAdWidth + th.space.m, 0});
    streak->color = th.colour.panel;
    streak->radius = th.radius.normal;
    streak->Column(th.space.xs, Insets::All(th.space.m));
    streak->layout.align = Align::Stretch;
    streak->visible = false;
    tapStreakObject = streak;
    Widget* head = UiKit::MakeRow(*streak, "head");
    head->size = {100, th.font.title * 1.3f};
    Text* label = UiKit::MakeLabel(*head, "label", "", th.font.body, th.font.title * 1.3f, th.colour.textDim);
    label->align = Text::Align::Left;
    label->grow = 1;
    forTranslate.push_back({label, "streak"});
    // The text here only holds the place: Update overwrites it with the current power once the
    // controller is ready.
    streakText = UiKit::MakeLabel(*head, "power", "x1.1", th.font.title, th.font.title * 1.3f, th.colour.gold);
    streakText->size.x = 200;
    streakText->align = Text::Align::Right;
    streakText->bold = true;
    streakTimeSlider = MakeProgress(*streak, "time", th.colour.accent);
    streakProgressSlider = MakeProgress(*streak, "progress", th.colour.gold);

    Widget* ad = UiKit::MakeColumn(*bottom, "ad", th.space.xs);
    ad->Pin(kRight | kVertical);
    ad->size = {kAdWidth, views::Scaled(kBottomHeight)};
    workAdBt = ad->Add<Button>("adBt");
    workAdBt->grow = 1;
    workAdBt->color = kAdColour;
    workAdBt->disabledColor = th.colour.disabled;
    workAdBt->radius = th.radius.normal;
    workAdBt->Row(th.space.s, Insets::Sym(th.space.s, th.space.xs));
    workAdBt->layout.align = Align::Center;
    workAdBt->picture = workAdBt->Add<Image>("icon", "emoji:📺");
    workAdBt->picture->size = {th.height.small, th.height.small};
    workAdText = UiKit::MakeLabel(*workAdBt, "caption", "", th.font.body, th.height.normal);
    workAdText->grow = 1;
    workAdText->bold = true;
    workAdBt->label = workAdText;
    forTranslate.push_back({workAdText, "work_ad"});
    workAdBt->onClick.AddListener([] {
        if (auto* gui = WorksGUIController::Instance()) gui->OnWorkAdClick();
    });
    Image* track = ad->Add<Image>("adFill");
    track->size = {100, th.height.bar};
    track->color = Color::Rgb(16, 18, 24);
    track->radius = th.height.bar / 2;
    workAdFill = track->Add<Image>("fill");
    workAdFill->Widget::Fill();
    workAdFill->color = th.colour.gold;
    workAdFill->fill = Image::Fill::Horizontal;
    workAdFill->radius = th.height.bar / 2;
    workAdFill->fillAmount = 0;
    // WorkAdButtonLogic does nothing until it has a text, so this assignment is what starts the
    // caption's colour pulse.
    if (auto* pulse = engine::Instance<WorkAdButtonLogic>()) pulse->text = workAdText;

    // The streak's firework goes off just above the streak display.
    fireworkPoint = tab.Add<Widget>("firework");
    fireworkPoint->ignoreLayout = true;
    // Centres the firework on the top edge of the bottom strip: at scale 1 the inset is 210 - 70 =
    // 140, so the square reaches from 140 to 280 above the tab's bottom, with its middle at 210.
    fireworkPoint->Pin(kBottom, {0, 0, 0, views::Scaled(kBottomHeight) - kFireworkSide / 2});
    fireworkPoint->size = {kFireworkSide, kFireworkSide};
}

void WorksView::BuildRows() {
    Works* w = Works::Instance();
    // The rows are made once; a second pass would add duplicates to the list. If Works is absent
    // or has no works yet, nothing is added and Update tries again on the next frame.
    if (!w || !rowsContent || !workObjects.empty()) return;
    for (size_t i = 0; i < w->works.size(); ++i) workObjects.push_back(MakeWorkRow(*rowsContent, i, w->works[i].sprite));
}

void WorksView::Update() {
    auto* gui = WorksGUIController::Instance();
    if (!gui || !worksRoot) return;
    // This comes before the ready check, so the fixed captions appear as soon as the texts are
    // read, even while the rows still wait for the controller.
    if (!translated_ && LocalizationManager::instance && LocalizationManager::instance->isReady) {
        translated_ = true;
        for (auto& [text, key] : forTranslate) text->text = Loc(key);
    }
    if (!gui->ready) return;
    if (workObjects.empty()) BuildRows();
    if (!coverStarted_) {
        // Set before the routine starts, so that later frames do not launch a second fade over the
        // same cover.
        coverStarted_ = true;
        StartRoutine(CoverFade());
    }

    Works* w = Works::Instance();
    // The rows are drawn only while the works tab shows, and their texts change only
    // when what they say changed.
    if (w && worksRoot->VisibleInTree())
        for (size_t i = 0; i < workObjects.size() && i < w->works.size(); ++i) RefreshRow(i, w->works[i], *gui);

    tapStreakObject->visible = gui->streakShown;
    // The power is read even while the streak is hidden, so streakLvl must be a valid index into
    // streaksPowers from the moment the controller is ready.
    streakText->text = "x" + WorksGUIController::RateNumber(gui->streaksPowers[gui->streakLvl]);
    streakTimeSlider->fillAmount = gui->StreakTimeLeft();
    streakProgressSlider->fillAmount = gui->StreakProgress();
    workAdBt->interactable = gui->AdAvailable();
    workAdFill->fillAmount = gui->AdFill();
    // Runs whether or not the tab shows, so tap effects do not pile up in the queue and burst out
    // when the player comes back.
    ShowTapEffects(*gui);
    SyncFirstTapAdvice(*gui);
}

void WorksView::ShowTapEffects(WorksGUIController& gui) {
    const Theme& th = Theme::Current();
    for (const auto& e : gui.tapEffects) {
        // An effect for a row that does not exist is dropped, and the clear after the loop
        // discards it with the rest.
        if (e.row < 0 || e.row >= static_cast<int>(workObjects.size())) continue;
        WorkRow& row = workObjects[static_cast<size_t>(e.row)];
        // The lanes take turns; a lane's new number replaces the one still floating there.
        auto lane = static_cast<size_t>(row.nextLane);
        row.nextLane = (row.nextLane + 1) % static_cast<int>(row.fx.size());
        // The old routine must stop first. Otherwise two routines would move the same text, and
        // the earlier one would hide the new number before its time.
        if (row.fxRoutine[lane]) StopRoutine(row.fxRoutine[lane]);
        Text* fx = row.fx[lane];
        const Rect area = row.effects->world;
        const float laneWidth = area.w / static_cast<float>(row.fx.size());
        fx->text = e.text;
        fx->size = {laneWidth, th.font.caption * 1.4f};
        // The number starts at the bottom of its lane. The lower bound of zero keeps it from
        // starting above the area when that is shorter than the text.
        fx->pos = {laneWidth * static_cast<float>(lane), std::max(0.f, area.h - fx->size.y)};
        fx->color = e.boosted ? th.colour.gold : th.colour.text;
        // A reused lane was left hidden and partly faded by its last run, so both opacity and
        // visibility are restored here.
        fx->opacity = 1;
        fx->visible = true;
        fx->animator.SetTrigger("FloatUp");
        row.lastFx = fx;
        row.fxRoutine[lane] = StartRoutine(FloatNumber(fx));
    }
    gui.tapEffects.clear();
    // Level-ups are counted rather than flagged, and only a difference matters: two of them
    // between frames still set off one firework.
    if (gui.streakLevelUps != levelUpsShown_) {
        levelUpsShown_ = gui.streakLevelUps;
        // Each firework is a new widget that HideEffect removes at the end, so one can start while
        // another is still rising.
        Image* fw = fireworkPoint->Add<Image>("firework", "emoji:🎆");
        fw->Widget::Fill();
        StartRoutine(HideEffect(fw));
    }
}

// Brings the dialog in line with the controller's firstTapAdvice flag on every frame: opens it
// once while the flag is set, closes it when the flag drops.
void WorksView::SyncFirstTapAdvice(WorksGUIController& gui) {
    ModalStack& modals = engine::E().Modals();
    // The dialog may have been closed elsewhere, so the modal stack is asked first and a stale
    // pointer is dropped before anything below uses it.
    if (firstTapDialog && !modals.IsOpen(firstTapDialog)) firstTapDialog = nullptr;
    if (!gui.firstTapAdvice) {
        if (firstTapDialog) modals.Close(firstTapDialog);
        firstTapDialog = nullptr;
        return;
    }
    if (firstTapDialog) return;
    const Theme& th = Theme::Current();
    // The back key closes it too; either way the advice is done.
    firstTapDialog = UiKit::OpenModal(modals, "firstTap", 820, 640, [] {
        // The view is looked up again instead of captured, so the callback holds no pointer to it.
        // Clearing firstTapDialog lets a later advice open a new dialog.
        if (auto* v = WorksView::Instance()) v->firstTapDialog = nullptr;
        if (auto* g = WorksGUIController::Instance()) g->OnFirstTapObjCloseClick();
    });
    Panel* window = UiKit::DialogWindow(firstTapDialog);
    window->layout.align = Align::Stretch;
    Image* icon = window->Add<Image>("icon", "emoji:👆");
    icon->size = {100, th.height.large};
    Text* text = UiKit::MakeLabel(*window, "text", Loc("first_tap"), th.font.body, 100);
    text->grow = 1;
    Button* ok = UiKit::MakeActionButton(*window, "close", Loc("ok"), th.colour.good);
    // The listener captures this local copy because the member can be null or point to another
    // dialog by the time the button is tapped.
    Panel* dialog = firstTapDialog;
    ok->onClick.AddListener([dialog] { engine::E().Modals().Close(dialog); });
}

Routine WorksView::CoverFade() {
    co_await WaitForSecondsRealtime(0.2);
    auto* gui = WorksGUIController::Instance();
    // Looked up after the wait, so the controller and its answer are those of the moment the fade
    // would begin.
    if (!loadScreen || !gui || !gui->CoverMayFade()) co_return;
    while (loadScreen->opacity > 0) {
        // Two units of opacity a second take a full cover away in half a second. A frame of 0.05 s
        // removes 0.1, and unscaled time keeps the fade going when game time is slowed or stopped.
        loadScreen->opacity = std::max(0.f, loadScreen->opacity - 2.f * static_cast<float>(E().Time().unscaledDeltaTime));
        co_await NextFrame();
    }
    // Hidden before the opacity goes back to 1, with no wait between, so the full cover is not
    // drawn again; the next time it is shown it starts opaque.
    loadScreen->visible = false;
    loadScreen->opacity = 1;
}

Routine WorksView::FloatNumber(Text* number) {
    const int steps = 10;
    for (int i = 0; i < steps; ++i) {
        co_await WaitForSecondsRealtime(0.05);
        number->pos.y -= kFxRise / steps;
        number->opacity -= 0.08f;
    }
    number->visible = false;
}

// Rises and fades at the same pace as FloatNumber, but the widget is made for one use and so is
// removed from its parent instead of hidden.
Routine WorksView::HideEffect(Widget* effect) {
    for (int i = 0; i < 10; ++i) {
        co_await WaitForSecondsRealtime(0.05);
        effect->pos.y -= 6;
        effect->opacity -= 0.08f;
    }
    if (effect->Parent()) effect->Parent()->RemoveChild(effect);
}

void WorksView::RefreshRow(size_t i, const Work& work, WorksGUIController& gui) {
    const Theme& th = Theme::Current();
    WorkRow& row = workObjects[i];
    // Progress moves continuously, so it is set before the early return that guards the texts.
    row.slider->fillAmount = gui.RowProgress(i);
    WorksGUIController::RowKey key = gui.RowState(i);
    // The name is compared apart from the key, so a changed name alone also redraws the row. The
    // shown flag forces the first pass, when the stored key means nothing yet.
    if (row.shown && key == row.key && row.shownName == work.workName) return;
    row.shown = true;
    row.key = key;
    row.shownName = work.workName;

    row.tapPic1->color = work.isAvailable ? activeColor : disabledColor;
    row.tapPic2->color = work.isAvailable ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.4f};
    if (auto* res = ResoursesManager::Instance()) row.picture->sprite = res->GetResourseSprite(static_cast<int>(work.resType));
    row.activeText->color = work.isAvailable ? th.colour.good : th.colour.textDim;
    std::string rate = WorksGUIController::ActiveRateText(key.workRate, key.activeRate);
    // A rate to show lifts the lock for now; the mine check below can put it back. An empty rate
    // leaves both the text and the lock as they were.
    if (!rate.empty()) {
        row.activeText->text = rate;
        row.lockNotice->visible = false;
    }
    // The mine's condition comes before the cave's: while it is unmet the row gives that reason,
    // replaces any rate with the unavailable text and offers no cave battle.
    if (!key.mineMet) {
        row.lockNotice->visible = true;
        row.lockText->text = WorksGUIController::LockText(i, key);
        row.activeText->text = Loc("unavailable");
        row.caveBt->visible = false;
    } else if (!key.caveCleared) {
        // This case sets the lock's text and button but not its visibility, which stays as the
        // rate step above left it.
        row.lockText->text = WorksGUIController::LockText(i, key);
        row.caveBt->visible = true;
        // Without a hook for cave battles the button still shows, but cannot be pressed.
        row.caveBt->interactable = key.caveHook;
        row.caveBt->label->text = Loc("to_clear");
    } else {
        row.caveBt->visible = false;
    }
    row.nameText->text = work.workName;
    row.idleText->text = WorksGUIController::IdleRateText(key.idleRate);
    row.tapText->text = gui.TapPowerText(key.tapRate);
    // A locked work has nothing to tap: no button peeks out of its lock.
    row.tap->visible = !row.lockNotice->visible;
}

// Swings the caption's colour back and forth between two colours. The phase t_ moves with game
// time even while the caption is hidden, but the colour is written only at limited steps.
void WorkAdButtonLogic::Update() {
    if (!text) return;
    float dt = static_cast<float>(engine::E().Time().deltaTime);
    t_ += dt * _colorChangeSpeed * dir_;
    // At either end the phase is clamped and the direction turned, so a long frame cannot push the
    // mix outside the two colours.
    if (t_ >= 1) { t_ = 1; dir_ = -1; }
    if (t_ <= 0) { t_ = 0; dir_ = 1; }
    // A few steps a second, and only while it shows: each step repaints the caption.
    sinceStep_ += static_cast<float>(engine::E().Time().unscaledDeltaTime);
    // While the caption is hidden sinceStep_ keeps growing, so the colour is usually refreshed on
    // the first frame it shows again.
    if (sinceStep_ < 1.f / kStepsPerSecond || !text->VisibleInTree()) return;
    sinceStep_ = 0;
    // Linear mix per channel: from 0.2 to 1.0 at a phase of 0.25 gives 0.2 + 0.8 * 0.25 = 0.4.
    auto mix = [&](float a, float b) { return a + (b - a) * t_; };
    text->color = {mix(_textColor0.r, _textColor1.r), mix(_textColor0.g, _textColor1.g),
                   mix(_textColor0.b, _textColor1.b), 1};
}
