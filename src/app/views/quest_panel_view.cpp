/*
 * Shows the active quest as a strip on the colony's ground and opens three modal dialogs: the
 * quest itself and two notices. The quest manager's signal does no drawing; it marks the view
 * dirty, and the next Update brings strip and dialogs in line with the manager's state through
 * Sync. A dialog counts as open while its pointer is set, so closing one by any route has to reset
 * that pointer. Start must have built the strip before Sync can show anything, and texts are not
 * filled until the localised texts are ready.
 */
#include "app/views/quest_panel_view.h"

#include "app/views/colony_view.h"
#include "app/views/view_texts.h"
#include "core/top_message_manager.h"
#include "quests/quest_manager.h"
#include "ui/ui_focus_manager.h"

using namespace engine;

namespace {
constexpr float kWindowWidth = 880;
constexpr float kIcon = 56;

// The dialog's lines as one text, so they are rebuilt only when one changes.
std::string LinesKey(const QuestManager& qm) {
    // A quest "Q" with reward "R" and one met mandatory task "Build" gives "Q|R|Buildm1;". The
    // flags are part of the key because a task can be met, and so change colour, while its text
    // stays the same.
    std::string key = qm.QuestName() + "|" + qm.RewardLine() + "|";
    for (const auto& l : qm.TaskLines()) key += l.text + (l.mandatory ? "m" : "o") + (l.done ? "1;" : "0;");
    return key;
}
}  // namespace

// Builds the strip once, hidden, and subscribes to the quest manager. ShowStrip reveals it when
// there is a quest.
void QuestPanelView::Start() {
    const Theme& th = Theme::Current();
    // Over the top of the colony's ground, as the events alert is over its bottom.
    ColonyView* colony = ColonyView::Instance();
    // Without a colony the strip stays null, which Sync takes as nothing to show.
    if (!colony || !colony->ground) return;
    questStrip = colony->ground->Add<Button>("questStrip");
    questStrip->ignoreLayout = true;
    questStrip->size = {100, th.height.small};
    questStrip->Pin(kHorizontal | kTop, {th.space.s, th.space.s, th.space.s, 0});
    questStrip->color = th.colour.panelDark;
    questStrip->radius = th.radius.normal;
    questStrip->Row(th.space.s, Insets::Sym(th.space.m, 0));
    questStrip->layout.align = Align::Center;
    stripIcon = questStrip->Add<Image>("icon", "emoji:📋");
    stripIcon->size = {kIcon, kIcon};
    stripName = UiKit::MakeLabel(*questStrip, "name", "", th.font.body, th.height.small);
    stripName->align = Text::Align::Left;
    stripName->bold = true;
    // The name takes the width left by the icon and the fixed 120 of the progress text.
    stripName->grow = 1;
    stripProgress = UiKit::MakeLabel(*questStrip, "progress", "", th.font.body, th.height.small, th.colour.gold);
    stripProgress->size.x = 120;
    stripProgress->bold = true;
    questStrip->visible = false;
    questStrip->onClick.AddListener([this] { OpenQuest(); });
    // The plots keep clear of it.
    colony->ground->layout.padding.top += th.height.small;
    // Marking instead of redrawing lets several changes in one frame cost a single Sync. The flag
    // also starts true, so the first Update draws the state that was there before this connection.
    if (auto* qm = QuestManager::Instance()) changed_ = qm->changed.Connect([this] { dirty_ = true; });
}

void QuestPanelView::Update() {
    ModalStack& modals = E().Modals();
    // Pointers to dialogs no longer on the stack are dropped before Sync runs, since Sync would
    // otherwise fill or close a dialog that has gone.
    if (questCanvas && !modals.IsOpen(questCanvas)) questCanvas = nullptr;
    if (firstQuestDoneCanvas && !modals.IsOpen(firstQuestDoneCanvas)) firstQuestDoneCanvas = nullptr;
    if (eventAlertCanvas && !modals.IsOpen(eventAlertCanvas)) eventAlertCanvas = nullptr;
    if (dirty_) Sync();
}

// Compares what the manager wants shown with what is open, then closes, refills or opens to match.
// Running it again with nothing changed opens no second dialog.
void QuestPanelView::Sync() {
    QuestManager* qm = QuestManager::Instance();
    if (!questStrip || !qm) {
        // Clearing the flag here stops the same fruitless check from running every frame.
        dirty_ = false;
        return;
    }
    if (!views::TextsReady()) return;  // tried again next frame
    // Cleared before the work, not after: closing a dialog below calls back into the quest
    // manager, and a change signalled from there must still lead to another Sync.
    dirty_ = false;
    ShowStrip();
    ModalStack& modals = E().Modals();
    if (questCanvas) {
        if (!qm->quest) modals.Close(questCanvas);
        else FillQuest();
    }
    if (!qm->firstQuestDoneShown && firstQuestDoneCanvas) modals.Close(firstQuestDoneCanvas);
    if (!qm->eventAlertShown && eventAlertCanvas) modals.Close(eventAlertCanvas);
    // The pointer test keeps a notice from being stacked twice while the manager's flag stays up.
    if (qm->firstQuestDoneShown && !firstQuestDoneCanvas) OpenFirstQuestDone();
    if (qm->eventAlertShown && !eventAlertCanvas) OpenEventAlert();
}

