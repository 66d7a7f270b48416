#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/widgets.h"

namespace engine {

// Measures a run of text in pixels at a pixel size (the renderer's fonts; a test may fake it).
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float Width(const std::string& run, int pixelSize, bool bold) = 0;
};

struct TextLine {
    std::string text;
    float width = 0;
};

// Where a text's lines go in its box, in pixels.
struct TextFit {
    int pixelSize = 0;
    std::vector<TextLine> lines;
    float width = 0, height = 0;  // of the widest line, of all lines
    bool overflow = false;        // does not fit even at the smallest size allowed
    float LineHeight() const { return static_cast<float>(pixelSize) * 1.2f; }
};

// Wraps the text to the box; what still does not fit is shrunk, never below
// Text::MinimumSize(), and is reported as overflowing instead. `scale` is pixels per canvas unit.
TextFit FitText(const Text& text, float boxWidthPx, float boxHeightPx, float scale, TextMeasure& measure);
// Lines of text at one pixel size (no shrinking).
std::vector<TextLine> BreakLines(const std::string& text, int pixelSize, bool bold, float maxWidth, bool wrap,
                                 TextMeasure& measure);

// UTF-8 helpers shared by measuring and drawing.
uint32_t DecodeUtf8(const std::string& s, size_t& i);
bool IsEmojiJoiner(uint32_t cp);
// Splits UTF-8 text into plain runs and colour-emoji runs.
std::vector<std::pair<std::string, bool>> SplitEmojiRuns(const std::string& text);
// Emoji are drawn from their own font, one square of this many pixels each.
inline float EmojiAdvance(int pixelSize) { return static_cast<float>(pixelSize) * 1.15f; }
int EmojiClusters(const std::string& run);

}  // namespace engine
