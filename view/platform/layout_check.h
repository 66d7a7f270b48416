#pragma once
#include <string>
#include <vector>

#include "platform/text_layout.h"
#include "platform/widgets.h"

namespace engine {

// The alphabet a screen's captions are written in.
enum class Script { Any, Cyrillic, Latin };

// What a screen test wants to hear about a widget tree.
struct LayoutIssue {
    enum class Kind { OutsideScreen, Overlap, TextOverflow, OutsideParent, DrawnOverCover, ForeignScript };
    Kind kind;
    std::string path;
    std::string other;  // the sibling it overlaps, the parent it leaves, the cover it hides, the text
    std::string detail;  // how far it sticks out, for the reader
    std::string ToString() const;
};

// The first word of `text` written in another alphabet than `script`, or "" when there is
// none. Numbers, signs and emoji belong to no alphabet; a multiplier ("x2"), a version
// ("v1.2"), a rank in Roman numerals ("Воин II") and the few words in kForeignWordsAllowed pass.
std::string ForeignWord(const std::string& text, Script script);

// Words that may show in either language (names the game keeps as they are).
extern const std::vector<std::string> kForeignWordsAllowed;

// Walks the visible widgets (after a layout pass) and reports each one that lies
// outside `screen` (what a clipping ancestor hides does not count), each pair of
// siblings that overlap though they may not (both `noOverlap`, or both placed by a
// row, column or grid), each pair of `noOverlap` widgets of different panels that overlap
// (a header over a bar; not under different covers), each text whose caption does not fit
// its box even at the smallest size, each widget drawn outside its parent (unless it
// `overhangs`; a slider with its knob at either end), each
// widget drawn over a `covers` widget it is not part of, and, with a `script`, each
// caption with a word in the other alphabet. `pixelsPerUnit` is the drawing scale the
// texts are measured at; without a measure, texts are not measured.
std::vector<LayoutIssue> CheckLayout(Widget& root, Rect screen, TextMeasure* measure, float pixelsPerUnit = 0.5f,
                                     Script script = Script::Any);

}  // namespace engine