// Relies on Sync having checked both the strip and the manager.
void QuestPanelView::ShowStrip() {
    const Theme& th = Theme::Current();
    QuestManager* qm = QuestManager::Instance();
    bool shown = qm->quest != nullptr;
    if (questStrip->visible != shown) questStrip->visible = shown;
    if (!shown) return;
    // Optional tasks are left out of the count: with two mandatory tasks, one of them met, and a
    // met optional one, the strip reads "1/2". With no mandatory task the progress text is emptied
    // and hidden.
    int done = 0, all = 0;
    for (const auto& l : qm->TaskLines()) {
        if (!l.mandatory) continue;
        ++all;
        done += l.done ? 1 : 0;
    }
    views::SetText(stripName, qm->QuestName());
    views::SetText(stripProgress, all ? std::to_string(done) + "/" + std::to_string(all) : "");
    stripProgress->visible = all > 0;
    bool complete = qm->questCompleted;
    questStrip->color = complete ? th.colour.good : th.colour.panelDark;
    stripIcon->sprite = complete ? "emoji:🎁" : "emoji:📋";
    // The animator is written only on a change of state. The same flag drives the hand-in button
    // in FillQuest.
    if (questStrip->animator.GetBool(UiFocusManager::kFlag) != complete)
        questStrip->animator.SetBool(UiFocusManager::kFlag, complete);
}

// Builds the dialog's empty frame and leaves the contents to FillQuest. Does nothing without a
// quest, before the texts are ready or when the dialog is already open, so callers need not check.
void QuestPanelView::OpenQuest() {
    QuestManager* qm = QuestManager::Instance();
    if (!qm || !qm->quest || questCanvas || !views::TextsReady()) return;
    const Theme& th = Theme::Current();
    // The widgets belong to the dialog, so their pointers are forgotten along with it, whichever
    // way it is closed.
    questCanvas = UiKit::OpenModal(E().Modals(), "questPanel", kWindowWidth, 0, [this] {
        questCanvas = nullptr;
        questNameText = nullptr;
        textsList = nullptr;
        questRewardText = nullptr;
        questCompleteBt = nullptr;
    });
    Panel* w = UiKit::DialogWindow(questCanvas);
    w->layout.fitContent = true;
    w->layout.align = Align::Stretch;
    Widget* header = UiKit::MakeRow(*w, "header", th.space.s);
    header->size.y = th.height.normal;
    header->layout.align = Align::Center;
    views::Picture(*header, "icon", "emoji:📋", th.height.small);
    questNameText = UiKit::MakeLabel(*header, "title", "", th.font.title, th.height.normal, th.colour.gold);
    questNameText->align = Text::Align::Left;
    questNameText->bold = true;
    questNameText->grow = 1;
    textsList = UiKit::MakeColumn(*w, "tasks", th.space.xs);
    textsList->layout.align = Align::Stretch;
    textsList->layout.fitContent = true;
    questRewardText = UiKit::MakeLabel(*w, "reward", "", th.font.body, th.font.body * 2.8f, th.colour.gold);
    questRewardText->align = Text::Align::Left;
    Widget* buttons = UiKit::MakeRow(*w, "buttons", th.space.m);
    buttons->size.y = th.height.normal;
    buttons->layout.align = Align::Stretch;
    questCompleteBt = views::KeyButton(*buttons, "getRewardBt", "q_get_reward", th.colour.good);
    questCompleteBt->grow = 1;
    questCompleteBt->onClick.AddListener([this] {
        QuestManager* m = QuestManager::Instance();
        if (!m) return;
        ColonyResult r = m->OnGetRewardBtClick();
        // A refused hand-in shows the manager's reason and leaves the dialog open.
        if (!r) {
            if (auto* notices = TopMessageManager::Instance()) notices->StartMessage({r.reason});
            return;
        }
        // The reward panel tells what was paid; the strip shows the next quest.
        if (questCanvas) E().Modals().Close(questCanvas);
    });
    Button* close = views::KeyButton(*buttons, "close", "close", th.colour.panelLight);
    close->grow = 1;
    // The button captures this dialog by value, so it does not depend on what questCanvas holds
    // when it is tapped.
    Panel* dialog = questCanvas;
    close->onClick.AddListener([dialog] { E().Modals().Close(dialog); });
    // No key can equal "-", as LinesKey puts in at least two bars, so the FillQuest below is sure
    // to build the lines.
    shownLines_ = "-";
    FillQuest();
}

