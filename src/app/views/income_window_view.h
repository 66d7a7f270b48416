#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The window of what came in while the game was away: one item per material of the
// summary, three a row, and a button to take it. A dialog on the modal stack, so it
// draws over whatever card is up and takes the taps.
class IncomeWindowView : public engine::Behaviour {
public:
    static IncomeWindowView* Instance();

    engine::Panel* window = nullptr;  // the dialog while it is open
    engine::Widget* itemsRoot = nullptr;

    void Update() override;

private:
    void Open();
    unsigned shownRevision_ = 0;
};
