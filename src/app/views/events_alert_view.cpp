#include "app/views/events_alert_view.h"

#include "app/views/colony_view.h"
#include "app/views/title_view.h"
#include "app/views/view_texts.h"
#include "events/event_generator.h"
#include "events/event_manager.h"
#include "quests/quest_manager.h"

using namespace engine;

namespace {
constexpr float kNoticeWidth = 860;
constexpr float kIcon = 64;
}  // namespace

void EventsAlertView::Start() {
    const Theme& th = Theme::Current();
    // Over the bottom of the colony's ground: it moves with the ground when the room around changes.
    ColonyView* colony = ColonyView::Instance();
    if (!colony || !colony->ground) return;
    alertRow = UiKit::MakeRow(*colony->ground, "eventsAlert", th.space.s);
    alertRow->ignoreLayout = true;
    // At a larger UI scale the longest note takes three lines of the caption.
    const float rowHeight = th.height.small + (th.scale > 1 ? th.font.caption : 0);
    alertRow->size = {100, rowHeight};
    alertRow->Pin(kHorizontal | kBottom, {th.space.s, 0, th.space.s, th.space.s});
    // The plots keep clear of it.
    colony->ground->layout.padding.bottom += rowHeight;

    eventsBt = UiKit::MakeActionButton(*alertRow, "eventsBt", "", th.colour.panelLight, th.height.small);
    eventsBt->size.y = th.height.small;
    eventsBt->Row(0);
    eventsBt->layout.align = Align::Center;
    eventsBt->layout.justify = Justify::Center;
    if (eventsBt->label) eventsBt->label->visible = false;
    eventsIcon_ = eventsBt->Add<Image>("icon", "emoji:🛡️");
    eventsIcon_->size = {kIcon * 0.8f, kIcon * 0.8f};
    // Always answers: the defence dialog of a pending event, or when the next one comes; while
    // the quests keep it locked, what opens it.
    eventsBt->onClick.AddListener([] {
        if (auto* q = QuestManager::Instance(); q && !q->ButtonEnabled(QuestManager::EVENTS_BT)) {
            views::TellLocked(q->ButtonRequirement(QuestManager::EVENTS_BT));
            return;
        }
        if (auto* em = EventManager::Instance()) em->OnEventsBtClick();
    });
    // The alert itself is a button: a tap opens the defence dialog for the nearest event.
    Button* alert = alertRow->Add<Button>("alert");
    alert->color = th.colour.bad;
    alert->radius = th.radius.normal;
    alert->grow = 1;
    alert->size.y = rowHeight;
    alert->Row(th.space.s, Insets::Sym(th.space.s, 0));
    alert->layout.align = Align::Center;
    alert->onClick.AddListener([] {
        if (auto* em = EventManager::Instance()) em->OnAttackAlertClick();
    });
    alertObj = alert;
    alertIcon = alert->Add<Image>("icon", "emoji:⚔️");
    alertIcon->size = {kIcon * 0.8f, kIcon * 0.8f};
    alertText = UiKit::MakeLabel(*alert, "text", "", th.scale > 1 ? th.font.caption : th.font.body, rowHeight);
    alertText->grow = 1;
    alertText->bold = true;
    alert->visible = false;
    auto tell = [this] { dirty_ = true; };
    if (auto* em = EventManager::Instance()) {
        noteRevision_ = em->eventsNoteRevision;
        dialogs_ = em->dialogsChanged.Connect(tell);
        alert_ = em->alertChanged.Connect(tell);
    }
    if (auto* eg = EventGenerator::Instance()) notices_ = eg->noticesChanged.Connect(tell);
    // Of the quests' changes only the lock of the events button matters here.
    if (auto* q = QuestManager::Instance())
        quests_ = q->changed.Connect([this] {
            auto* m = QuestManager::Instance();
            if (m && !m->ButtonEnabled(QuestManager::EVENTS_BT) != eventsLocked_) dirty_ = true;
        });
}

