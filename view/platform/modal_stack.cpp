/*
 * Keeps the dialogs above a screen as entries that move between lists: stack_ holds the shown ones
 * and the guards from the bottom up, waiting_ those whose turn has not come, hidden_ those put
 * away for later. A closed dialog's widget goes to closed_ and stays in the tree, invisible, until
 * RemoveClosed. NotePlayerInput has to run before the input is handled, because Push and Reopen
 * compare the top dialog with the one it noted to choose between stacking and waiting. When a
 * shown dialog closes or hides, ShowWaiting brings up the next one if none is left.
 */
#include "platform/modal_stack.h"

#include <algorithm>

#include "platform/engine.h"

namespace engine {

ModalStack::ModalStack(Widget& layer, const int64_t* frameCounter) : layer_(layer), frames_(frameCounter) {}

Panel* ModalStack::MakeBackdrop(const std::string& name) {
    Panel* back = layer_.Add<Panel>(name);
    back->Fill();
    back->color = backdrop;
    back->radius = 0;
    back->raycastTarget = true;  // swallows the taps meant for what lies under it
    return back;
}

// Remembers the top entry by address for OpenedFromTop to compare later. tapped_ is never read
// through, so it may outlive its widget.
void ModalStack::NotePlayerInput() {
    if (frames_) inputFrame_ = *frames_;
    tapped_ = Top();
    tappedOpen_ = tapped_ != nullptr;
}

// Input in frame 100 lets a dialog stack in frames 100 and 101; in 102 it waits. A second dialog
// from the same tap waits too while the first is up, as Top() has changed. Without a frame counter
// the answer is no.
bool ModalStack::OpenedFromTop() const {
    // A dialog the player's tap closed leaves no parent: what it brings comes after the waiting ones.
    return frames_ && *frames_ - inputFrame_ <= 1 && tappedOpen_ && Top() == tapped_;
}

// Guards do not count, so a stack that holds only guards lets the next dialog show at once.
bool ModalStack::DialogShown() const {
    return std::any_of(stack_.begin(), stack_.end(), [](const Entry& e) { return !e.guard; });
}

Panel* ModalStack::Push(const std::string& name, std::function<void()> onClose) {
    Panel* back = MakeBackdrop(name);
    if (DialogShown() && !OpenedFromTop()) {
        // It came by itself: the dialog in front is answered first.
        back->visible = false;
        waiting_.push_back({back, std::move(onClose)});
        return back;
    }
    stack_.push_back({back, std::move(onClose)});
    return back;
}

Panel* ModalStack::PushGuard(const std::string& name, std::function<void()> onClose) {
    Panel* back = MakeBackdrop(name);
    back->visible = false;  // takes no taps: the screen it guards is the one used
    // Goes on the stack even while a dialog is shown, and then gets the back key before it.
    stack_.push_back({back, std::move(onClose), true});
    return back;
}

bool ModalStack::IsOpen(const Widget* dialog) const {
    auto is = [dialog](const Entry& e) { return e.dialog == dialog; };
    return std::any_of(stack_.begin(), stack_.end(), is) || std::any_of(waiting_.begin(), waiting_.end(), is);
}

bool ModalStack::IsWaiting(const Widget* dialog) const {
    return std::any_of(waiting_.begin(), waiting_.end(), [dialog](const Entry& e) { return e.dialog == dialog; });
}

std::vector<std::string> ModalStack::ShownNames() const {
    std::vector<std::string> names;
    for (const Entry& e : stack_) names.push_back(e.dialog->name);
    return names;
}

std::vector<std::string> ModalStack::WaitingNames() const {
    std::vector<std::string> names;
    for (const Entry& e : waiting_) names.push_back(e.dialog->name);
    return names;
}

bool ModalStack::Close(Widget* dialog) {
    if (!dialog) return false;
    for (std::vector<Entry>* list : {&waiting_, &hidden_})
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->dialog != dialog) continue;
            Entry e = std::move(*it);
            // The entry leaves the list before onClose runs: the callback may change the lists,
            // and `it` would no longer hold.
            list->erase(it);
            e.dialog->visible = false;
            closed_.push_back(e.dialog);
            if (e.dialog == tapped_) tappedOpen_ = false;
            if (e.onClose) e.onClose();
            return true;
        }
    auto shown = [this, dialog] {
        return std::any_of(stack_.begin(), stack_.end(), [dialog](const Entry& e) { return e.dialog == dialog; });
    };
    if (!shown()) return false;
    // An onClose may close dialogs itself: what is above `dialog` goes, and nothing below it.
    while (shown()) {
        // With A, B and C on the stack, Close(B) pops C, then B, and leaves A. Popping before
        // onClose keeps a callback that closes the same dialog from finding it again.
        Entry top = std::move(stack_.back());
        stack_.pop_back();
        top.dialog->visible = false;
        closed_.push_back(top.dialog);
        if (top.dialog == tapped_) tappedOpen_ = false;
        if (top.onClose) top.onClose();
    }
    // Changes nothing while a dialog further down is still shown.
    ShowWaiting();
    return true;
}

void ModalStack::ShowWaiting() {
    if (waiting_.empty() || DialogShown()) return;
    Entry next = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    next.dialog->visible = true;
    next.dialog->BringToFront();
    stack_.push_back(std::move(next));
}

bool ModalStack::CloseTop() { return !stack_.empty() && Close(stack_.back().dialog); }

