/*
 * Turns the event manager's state into modal dialogs for the defence, the enemy waves and a lost
 * fight. The manager's signals only set dirty flags; the next Update that finds the texts ready
 * acts on them. Sync compares the manager's flags with the dialogs now open and opens or closes
 * the difference, while RefreshDefence changes just the close button and the time left. In the
 * other direction, each dialog's close callback drops the view's pointer and reports to the
 * manager, so a button and the back key end in the same call.
 */
#include "app/views/events_dialogs_view.h"

#include "app/views/view_texts.h"
#include "battle/units_manager.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "core/threat.h"
#include "events/event_manager.h"

using namespace engine;

namespace {
constexpr float kWidth = 900;
constexpr float kIcon = 72;
constexpr int kWaveSlots = 8;
constexpr float kWaveHeight = 180;

// Read from the theme at each call, so it follows the current font size. The title, the header
// row, its close button and the window height sums share it and have to agree.
float TitleHeight() { return Theme::Current().font.title * 1.4f; }

// "Attack in: 3 min. 9 s.", or that the enemy is here.
std::string WhenText(int seconds) {
    // Zero and negative seconds both count as due, so a countdown that overshoots never shows a
    // negative time.
    return seconds > 0 ? Loc("event_alert_in") + ": " + MiscFunc::TimeToString(seconds) : Loc("event_alert_now");
}

// A square button showing a picture.
Button* IconButton(Widget& parent, const std::string& name, const std::string& icon, float side) {
    const Theme& th = Theme::Current();
    Button* b = UiKit::MakeActionButton(parent, name, "", th.colour.panelLight, side);
    b->size.y = side;
    b->Row(0);
    b->layout.align = Align::Center;
    b->layout.justify = Justify::Center;
    if (b->label) b->label->visible = false;
    Image* pic = b->Add<Image>("icon", icon);
    // The picture takes 0.55 of the side: a button of 100 gets a picture of 55, centred by the row
    // layout above.
    pic->size = {side * 0.55f, side * 0.55f};
    return b;
}

Text* Title(Widget& parent, const std::string& text) {
    const Theme& th = Theme::Current();
    Text* t = UiKit::MakeLabel(parent, "title", text, th.font.title, TitleHeight(), th.colour.gold);
    t->bold = true;
    return t;
}

// "❤ -2  Damage on defeat"
void DamageRow(Widget& parent, const std::string& damage, const std::string& caption) {
    const Theme& th = Theme::Current();
    Widget* row = UiKit::MakeRow(parent, "damage", th.space.s);
    row->size = {100, th.height.small};
    row->layout.align = Align::Center;
    row->layout.justify = Justify::Center;
    row->Add<Image>("icon", "emoji:❤️")->size = {views::Scaled(kIcon), views::Scaled(kIcon)};
    Text* value = UiKit::MakeLabel(*row, "value", damage, th.font.title, th.height.small, th.colour.bad);
    value->bold = true;
    value->size.x = 140;
    // With no caption, as in the defeat panel, the row holds just the heart and the number, and
    // they stay centred. A caption grows to take the rest of the width.
    if (!caption.empty()) UiKit::MakeLabel(*row, "caption", caption, th.font.body, th.height.small, th.colour.textDim)->grow = 1;
}

}  // namespace

// Both dirty flags start set, so whatever the manager already held before these connections is
// picked up by the first Update. The listeners only set a flag, which lets several changes in one
// frame cost a single pass.
void EventsDialogsView::Start() {
    if (auto* em = EventManager::Instance()) {
        dialogs_ = em->dialogsChanged.Connect([this] { dialogsDirty_ = true; });
        alert_ = em->alertChanged.Connect([this] { timeDirty_ = true; });
    }
}

void EventsDialogsView::Update() {
    if (!dialogsDirty_ && !timeDirty_) return;
    // The flags stay set on this return, so the work is tried again on the next frame instead of
    // being lost.
    if (!EventManager::Instance() || !views::TextsReady()) return;
    if (dialogsDirty_) {
        // Cleared before Sync, not after: closing the defence dialog sets the flag again from its
        // callback, and that request must survive until the next frame.
        dialogsDirty_ = false;
        Sync();
    }
    if (timeDirty_ && defenceDialog) RefreshDefence();
    // Dropped even with no defence dialog open, because OpenDefence reads the current seconds
    // itself.
    timeDirty_ = false;
}

