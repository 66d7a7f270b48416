#pragma once
// A paragraph as tall as its wrapped lines: the renderer's fonts break it at the screen's scale,
// so a long Russian text gets the lines it needs and a short English one no empty band.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/backend.h"
#include "platform/engine_ui.h"
#include "platform/text_layout.h"
#include "platform/widgets.h"

namespace views {

inline float ParagraphHeight(const std::string& text, float fontSize, float width, bool bold = false) {
    engine::TextMeasure* measure = nullptr;
    if (engine::Backend* backend = engine::E().GetBackend()) measure = backend->Measure();
    float scale = engine::LayoutPass::PixelsPerUnit();
    size_t lines = 0;
    if (measure && scale > 0) {
        int px = std::max(6, static_cast<int>(std::lround(fontSize * scale)));
        lines = engine::BreakLines(text, px, bold, width * scale, true, *measure).size();
        // Lines are laid out at whole pixels: the height in canvas units follows those.
        return (static_cast<float>(lines) * static_cast<float>(px) * 1.2f + 2) / scale;
    }
    // No fonts to measure with (a backend without text): about half an em a letter.
    size_t letters = 0;
    for (unsigned char c : text) letters += (c & 0xC0) != 0x80;
    lines = static_cast<size_t>(std::ceil(static_cast<float>(letters) * 0.58f * fontSize / std::max(1.f, width))) + 1;
    return static_cast<float>(lines) * fontSize * 1.2f;
}

}  // namespace views
