#pragma once
#include <string>
#include <vector>

#include "platform/text_layout.h"
#include "platform/widgets.h"

namespace engine {

// What a screen test wants to hear about a widget tree.
struct LayoutIssue {
    enum class Kind { OutsideScreen, Overlap, TextOverflow };
    Kind kind;
    std::string path;
    std::string other;  // the sibling it overlaps
    std::string ToString() const;
};

// Walks the visible widgets (after a layout pass) and reports each one that lies
// outside `screen` (what a clipping ancestor hides does not count), each pair of
// siblings that overlap though they may not (both `noOverlap`, or both placed by a
// row, column or grid), and each text whose caption does not fit its box even at the
// smallest size. `pixelsPerUnit` is the drawing scale the texts are measured at;
// without a measure, texts are not checked.
std::vector<LayoutIssue> CheckLayout(Widget& root, Rect screen, TextMeasure* measure, float pixelsPerUnit = 0.5f);

}  // namespace engine
