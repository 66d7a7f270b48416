/*
 * Holds the income summary that a view polls: showing one stores the entries, their non-zero count
 * and a new revision, while closing clears only the flag and the count and leaves the entries in
 * place.
 */
#include "economy/income_window_controller.h"

#include <algorithm>

#include "platform/engine.h"

IncomeWindowController* IncomeWindowController::Instance() { return engine::Instance<IncomeWindowController>(); }

void IncomeWindowController::Show(const std::array<int, 12>& summary) {
    int items = static_cast<int>(std::count_if(summary.begin(), summary.end(), [](int v) { return v != 0; }));
    if (items == 0) return;  // nothing came in: no window
    result = summary;
    shownItems = items;
    shown = true;
    ++revision;
}

void IncomeWindowController::Close() {
    shown = false;
    shownItems = 0;
}

nlohmann::ordered_json IncomeWindowController::Dump() const { return {{"shown", shown}, {"items", shownItems}}; }
