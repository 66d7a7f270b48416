#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/widgets.h"

namespace engine {

// Dialogs above the screen they cover. Each dialog is a dim backdrop over the whole
// canvas that takes every tap under it; the view adds its window to the backdrop.
// Only the top dialog can be tapped; the back key (Escape) closes it. The layer sits
// in the overlay, so it draws after the screen and is hit tested before it.
//
// One dialog at a time, in order: a dialog the player opens from the top one (in the frame
// of the tap or the back key, or the frame after, where a view opens what a manager was
// told) goes on top of it. Any other dialog that comes while one is shown (one that arrives
// by itself, or one that follows a dialog the tap closed) waits, hidden, behind it; the
// waiting ones show in the order they came once no dialog is left.
class ModalStack {
public:
    explicit ModalStack(Widget& layer, const int64_t* frameCounter = nullptr);

    // Opens a dialog named `name` (on top, or waiting as said above); `onClose` runs when it
    // closes by any way, waiting or shown.
    Panel* Push(const std::string& name, std::function<void()> onClose = {});
    // A back-key guard for a screen drawn outside the layer: it takes the back key like a
    // dialog but no taps, and it is no dialog that others wait behind.
    Panel* PushGuard(const std::string& name, std::function<void()> onClose = {});
    // Closes this dialog and every dialog above it (a waiting one alone). False when it is not open.
    bool Close(Widget* dialog);
    bool CloseTop();
    // Takes a dialog off the screen without closing it (a window that hides rather than goes):
    // it stays in the tree, hidden, its onClose not run, and what waited behind it comes up.
    // Reopen brings it back as Push would (on top, or waiting). False when it is not open / not hidden.
    bool Hide(Widget* dialog);
    bool Reopen(Widget* dialog);
    bool IsHidden(const Widget* dialog) const;
    // While held, the back key leaves this dialog open (a window whose close buttons still wait).
    void HoldBack(const Widget* dialog, bool held);
    void Clear();  // a new screen starts with none
    Widget* Top() const { return stack_.empty() ? nullptr : stack_.back().dialog; }
    size_t Count() const { return stack_.size(); }  // shown dialogs and guards
    size_t WaitingCount() const { return waiting_.size(); }
    // Open, shown or waiting.
    bool IsOpen(const Widget* dialog) const;
    bool IsWaiting(const Widget* dialog) const;
    // The names of the shown dialogs from the bottom up; the waiting ones, in their order.
    std::vector<std::string> ShownNames() const;
    std::vector<std::string> WaitingNames() const;

    // The player pressed, released or used the back key in this frame.
    void NotePlayerInput();

    // The back key with no dialog open: the title screen asks whether to quit here.
    std::function<void()> onBackWithoutDialog;
    // Closes the top dialog, or calls the hook; true when the key was used.
    bool HandleBack();

    // A list of a drop-down's options under (or above) it; a tap on one picks it.
    Panel* OpenChoices(Dropdown& dropdown);

    Color backdrop{0, 0, 0, 0.6f};
    // Closed dialogs leave the tree between frames, so a button may close its own dialog.
    void RemoveClosed();

private:
    struct Entry {
        Panel* dialog;
        std::function<void()> onClose;
        bool guard = false;
        bool backHeld = false;
    };
    Panel* MakeBackdrop(const std::string& name);
    bool OpenedFromTop() const;
    bool DialogShown() const;
    void ShowWaiting();
    Widget& layer_;
    const int64_t* frames_;
    int64_t inputFrame_ = -10;
    const Widget* tapped_ = nullptr;  // the top dialog when the player last pressed (none: the screen)
    bool tappedOpen_ = false;
    std::vector<Entry> stack_;
    std::vector<Entry> waiting_;
    std::vector<Entry> hidden_;
    std::vector<Widget*> closed_;
};

}  // namespace engine
