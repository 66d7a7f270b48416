#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/widgets.h"

namespace engine {

// Dialogs above the screen they cover. Each dialog is a dim backdrop over the whole
// canvas that takes every tap under it; the view adds its window to the backdrop.
// Only the top dialog can be tapped; the back key (Escape) closes it. The layer sits
// in the overlay, so it draws after the screen and is hit tested before it.
class ModalStack {
public:
    explicit ModalStack(Widget& layer);

    // Opens a dialog named `name` on top; `onClose` runs when it closes by any way.
    Panel* Push(const std::string& name, std::function<void()> onClose = {});
    // Closes this dialog and every dialog above it. False when it is not open.
    bool Close(Widget* dialog);
    bool CloseTop();
    void Clear();  // a new screen starts with none
    Widget* Top() const { return stack_.empty() ? nullptr : stack_.back().dialog; }
    size_t Count() const { return stack_.size(); }
    bool IsOpen(const Widget* dialog) const;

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
    };
    Widget& layer_;
    std::vector<Entry> stack_;
    std::vector<Widget*> closed_;
};

}  // namespace engine
