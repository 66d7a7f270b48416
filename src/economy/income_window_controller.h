#pragma once
#include <array>

#include "platform/behaviour.h"

// What came in while the game was away: the summary to show (one item per non-zero
// entry) until the player takes it. The income window view shows it while `shown`.
class IncomeWindowController : public engine::Behaviour {
public:
    static IncomeWindowController* Instance();

    std::array<int, 12> result{};
    bool shown = false;
    int shownItems = 0;
    unsigned revision = 0;  // counts each summary shown: a view rebuilds its items when it changes

    void Show(const std::array<int, 12>& result);
    void Close();
    nlohmann::ordered_json Dump() const override;
};
