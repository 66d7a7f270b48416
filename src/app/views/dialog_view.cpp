/*
 * Shows the talk window that DialogManager currently holds and follows it as it changes. Signals
 * from the manager and from the window only set dirty_; the work is done in Sync on the next
 * Update, so several changes in one frame cost one pass. Sync closes the dialog of a previous
 * window, opens one for the new window and copies its texts. Taps and the back key go straight to
 * the manager's current window.
 */
#include "app/views/dialog_view.h"

#include <algorithm>

#include "app/views/view_texts.h"
#include "characters/character_stats.h"
#include "ui/dialog_manager.h"

using namespace engine;

void DialogView::Start() {
    if (auto* m = DialogManager::Instance()) manager_ = m->changed.Connect([this] { dirty_ = true; });
}

void DialogView::Update() {
    // The stack may have closed the dialog by itself; the pointer must not outlive it.
    if (dialog && !E().Modals().IsOpen(dialog)) dialog = nullptr;
    if (dirty_) Sync();
}

// Matches the dialog to the manager's window. dirty_ is cleared only once there is nothing to show
// or the texts are about to be written.
void DialogView::Sync() {
    DialogManager* m = DialogManager::Instance();
    DialogController* window = m ? m->shown : nullptr;
    if (window != shownFor_ || !window) {
        window_.Disconnect();
        if (Panel* old = dialog) {
            dialog = nullptr;
            E().Modals().Close(old);
        }
        // Set after Close on purpose: the dismissal callback skips the talk only if the manager's
        // window is still shownFor_. During a change from one window to the next the two differ,
        // so the new talk is not skipped.
        shownFor_ = window;
        if (!window) {
            dirty_ = false;
            return;
        }
    }
    if (!views::TextsReady()) return;  // the hint is a text: tried again next frame
    dirty_ = false;
    if (!dialog) Open(*window);
    views::SetText(dialogText, window->dialogText);
    views::SetText(tapText, window->tapText ? Loc("msg_tap_to_continue") : "");  // its row is kept: the window keeps its size
}

void DialogView::Open(DialogController& window) {
    const Theme& th = Theme::Current();
    dialog = UiKit::OpenModal(E().Modals(), "characterDialog", kWindowWidth, 0, [this] {
        dialog = nullptr;
        // Put away with the back key: the rest of the talk goes with it.
        if (auto* m = DialogManager::Instance(); m && m->shown == shownFor_) m->Skip();
    });
    Panel* w = UiKit::DialogWindow(dialog);
    w->layout.fitContent = true;
    Widget* talk = UiKit::MakeRow(*w, "talk", th.space.m);
    talk->layout.align = Align::Start;
    talk->layout.fitContent = false;
    // Five rows at 1.3 times the font size: a body size of 30 gives a height of 195, however long
    // the line is.
    talk->size.y = th.font.body * 1.3f * kTextRows;
    std::string portrait;
    if (auto* images = ImageFactory::Instance()) portrait = images->GetCharImage(window.charInd, static_cast<int>(window.emotionType));
    // Scaled up with the texts, but no taller than the row.
    charImage = views::Picture(*talk, "portrait", portrait, std::min(views::Scaled(kPortrait), talk->size.y));
    charImage->visible = !portrait.empty();
    dialogText = UiKit::MakeLabel(*talk, "text", "", th.font.body, talk->size.y);
    dialogText->align = Text::Align::Left;
    dialogText->grow = 1;
    tapText = UiKit::MakeLabel(*w, "tapText", "", th.font.caption, th.font.caption * 1.5f, th.colour.textDim);
    // A tap anywhere on the window: over everything in it, placed by no container.
    tapBt = w->Add<Button>("tapBt");
    tapBt->ignoreLayout = true;
    tapBt->Fill();
    tapBt->color = {0, 0, 0, 0};
    // Looks up the current window at the tap instead of holding on to the one the dialog was built
    // for.
    tapBt->onClick.AddListener([] {
        if (auto* m = DialogManager::Instance(); m && m->shown) m->shown->OnDialogTap();
    });
    window_ = window.changed.Connect([this] { dirty_ = true; });
}