void EventsDialogsView::Sync() {
    auto* em = EventManager::Instance();
    ModalStack& modals = E().Modals();
    // Pointers to panels the stack no longer has are forgotten first. The steps below take a
    // non-null pointer to mean an open dialog, so a stale one would block a new dialog or lead to
    // widgets that are gone.
    if (defenceDialog && !modals.IsOpen(defenceDialog)) defenceDialog = nullptr;
    if (enemyDialog && !modals.IsOpen(enemyDialog)) enemyDialog = nullptr;
    if (failCanvas && !modals.IsOpen(failCanvas)) failCanvas = nullptr;

    // A fight's result before an event come due with it: dialogs show in the order they come.
    if (em->failShown && !failCanvas) OpenFail();
    if (!em->failShown && failCanvas) {
        modals.Close(failCanvas);
        failCanvas = nullptr;
    }

    // Needs the open flag, an event to show and no departure under way, so setting `leaving` also
    // takes down a dialog that is already open.
    bool defence = em->defenceIsOpened && em->defenceEvent && !em->leaving;
    // Another event needs a new dialog: the damage text and the event behind the two buttons are
    // set only in OpenDefence, and RefreshDefence would leave the old ones in place.
    if (defenceDialog && (!defence || shownDefence_ != em->defenceEvent)) {
        modals.Close(defenceDialog);
        defenceDialog = nullptr;
    }
    if (defence && !defenceDialog) OpenDefence();
    if (defenceDialog) RefreshDefence();  // the close button comes and goes with the event's state

    // The event is checked here because OpenEnemies reads its stack without a check.
    if (em->wavesShown && !enemyDialog && em->wavesEvent) OpenEnemies();
    if (!em->wavesShown && enemyDialog) {
        modals.Close(enemyDialog);
        enemyDialog = nullptr;
    }
}

void EventsDialogsView::OpenDefence() {
    auto* em = EventManager::Instance();
    const Theme& th = Theme::Current();
    // Keeps the event alive as well as marking which one is shown. While it is held, no new event
    // can get the same address and pass for this one in Sync's comparison.
    shownDefence_ = em->defenceEvent;
    const bool byAlert = em->defenceByAlert;
    // The window height is summed from the rows built below, so a row added or resized there has
    // to be counted here too.
    float height = 2 * th.space.l + TitleHeight() + th.font.body * 4 + th.height.small + th.font.body * 1.5f +
                   th.height.normal + 5 * th.space.m;
    // The back key closes it only where the close button does: a due event opens it again.
    defenceDialog = UiKit::OpenModal(E().Modals(), "defenceDialog", kWidth, height, [] {
        // The view is looked up when the dialog closes instead of being captured, so the callback
        // does not depend on a kept pointer to it. The button and label pointers go along with the
        // dialog, since they belong to its window.
        if (auto* v = E().FindObjectOfType<EventsDialogsView>()) {
            v->defenceDialog = nullptr;
            v->defenceClose = nullptr;
            v->defenceWhen = nullptr;
            v->dialogsDirty_ = true;  // a due event opens it again
        }
        if (auto* m = EventManager::Instance()) m->CloseDefenceDialog();
    });
    Panel* window = UiKit::DialogWindow(defenceDialog);
    Widget* header = UiKit::MakeRow(*window, "header", th.space.s);
    header->size = {100, TitleHeight()};
    header->layout.align = Align::Center;
    Title(*header, Loc("defence_title"))->grow = 1;
    defenceClose = IconButton(*header, "close", "emoji:✖️", TitleHeight());
    defenceClose->visible = byAlert;
    // The listener gets its own copy of the pointer, so it closes this panel whatever
    // `defenceDialog` holds by then.
    Panel* dialog = defenceDialog;
    defenceClose->onClick.AddListener([dialog] {
        // Closed only while the event is ahead: by the time of the tap it may be due.
        auto* m = EventManager::Instance();
        if (!m || m->defenceByAlert) E().Modals().Close(dialog);
    });

    UiKit::MakeLabel(*window, "text", Loc("defence_text"), th.font.body, th.font.body * 4);
    DamageRow(*window, em->defenceText, Loc("defence_damage"));
    defenceWhen = UiKit::MakeLabel(*window, "when", "", th.font.body, th.font.body * 1.5f, th.colour.textDim);
    // Remembered so that RefreshDefence leaves the label alone until the seconds differ.
    shownSeconds_ = em->defenceSeconds;
    views::SetText(defenceWhen, WhenText(shownSeconds_));

    Widget* buttons = UiKit::MakeRow(*window, "buttons", th.space.m);
    buttons->size = {100, th.height.normal};
    Button* details = UiKit::MakeActionButton(*buttons, "details", Loc("defence_details"), th.colour.panelLight);
    Button* fight = UiKit::MakeActionButton(*buttons, "fight", Loc("defence_fight"), th.colour.bad);
    details->grow = fight->grow = 1;
    // The listeners hold the event weakly, so the buttons do not prolong its life. The fight
    // starts only if the event still exists at the time of the tap.
    std::weak_ptr<Event> ev = shownDefence_;
    details->onClick.AddListener([ev] {
        if (auto* m = EventManager::Instance()) m->OnDetailClick(ev.lock());
    });
    fight->onClick.AddListener([ev] {
        if (auto* m = EventManager::Instance())
            if (auto e = ev.lock()) m->DoManualBttle(e);
    });
}

// Relies on Update having checked the manager and on the defence dialog being open. Each widget is
// written only when its value differs, so a second call in the same frame, right after Sync,
// changes nothing.
void EventsDialogsView::RefreshDefence() {
    auto* em = EventManager::Instance();
    if (defenceClose && defenceClose->visible != em->defenceByAlert) defenceClose->visible = em->defenceByAlert;
    if (defenceWhen && em->defenceSeconds != shownSeconds_) {
        shownSeconds_ = em->defenceSeconds;
        views::SetText(defenceWhen, WhenText(shownSeconds_));
    }
}