bool ModalStack::Hide(Widget* dialog) {
    if (!dialog) return false;
    for (std::vector<Entry>* list : {&stack_, &waiting_})
        for (auto it = list->begin(); it != list->end(); ++it) {
            // Guards are passed over. Dialogs above the hidden one stay where they are, unlike in
            // Close.
            if (it->dialog != dialog || it->guard) continue;
            Entry e = std::move(*it);
            list->erase(it);
            e.dialog->visible = false;
            if (e.dialog == tapped_) tappedOpen_ = false;
            hidden_.push_back(std::move(e));
            ShowWaiting();
            return true;
        }
    return false;
}

// The entry comes back whole, with its onClose and backHeld. If it has to wait, it joins the end
// of the line, whatever place it had before.
bool ModalStack::Reopen(Widget* dialog) {
    auto it = std::find_if(hidden_.begin(), hidden_.end(), [dialog](const Entry& e) { return e.dialog == dialog; });
    if (it == hidden_.end()) return false;
    Entry e = std::move(*it);
    hidden_.erase(it);
    e.dialog->BringToFront();
    if (DialogShown() && !OpenedFromTop()) {
        waiting_.push_back(std::move(e));
        return true;
    }
    e.dialog->visible = true;
    stack_.push_back(std::move(e));
    return true;
}

bool ModalStack::IsHidden(const Widget* dialog) const {
    return std::any_of(hidden_.begin(), hidden_.end(), [dialog](const Entry& e) { return e.dialog == dialog; });
}

void ModalStack::HoldBack(const Widget* dialog, bool held) {
    for (std::vector<Entry>* list : {&stack_, &waiting_, &hidden_})
        for (Entry& e : *list)
            if (e.dialog == dialog) e.backHeld = held;
}

// Drops the entries without running their onClose, and takes the widgets out of the tree at once
// rather than at a later RemoveClosed. The back hook goes too, so a new screen sets its own after
// this call.
void ModalStack::Clear() {
    for (std::vector<Entry>* list : {&stack_, &waiting_, &hidden_})
        for (Entry& e : *list) {
            e.dialog->visible = false;
            closed_.push_back(e.dialog);
        }
    stack_.clear();
    waiting_.clear();
    hidden_.clear();
    tappedOpen_ = false;
    onBackWithoutDialog = nullptr;
    RemoveClosed();
}

void ModalStack::RemoveClosed() {
    for (Widget* w : closed_) layer_.RemoveChild(w);
    closed_.clear();
}

bool ModalStack::HandleBack() {
    if (!stack_.empty() && stack_.back().backHeld) return true;  // the window's close waits: the key is spent
    if (CloseTop()) return true;
    if (onBackWithoutDialog) {
        auto hook = onBackWithoutDialog;  // the hook may replace itself
        hook();
        return true;
    }
    return false;
}

Panel* ModalStack::OpenChoices(Dropdown& dropdown) {
    dropdown.wantsList = false;
    // The option buttons keep the path, not a pointer: the drop-down may be gone by the time one
    // is tapped. Then no value is set and the list just closes.
    std::string path = dropdown.Path();
    Rect at = dropdown.WorldRect();
    Panel* back = Push(dropdown.name + "Choices");
    back->color = {0, 0, 0, 0.25f};
    // A tap beside the list closes it with the value unchanged.
    Button* dismiss = back->Add<Button>("dismiss");
    dismiss->Fill();
    dismiss->color = {0, 0, 0, 0};
    dismiss->onClick.AddListener([this, back] { Close(back); });
    // Added after `dismiss`, so the list lies in front of it and its options get their taps.
    Panel* list = back->Add<Panel>("list");
    list->anchor = list->pivot = {0, 0};
    list->color = Color::Rgb(44, 48, 62);
    list->border = Color::Rgb(90, 96, 120);
    list->radius = 16;
    list->Column(4, Insets::All(8));
    list->layout.align = Align::Stretch;
    list->layout.fitContent = true;
    // Rows are as tall as the box but at least 72: a box of 60 gives 72, one of 90 gives 90.
    float rowH = std::max(72.f, at.h);
    for (size_t i = 0; i < dropdown.options.size(); ++i) {
        Button* b = list->Add<Button>("option" + std::to_string(i));
        b->size = {at.w, rowH};
        b->radius = 12;
        b->color = static_cast<int>(i) == dropdown.value ? Color::Rgb(64, 112, 196) : Color::Rgb(56, 60, 76);
        Text* t = b->Add<Text>("label", dropdown.options[i]);
        t->Fill(Insets::Sym(12, 4));
        t->fontSize = std::min(40.f, rowH * 0.45f);
        b->label = t;
        int index = static_cast<int>(i);
        b->onClick.AddListener([this, back, path, index] {
            if (auto* d = dynamic_cast<Dropdown*>(Engine::Current().FindWidget(path))) d->SetValue(index);
            Close(back);
        });
    }
    // Under the box when there is room, else above it.
    Vec2 size = LayoutPass::Measure(*list);
    float canvasH = layer_.size.y;
    // On a canvas 1000 high, a box at y 900 with height 80 puts a list of 300 at 986, which would
    // end at 1286. Above the box there is room, so it goes to 900 - 6 - 300 = 594.
    float y = at.y + at.h + 6;
    if (y + size.y > canvasH && at.y - 6 - size.y >= 0) y = at.y - 6 - size.y;
    list->pos = {at.x, std::max(0.f, y)};
    list->size = {at.w, size.y};
    return back;
}

}  // namespace engine
