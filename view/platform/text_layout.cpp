/*
 * Breaks text into lines and looks for a pixel size at which it fits a box. FitText tries falling
 * sizes and calls BreakLines for each, which adds word after word and measures the line through
 * MeasureMixed. That splits the text into plain runs, measured by the caller's TextMeasure, and
 * emoji runs, where each cluster has a fixed advance. The text is decoded by DecodeUtf8, which
 * moves on by at least one byte per call, so the loops end on malformed input too.
 */
#include "platform/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The index must be inside the string and is moved past what was read. The bytes C3 A9 give (3 <<
// 6) | 0x29 = 0xE9.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A stray byte or a sequence cut off by the end yields the replacement character and uses up
    // one byte, so reading resumes at the next.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

namespace {
bool IsEmojiBase(uint32_t cp) {
    return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) || (cp >= 0x2B50 && cp <= 0x2B55) ||
           (cp >= 0x231A && cp <= 0x23FF) || cp == 0x2B06 || cp == 0x2B07 || cp == 0x2934 || cp == 0x2935;
}
}  // namespace

bool IsEmojiJoiner(uint32_t cp) {
    return cp == 0x200D || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

std::vector<std::pair<std::string, bool>> SplitEmojiRuns(const std::string& text) {
    std::vector<std::pair<std::string, bool>> runs;
    size_t i = 0;
    bool lastWasEmoji = false;
    while (i < text.size()) {
        size_t start = i;
        uint32_t cp = DecodeUtf8(text, i);
        std::string piece = text.substr(start, i - start);
        // A joiner counts as emoji only right after one; elsewhere it belongs to the plain text.
        bool emoji = IsEmojiBase(cp) || (lastWasEmoji && IsEmojiJoiner(cp));
        if (cp == 0xFE0F && !lastWasEmoji) continue;  // a stray variation selector draws nothing
        if (runs.empty() || runs.back().second != emoji) runs.push_back({piece, emoji});
        else runs.back().first += piece;
        lastWasEmoji = emoji;
    }
    return runs;
}

// Must count clusters as BuildBlock splits them, or measured and drawn widths would part.
int EmojiClusters(const std::string& run) {
    int clusters = 0;
    size_t i = 0;
    while (i < run.size())
        if (!IsEmojiJoiner(DecodeUtf8(run, i))) ++clusters;
    return clusters;
}

namespace {
float MeasureMixed(const std::string& text, int px, bool bold, TextMeasure& measure) {
    float w = 0;
    for (auto& [run, emoji] : SplitEmojiRuns(text))
        w += emoji ? static_cast<float>(EmojiClusters(run)) * EmojiAdvance(px) : measure.Width(run, px, bold);
    return w;
}
void TrimRight(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}
}  // namespace

std::vector<TextLine> BreakLines(const std::string& text, int px, bool bold, float maxWidth, bool wrap,
                                 TextMeasure& measure) {
    std::vector<TextLine> lines;
    size_t start = 0;
    // The "<=" lets empty text, or text ending in a line break, produce a last empty line: "a\n"
    // gives "a" and "".
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string current;
        float currentWidth = 0;
        size_t p = 0;
        while (p < para.size()) {
            // Words keep their trailing blank so a line reads as typed.
            size_t sp = para.find(' ', p);
            size_t end = sp == std::string::npos ? para.size() : sp + 1;
            std::string candidate = current + para.substr(p, end - p);
            std::string trimmed = candidate;
            TrimRight(trimmed);
            float w = MeasureMixed(trimmed, px, bold, measure);
            // A word that is too wide by itself stays whole on its own line, and FitText answers
            // that with a smaller size.
            if (wrap && !current.empty() && w > maxWidth) {
                TrimRight(current);
                lines.push_back({current, currentWidth});
                current = para.substr(p, end - p);
                std::string t = current;
                TrimRight(t);
                currentWidth = MeasureMixed(t, px, bold, measure);
            } else {
                current = std::move(candidate);
                currentWidth = w;
            }
            p = end;
        }
        TrimRight(current);
        lines.push_back({current, current.empty() ? 0.f : currentWidth});
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

TextFit FitText(const Text& t, float boxW, float boxH, float scale, TextMeasure& measure) {
    TextFit fit;
    int px = std::max(6, static_cast<int>(std::lround(t.fontSize * scale)));
    // Text whose own size is below the minimum is not enlarged to it; its own size becomes the
    // limit.
    int minPx = std::max(6, static_cast<int>(std::lround(std::min(t.fontSize, Text::MinimumSize()) * scale)));
    for (;;) {
        fit.pixelSize = px;
        fit.lines = BreakLines(t.text, px, t.bold, boxW, t.wrap, measure);
        fit.width = 0;
        for (auto& l : fit.lines) fit.width = std::max(fit.width, l.width);
        fit.height = static_cast<float>(fit.lines.size()) * fit.LineHeight();
        // Half a pixel of tolerance keeps rounding from forcing a smaller size.
        bool fits = fit.width <= boxW + 0.5f && fit.height <= boxH + 0.5f;
        if (fits) return fit;
        if (px <= minPx) break;
        // Shrinks by a tenth but by at least one pixel, so the loop ends: 25, 22, 19 and so on
        // down to the limit.
        px = std::max(minPx, std::min(px - 1, static_cast<int>(static_cast<float>(px) * 0.9f)));
    }
    // The lines of the smallest size are kept, and the caller is told that they do not fit.
    fit.overflow = true;
    return fit;
}

}  // namespace engine