// Needs an open dialog and an active quest; both callers make sure of them.
void QuestPanelView::FillQuest() {
    QuestManager* qm = QuestManager::Instance();
    const Theme& th = Theme::Current();
    bool complete = qm->questCompleted;
    // Set ahead of the early return below, because completion is not part of the key and may
    // change while the lines stay the same.
    questCompleteBt->visible = complete;
    if (questCompleteBt->animator.GetBool(UiFocusManager::kFlag) != complete)
        questCompleteBt->animator.SetBool(UiFocusManager::kFlag, complete);
    std::string key = LinesKey(*qm);
    if (key == shownLines_) return;
    shownLines_ = key;
    views::SetText(questNameText, qm->QuestName());
    // The rows are rebuilt whole, so their names start again from "task0".
    textsList->ClearChildren();
    int k = 0;
    for (const auto& l : qm->TaskLines()) {
        Widget* row = UiKit::MakeRow(*textsList, "task" + std::to_string(k++), th.space.s);
        row->size.y = th.font.body * 2.4f;
        row->layout.align = Align::Center;
        // A mark beside the colour, for those who cannot tell red from green.
        views::Picture(*row, "mark", l.done ? "emoji:✅" : (l.mandatory ? "emoji:⬜" : "emoji:🔹"), kIcon * 0.8f);
        // Optional is tested first, so an optional task keeps its own colour even when met, and
        // its mark alone tells that it is done.
        Text* text = UiKit::MakeLabel(*row, "text", l.text, th.font.body, th.font.body * 2.4f,
                                      !l.mandatory ? kOptional : (l.done ? kDone : kToDo));
        text->align = Text::Align::Left;
        text->grow = 1;
    }
    std::string reward = qm->RewardLine();
    views::SetText(questRewardText, reward);
    questRewardText->visible = !reward.empty();
}

// Closing the notice by any route runs the callback, which tells the manager it was seen.
// Otherwise the raised flag would make a later Sync open it again.
void QuestPanelView::OpenFirstQuestDone() {
    const Theme& th = Theme::Current();
    firstQuestDoneCanvas = UiKit::OpenModal(E().Modals(), "firstQuestDone", kWindowWidth, 0, [this] {
        firstQuestDoneCanvas = nullptr;
        if (auto* m = QuestManager::Instance()) m->CloseFirstQuestDone();
    });
    Panel* w = UiKit::DialogWindow(firstQuestDoneCanvas);
    w->layout.fitContent = true;
    w->layout.align = Align::Stretch;
    views::Picture(*w, "icon", "emoji:🎉", th.height.large);
    views::Caption(*w, "title", "q_first_done_title", th.font.title, th.font.title * 1.4f, th.colour.gold)->bold = true;
    views::Caption(*w, "text", "q_first_done_text", th.font.body, th.font.body * 3.6f);
    Button* open = views::KeyButton(*w, "openQuest", "q_open", th.colour.good);
    Panel* dialog = firstQuestDoneCanvas;
    open->onClick.AddListener([this, dialog] {
        // The notice goes first, then the quest dialog takes its place. OpenQuest does nothing if
        // no quest is active by then.
        E().Modals().Close(dialog);
        OpenQuest();
    });
}

// Uses the manager unchecked for the title, which holds because Sync, its one caller, has already
// tested it. The title is set once and does not follow later changes.
void QuestPanelView::OpenEventAlert() {
    const Theme& th = Theme::Current();
    eventAlertCanvas = UiKit::OpenModal(E().Modals(), "questEventAlert", kWindowWidth, 0, [this] {
        eventAlertCanvas = nullptr;
        if (auto* m = QuestManager::Instance()) m->OnEventAlertBtClick();
    });
    Panel* w = UiKit::DialogWindow(eventAlertCanvas);
    w->layout.fitContent = true;
    w->layout.align = Align::Stretch;
    views::Picture(*w, "icon", "emoji:⚔️", th.height.large);
    Text* title = UiKit::MakeLabel(*w, "title", QuestManager::Instance()->QuestName(), th.font.title,
                                   th.font.title * 1.4f, th.colour.gold);
    title->bold = true;
    views::Caption(*w, "text", "q3_alert", th.font.body, th.font.body * 3.6f);
    Button* ok = views::KeyButton(*w, "ok", "ok", th.colour.good);
    Panel* dialog = eventAlertCanvas;
    ok->onClick.AddListener([dialog] { E().Modals().Close(dialog); });
}