void EventsDialogsView::OpenEnemies() {
    auto* em = EventManager::Instance();
    const Theme& th = Theme::Current();
    const auto& stack = em->wavesEvent->stack;
    // Room for four waves at most, and the rest scroll. Two waves take 2 * 180 plus two gaps; six
    // take the same as four, 4 * 180 plus four gaps.
    float listHeight = std::min(4.f, static_cast<float>(stack.size())) * (kWaveHeight + th.space.s);
    float height = 2 * th.space.l + TitleHeight() + listHeight + th.height.normal + 3 * th.space.m;
    enemyDialog = UiKit::OpenModal(E().Modals(), "enemyDialog", kWidth, height, [] {
        if (auto* v = E().FindObjectOfType<EventsDialogsView>()) v->enemyDialog = nullptr;
        if (auto* m = EventManager::Instance()) m->CloseEnemyDialog();
    });
    Panel* window = UiKit::DialogWindow(enemyDialog);
    Panel* dialog = enemyDialog;
    Widget* header = UiKit::MakeRow(*window, "header", th.space.s);
    header->size = {100, TitleHeight()};
    header->layout.align = Align::Center;
    Title(*header, Loc("enemy_waves_title"))->grow = 1;
    IconButton(*header, "close", "emoji:✖️", TitleHeight())
        ->onClick.AddListener([dialog] { E().Modals().Close(dialog); });

    Widget* list = nullptr;
    ScrollView* scroll = UiKit::MakeScrollList(*window, "waves", &list, th.space.s);
    scroll->grow = 1;
    // The old entries point into the previous dialog's panels. The list is refilled only here, so
    // its pointers hold only while that dialog is open.
    wavesList.clear();
    auto* units = UnitsManager::Instance();
    for (size_t i = 0; i < stack.size(); ++i) {
        Panel* wave = list->Add<Panel>("wave" + std::to_string(i));
        wave->color = th.colour.panelLight;
        wave->radius = th.radius.normal;
        wave->size = {100, kWaveHeight};
        wave->Column(th.space.xs, Insets::All(th.space.s));
        wave->layout.align = Align::Stretch;
        UiKit::MakeLabel(*wave, "title", Loc("wave_title") + " " + std::to_string(i + 1), th.font.body, th.font.body * 1.3f);
        Widget* pics = UiKit::MakeRow(*wave, "pics", th.space.xs);
        pics->size = {100, kIcon};
        // Every wave gets the same eight slots, and those past its last unit are hidden: a wave of
        // three shows slots 0 to 2 and hides 3 to 7. Eight pictures of 72 take 576 of the 900
        // width before gaps.
        for (int j = 0; j < kWaveSlots; ++j) {
            bool has = static_cast<size_t>(j) < stack[i].size();
            std::string sprite = has && units ? units->FindUnitById(stack[i][static_cast<size_t>(j)])->sprite : "";
            Image* pic = pics->Add<Image>("pic" + std::to_string(j), sprite);
            pic->size = {kIcon, kIcon};
            pic->visible = has;
        }
        wavesList.push_back(wave);
    }
    UiKit::MakeActionButton(*window, "close2", Loc("close"), th.colour.accent)
        ->onClick.AddListener([dialog] { E().Modals().Close(dialog); });
}

void EventsDialogsView::OpenFail() {
    auto* em = EventManager::Instance();
    const Theme& th = Theme::Current();
    float height = 2 * th.space.l + TitleHeight() + th.height.small + th.font.body * 3 + th.height.normal + 3 * th.space.m;
    // The ok button only closes the panel; this callback passes the result on, so leaving by the
    // back key counts as ok too.
    failCanvas = UiKit::OpenModal(E().Modals(), "failCanvas", kWidth, height, [] {
        if (auto* v = E().FindObjectOfType<EventsDialogsView>()) v->failCanvas = nullptr;
        if (auto* m = EventManager::Instance()) m->OnFailOkClick();
    });
    Panel* window = UiKit::DialogWindow(failCanvas);
    // A lost defence: the enemy broke in; a lost camp attack: the squad fell back.
    Title(*window, Loc(em->failCamp ? "camp_fail_title" : "fail_title"));
    DamageRow(*window, em->failDamageText, "");
    // The manager's own message goes first; the stock text, chosen by the kind of fight, fills in
    // only when that message is empty.
    std::string message = em->failMessage.empty() ? Loc(em->failCamp ? "camp_fail_text" : "fail_text") : em->failMessage;
    UiKit::MakeLabel(*window, "message", message, th.font.body, th.font.body * 3);
    Panel* dialog = failCanvas;
    UiKit::MakeActionButton(*window, "ok", Loc("ok"), th.colour.good)
        ->onClick.AddListener([dialog] { E().Modals().Close(dialog); });
}
