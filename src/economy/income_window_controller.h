#pragma once
#include <array>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The window of what came in while the game was away: one item per non-zero entry
// of the summary, three a row, the frame sized to the rows.
class IncomeWindowController : public engine::Behaviour {
public:
    static IncomeWindowController* Instance();

    engine::Panel* window = nullptr;   // the dialog (backdrop)
    engine::Panel* frame = nullptr;    // its window panel
    engine::Widget* itemsRoot = nullptr;
    engine::Widget* footer = nullptr;  // title and button, moved with the frame
    int shownItems = 0;

    void Show(const std::array<int, 12>& result);
    void Close();
    nlohmann::ordered_json Dump() const override;
};