void EventsAlertView::OpenNotice(const char* name, const char* titleKey, const std::string& text, bool sudden) {
    const Theme& th = Theme::Current();
    float height = 2 * th.space.l + th.font.title * 1.4f + th.font.body * 5 + th.height.normal + 2 * th.space.m;
    Panel* dialog = UiKit::OpenModal(E().Modals(), name, kNoticeWidth, height, [this, sudden] {
        (sudden ? suddenBanner : eventAlertCanvas) = nullptr;
        if (auto* eg = EventGenerator::Instance()) {
            if (sudden)
                eg->CloseSuddenBanner();
            else
                eg->CloseEventAlert();
        }
    });
    Panel* window = UiKit::DialogWindow(dialog);
    Text* title = UiKit::MakeLabel(*window, "title", Loc(titleKey), th.font.title, th.font.title * 1.4f, th.colour.gold);
    title->bold = true;
    UiKit::MakeLabel(*window, "text", text, th.font.body, th.font.body * 5)->grow = 1;
    Button* ok = UiKit::MakeActionButton(*window, "ok", Loc("ok"), th.colour.good);
    ok->onClick.AddListener([dialog] { E().Modals().Close(dialog); });
    (sudden ? suddenBanner : eventAlertCanvas) = dialog;
}

void EventsAlertView::Update() {
    // The note goes after its time: the one thing here that no manager tells.
    if (noteShown_ && E().Time().unscaledTime >= noteUntil_) dirty_ = true;
    if (dirty_) Sync();
}

void EventsAlertView::Sync() {
    auto* em = EventManager::Instance();
    auto* eg = EventGenerator::Instance();
    if (!alertRow || !em) return;
    // On the way to a battle the loading screen covers the colony.
    if (em->leaving && !coverShown_) {
        coverShown_ = true;
        if (auto* cover = E().FindObjectOfType<LoadingView>(); cover && cover->loadingScreen) {
            cover->loadingScreen->visible = true;
            cover->loadingScreen->opacity = 1;
        }
    }
    const Theme& th = Theme::Current();
    const double realNow = E().Time().unscaledTime;
    if (em->eventsNoteRevision != noteRevision_) {
        noteRevision_ = em->eventsNoteRevision;
        noteUntil_ = realNow + kNoteSeconds;
    }
    // A pending event's countdown goes before the note.
    bool alert = em->alertShown && !em->leaving;
    bool note = !alert && !em->leaving && realNow < noteUntil_;
    bool show = alert || note;
    if (alertObj->visible != show) alertObj->visible = show;
    if (note && (!noteShown_ || alertText->text != em->eventsNote)) {
        views::SetText(alertText, em->eventsNote);
        alertObj->color = th.colour.panelLight;
        alertIcon->visible = false;
        shownSeconds_ = -1000000;
    }
    noteShown_ = note;
    if (alert && em->alertSeconds != shownSeconds_) {
        shownSeconds_ = em->alertSeconds;
        alertObj->color = th.colour.bad;
        alertIcon->visible = true;
        views::SetText(alertText, shownSeconds_ > 0 ? Loc("event_alert_in") + ": " + em->alertText : Loc("event_alert_now"));
    }
    // Lit once the events have begun; it answers before that too.
    bool begun = eg && eg->eventsBtEnabled;
    auto* quests = QuestManager::Instance();
    bool locked = quests && !quests->ButtonEnabled(QuestManager::EVENTS_BT);
    eventsLocked_ = locked;
    eventsBt->color = locked ? th.colour.disabled : (begun ? th.colour.accent : th.colour.panelLight);
    eventsIcon_->sprite = locked ? "emoji:🔒" : "emoji:🛡️";
    ModalStack& modals = E().Modals();
    if (eventAlertCanvas && !modals.IsOpen(eventAlertCanvas)) eventAlertCanvas = nullptr;
    if (suddenBanner && !modals.IsOpen(suddenBanner)) suddenBanner = nullptr;
    if (!eg) {
        dirty_ = false;
        return;
    }
    if (!views::TextsReady()) return;  // tried again next frame
    dirty_ = false;
    if (!eg->eventAlertShown && eventAlertCanvas) modals.Close(eventAlertCanvas);
    if (!eg->suddenBannerShown && suddenBanner) modals.Close(suddenBanner);
    if (eg->eventAlertShown && !eventAlertCanvas)
        OpenNotice("eventAlert", "events_began_title", Loc("events_began_text"), false);
    if (eg->suddenBannerShown && !suddenBanner)
        OpenNotice("suddenAttack", "defence_title", Loc("surprise_attack"), true);
}
