/*
 * Draws the scene tree and then the overlay's children through SDL, each parent before its
 * children. Draw fits the canvas to the window and sets the scale and offset; DrawNode turns
 * canvas units into pixels and multiplies opacity down the tree; DrawSelf picks the shapes by
 * widget type. Text is split into emoji and plain runs, wrapped, measured and shrunk before it is
 * drawn from cached textures. Each cache hit stamps the current frame, which later decides what
 * EvictOld drops.
 */
#include "platform/sdl/widget_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace engine {
namespace {

// Reads the code point at `i`, which must lie inside the string, and moves `i` past it. A bad lead
// byte or a sequence cut off by the end gives U+FFFD and moves by one byte, so a loop over the
// text still ends.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many bytes follow: 0xE2 >> 4 is 14, so two follow. A
    // stray continuation byte such as 0x80 matches no pattern and gets -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    // The mask strips the length bits, then each following byte adds six bits. For E2 82 AC: 0xE2
    // & 0x0F is 2, then 0x82, then 0x20AC, the euro sign.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Decides by range alone, so symbols such as the check mark U+2713 go to the emoji font too.
bool IsEmojiBase(uint32_t cp) {
    return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) || (cp >= 0x2B50 && cp <= 0x2B55) ||
           (cp >= 0x231A && cp <= 0x23FF) || cp == 0x2B06 || cp == 0x2B07 || cp == 0x2934 || cp == 0x2935;
}

// Code points that extend the emoji before them: joiner, variation selector, keycap mark and skin
// tones. Skin tones also lie in the base range, so one standing alone still counts as emoji.
bool IsEmojiJoiner(uint32_t cp) {
    return cp == 0x200D || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

SDL_Color ToSdl(Color c, float opacity) {
    // Adding 0.5 before the cut rounds to the nearest step: 0.5 becomes 128, and 1 stays at 255.
    auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return SDL_Color{ch(c.r), ch(c.g), ch(c.b), ch(c.a * opacity)};
}

}  // namespace

// Cuts text into alternating runs, true marking emoji, so each run can be drawn with one font. A
// joiner counts as emoji only right after emoji: "Hi ", a thumbs-up with a skin tone and "!" give
// three runs. Empty text gives no runs.
std::vector<std::pair<std::string, bool>> SplitEmojiRuns(const std::string& text) {
    std::vector<std::pair<std::string, bool>> runs;
    size_t i = 0;
    bool lastWasEmoji = false;
    while (i < text.size()) {
        size_t start = i;
        uint32_t cp = DecodeUtf8(text, i);
        std::string piece = text.substr(start, i - start);
        bool emoji = IsEmojiBase(cp) || (lastWasEmoji && IsEmojiJoiner(cp));
        if (cp == 0xFE0F && !lastWasEmoji) continue;  // a stray variation selector draws nothing
        if (runs.empty() || runs.back().second != emoji) runs.push_back({piece, emoji});
        else runs.back().first += piece;
        lastWasEmoji = emoji;
    }
    return runs;
}

WidgetRenderer::WidgetRenderer(SDL_Renderer* renderer, std::string assetsPath)
    : renderer_(renderer), assetsPath_(std::move(assetsPath)) {
    // SDL does not blend fills by default; without this, a translucent shape would overwrite what
    // lies under it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The renderer is borrowed, not destroyed here. It and SDL_ttf must still be alive when this runs,
// because the textures and fonts belong to them.
WidgetRenderer::~WidgetRenderer() {
    for (auto* cache : {&textCache_, &emojiCache_, &fileCache_})
        for (auto& [k, v] : *cache)
            if (v.texture) SDL_DestroyTexture(v.texture);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (emojiFont_) TTF_CloseFont(emojiFont_);
}

TTF_Font* WidgetRenderer::Font(int px, bool bold) {
    // Clamping comes before the key is made, so sizes 3 and 6 share one entry.
    px = std::clamp(px, 6, 400);
    auto key = std::make_pair(px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string path = assetsPath_ + (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f) Log::Error("Renderer: cannot open font " + path + ": " + TTF_GetError());
    // A failed open is stored as null, so a missing font is logged once per size and weight, not
    // on every frame.
    fonts_[key] = f;
    return f;
}

TTF_Font* WidgetRenderer::EmojiFont() {
    // The flag is set before the attempt, so a missing emoji font is tried and logged only once.
    if (!emojiTried_) {
        emojiTried_ = true;
        std::string path = assetsPath_ + "/fonts/NotoColorEmoji.ttf";
        emojiFont_ = TTF_OpenFont(path.c_str(), 109);  // the font's only bitmap strike
        if (!emojiFont_) Log::Error("Renderer: cannot open emoji font " + path + ": " + TTF_GetError());
    }
    return emojiFont_;
}

// The key joins size, weight and text, as in "24b:Play"; colour is left out because it is applied
// at drawing time. The result is never null, but its texture is null for empty text or a failed
// render, and that outcome is cached as well.
WidgetRenderer::Cached* WidgetRenderer::TextTexture(const std::string& text, int px, bool bold) {
    std::string key = std::to_string(px) + (bold ? "b:" : ":") + text;
    auto it = textCache_.find(key);
    if (it != textCache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    Cached c;
    c.lastUsed = frame_;
    if (TTF_Font* f = Font(px, bold); f && !text.empty()) {
        // White glyphs, tinted by colour modulation when drawn.
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            c.texture = SDL_CreateTextureFromSurface(renderer_, s);
            c.w = s->w;
            c.h = s->h;
            SDL_FreeSurface(s);
        }
    }
    return &(textCache_[key] = c);
}

WidgetRenderer::Cached* WidgetRenderer::EmojiTexture(const std::string& glyphs) {
    auto it = emojiCache_.find(glyphs);
    if (it != emojiCache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    Cached c;
    c.lastUsed = frame_;
    if (TTF_Font* f = EmojiFont()) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, glyphs.c_str(), SDL_Color{255, 255, 255, 255})) {
            c.texture = SDL_CreateTextureFromSurface(renderer_, s);
            // Emoji are rendered at one fixed size and scaled to fit when drawn, so they need
            // smooth filtering.
            if (c.texture) SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
            c.w = s->w;
            c.h = s->h;
            SDL_FreeSurface(s);
        }
    }
    return &(emojiCache_[glyphs] = c);
}

WidgetRenderer::Cached* WidgetRenderer::FileTexture(const std::string& file, int w, int h) {
    // An SVG is rasterised at the requested pixel size, so each size has its own entry, such as
    // "star.svg@64x48". Other pictures have one entry per file and are scaled when drawn.
    bool svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
    std::string key = svg ? file + "@" + std::to_string(w) + "x" + std::to_string(h) : file;
    auto it = fileCache_.find(key);
    if (it != fileCache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    Cached c;
    c.lastUsed = frame_;
    std::string path = assetsPath_ + "/sprites/" + file;
    SDL_Surface* s = nullptr;
    if (svg) {
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
            // Sides are kept at 1 or more, since the loader takes zero as a side to work out
            // itself. It also leaves the stream open, so the stream is closed here.
            s = IMG_LoadSizedSVG_RW(rw, std::max(w, 1), std::max(h, 1));
            SDL_RWclose(rw);
        }
    } else {
        s = IMG_Load(path.c_str());
    }
    if (s) {
        c.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (c.texture) SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
        c.w = s->w;
        c.h = s->h;
        SDL_FreeSurface(s);
    } else {
        Log::Error("Renderer: cannot load picture " + path + ": " + IMG_GetError());
    }
    // A failed load is cached too, which keeps the error from being logged again until the entry
    // is evicted.
    return &(fileCache_[key] = c);
}

void WidgetRenderer::EvictOld() {
    for (auto* cache : {&textCache_, &emojiCache_, &fileCache_})
        for (auto it = cache->begin(); it != cache->end();) {
            // Entries unused for more than 600 frames go. As Draw sweeps every 300 frames, one
            // last used at frame 300 survives the sweep at 900, where the gap is exactly 600, and
            // goes at 1200.
            if (frame_ - it->second.lastUsed > 600) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = cache->erase(it);
            } else {
                ++it;
            }
        }
}

void WidgetRenderer::Draw(Widget& sceneRoot, Widget& overlay, int pw, int ph) {
    ++frame_;
    // The smaller ratio keeps the whole canvas visible and the offsets centre it. A 1080x1920
    // canvas in a 720x1600 window gets scale 2/3, a height of 1280 and 160 pixels above and below.
    // The root's size must not be zero.
    scale_ = std::min(pw / sceneRoot.size.x, ph / sceneRoot.size.y);
    offsetX_ = (pw - sceneRoot.size.x * scale_) / 2;
    offsetY_ = (ph - sceneRoot.size.y * scale_) / 2;
    SDL_SetRenderDrawColor(renderer_, 10, 11, 15, 255);
    SDL_RenderClear(renderer_);
    SDL_FRect full{offsetX_, offsetY_, sceneRoot.size.x * scale_, sceneRoot.size.y * scale_};
    // The root fills the fitted rectangle whatever its own position and anchor. The overlay itself
    // is not drawn; its children are placed in the same rectangle.
    DrawSelf(sceneRoot, full, sceneRoot.opacity);
    for (auto& c : sceneRoot.Children()) DrawNode(*c, full, sceneRoot.opacity);
    for (auto& c : overlay.Children()) DrawNode(*c, full, overlay.opacity);
    // Sweeping after the drawing means no texture is freed while this frame still uses it.
    if (frame_ % 300 == 0) EvictOld();
}

void WidgetRenderer::DrawNode(Widget& w, SDL_FRect parent, float parentOpacity) {
    if (!w.visible) return;
    float opacity = parentOpacity * w.opacity;
    // Below one step of 8-bit alpha (1/255 is about 0.0039) the widget is skipped together with
    // its whole subtree.
    if (opacity <= 0.003f) return;
    // The parent's rectangle is already in pixels, so only position and size are scaled. At scale
    // 0.5, a centred 200-unit widget in a parent 540 pixels wide starts at 270 - 100 * 0.5 = 220
    // and is 100 wide.
    SDL_FRect r{parent.x + parent.w * w.anchor.x + (w.pos.x - w.size.x * w.pivot.x) * scale_,
                parent.y + parent.h * w.anchor.y + (w.pos.y - w.size.y * w.pivot.y) * scale_, w.size.x * scale_,
                w.size.y * scale_};
    DrawSelf(w, r, opacity);
    for (auto& c : w.Children()) DrawNode(*c, r, opacity);
}

// Takes the rectangle in pixels but the radius in canvas units, which is scaled here.
void WidgetRenderer::FillRounded(SDL_FRect r, float radius, Color c, float opacity) {
    SDL_Color col = ToSdl(c, opacity);
    if (col.a == 0 || r.w <= 0 || r.h <= 0) return;
    // The cap at half of each side keeps corners from crossing; a radius that is too large gives a
    // pill or a circle.
    float rad = std::min({radius * scale_, r.w / 2, r.h / 2});
    if (rad < 1) {
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    // A fan of triangles from the centre around the rounded outline.
    const int perCorner = 8;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    SDL_FPoint centre{r.x + r.w / 2, r.y + r.h / 2};
    verts.push_back({centre, col, {0, 0}});
    const float cx[4] = {r.x + r.w - rad, r.x + rad, r.x + rad, r.x + r.w - rad};
    const float cy[4] = {r.y + rad, r.y + rad, r.y + r.h - rad, r.y + r.h - rad};
    // Corners run from top right through top left and bottom left to bottom right, a quarter turn
    // each. The sine is subtracted because y grows downwards.
    for (int corner = 0; corner < 4; ++corner) {
        for (int k = 0; k <= perCorner; ++k) {
            float a = static_cast<float>(M_PI) / 2 * (static_cast<float>(corner) + static_cast<float>(k) / perCorner);
            verts.push_back({{cx[corner] + rad * std::cos(a), cy[corner] - rad * std::sin(a)}, col, {0, 0}});
        }
    }
    // The outline has 4 * 9 = 36 points at indices 1 to 36, with the centre at 0. The last
    // triangle returns to point 1 to close the shape.
    int n = static_cast<int>(verts.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i == n ? 1 : i + 1);
    }
    SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

// Gives a run's width in pixels. Its emoji step must stay equal to the one in DrawText, or
// wrapping and alignment would disagree with what is drawn.
float WidgetRenderer::MeasureSegment(const Segment& s, int px, bool bold) {
    if (s.emoji) {
        int clusters = 0;
        size_t i = 0;
        while (i < s.text.size()) {
            uint32_t cp = DecodeUtf8(s.text, i);
            if (!IsEmojiJoiner(cp)) ++clusters;
        }
        // Three emoji at 40 pixels take 3 * 40 * 1.15 = 138 pixels.
        return static_cast<float>(clusters) * px * 1.15f;
    }
    int w = 0, h = 0;
    // Without a font the width stays 0.
    if (TTF_Font* f = Font(px, bold)) TTF_SizeUTF8(f, s.text.c_str(), &w, &h);
    return static_cast<float>(w);
}

// Splits text into paragraphs at newlines and, when `wrap` is set, fills each line with words
// until the next would pass `maxWidth`.
std::vector<WidgetRenderer::Line> WidgetRenderer::Layout(const std::string& text, int px, bool bold, float maxWidth,
                                                         bool wrap) {
    std::vector<Line> lines;
    size_t start = 0;
    // The test includes the end position, so empty text still gives one line and "a\n" gives two,
    // the second empty.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Words keep their trailing blank so a line reads as typed.
        std::vector<std::string> words;
        size_t p = 0;
        while (p < para.size()) {
            size_t sp = para.find(' ', p);
            size_t end = sp == std::string::npos ? para.size() : sp + 1;
            words.push_back(para.substr(p, end - p));
            p = end;
        }
        Line line;
        std::string current;
        // Empty content still adds a line of zero width, so blank lines keep their height.
        auto flush = [&](const std::string& content) {
            Line l;
            for (auto& [run, emoji] : SplitEmojiRuns(content)) l.segments.push_back({run, emoji});
            for (auto& s : l.segments) l.width += MeasureSegment(s, px, bold);
            lines.push_back(std::move(l));
        };
        for (const std::string& word : words) {
            std::string candidate = current + word;
            // Trailing blanks are left out of the measurement, so a word that just fits is not
            // pushed down by the blank after it.
            std::string trimmed = candidate;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            float w = 0;
            for (auto& [run, emoji] : SplitEmojiRuns(trimmed)) w += MeasureSegment({run, emoji}, px, bold);
            // The first word of a line is accepted even when it is too wide. Words are not broken;
            // DrawText makes the font smaller instead.
            if (wrap && !current.empty() && w > maxWidth) {
                std::string done = current;
                while (!done.empty() && done.back() == ' ') done.pop_back();
                flush(done);
                current = word;
            } else {
                current = candidate;
            }
        }
        while (!current.empty() && current.back() == ' ') current.pop_back();
        flush(current);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Finds a font size that fits the box, centres the block of lines vertically and draws each line
// run by run from its aligned start.
void WidgetRenderer::DrawText(const Text& t, SDL_FRect r, float opacity) {
    if (t.text.empty()) return;
    int px = std::max(6, static_cast<int>(std::lround(t.fontSize * scale_)));
    std::vector<Line> lines;
    // Shrink until the text fits its box, so long Russian words never spill.
    for (int attempt = 0; attempt < 24; ++attempt) {
        // Wrapping is redone at each size because smaller glyphs can need fewer lines. From 32
        // pixels the sizes go 28, 25, 22 and so on; at 6 the text is accepted even if it still
        // does not fit.
        lines = Layout(t.text, px, t.bold, r.w, t.wrap);
        float widest = 0;
        for (auto& l : lines) widest = std::max(widest, l.width);
        float height = static_cast<float>(lines.size()) * px * 1.2f;
        if ((widest <= r.w + 0.5f && height <= r.h + 0.5f) || px <= 6) break;
        px = std::max(6, static_cast<int>(px * 0.9f));
    }
    float lineH = px * 1.2f;
    float y = r.y + (r.h - lineH * static_cast<float>(lines.size())) / 2;
    SDL_Color col = ToSdl(t.color, opacity);
    for (auto& l : lines) {
        float x = t.align == Text::Align::Left    ? r.x
                  : t.align == Text::Align::Right ? r.x + r.w - l.width
                                                  : r.x + (r.w - l.width) / 2;
        for (auto& s : l.segments) {
            if (s.emoji) {
                size_t i = 0;
                std::string cluster;
                // Draws the collected emoji and empties the buffer. The position moves on even
                // when there is no texture, so the rest of the line stays where it was measured.
                auto drawCluster = [&]() {
                    if (cluster.empty()) return;
                    Cached* c = EmojiTexture(cluster);
                    if (c->texture) {
                        float size = px * 1.1f;
                        SDL_FRect dst{x, y + (lineH - size) / 2, size, size};
                        SDL_SetTextureAlphaMod(c->texture, col.a);
                        SDL_RenderCopyF(renderer_, c->texture, nullptr, &dst);
                    }
                    x += px * 1.15f;
                    cluster.clear();
                };
                while (i < s.text.size()) {
                    size_t st = i;
                    uint32_t cp = DecodeUtf8(s.text, i);
                    // A code point that is not a joiner starts a new cluster, so the previous one
                    // is drawn first. Joiners are added to the current cluster, which reaches the
                    // font as one string.
                    if (!IsEmojiJoiner(cp)) drawCluster();
                    cluster += s.text.substr(st, i - st);
                }
                // The last cluster has no successor to trigger its drawing.
                drawCluster();
            } else {
                Cached* c = TextTexture(s.text, px, t.bold);
                if (c->texture) {
                    // Glyphs are drawn 1:1; on whole pixels, so no renderer resamples them.
                    SDL_FRect dst{std::round(x), std::round(y + (lineH - static_cast<float>(c->h)) / 2),
                                  static_cast<float>(c->w), static_cast<float>(c->h)};
                    // The cached texture is shared by all texts with the same key, so colour and
                    // alpha are set again before each draw.
                    SDL_SetTextureColorMod(c->texture, col.r, col.g, col.b);
                    SDL_SetTextureAlphaMod(c->texture, col.a);
                    SDL_RenderCopyF(renderer_, c->texture, nullptr, &dst);
                    x += static_cast<float>(c->w);
                }
            }
        }
        y += lineH;
    }
}

void WidgetRenderer::DrawSprite(const std::string& sprite, SDL_FRect r, Color tint, float opacity, bool preserveAspect,
                                float fillAmount, Image::Fill fill) {
    Cached* c = nullptr;
    // After the "emoji:" prefix the name holds the glyphs themselves; other names are files.
    if (sprite.rfind("emoji:", 0) == 0) c = EmojiTexture(sprite.substr(6));
    else c = FileTexture(sprite, static_cast<int>(r.w), static_cast<int>(r.h));
    if (!c || !c->texture || c->w == 0 || c->h == 0) return;
    SDL_FRect dst = r;
    if (preserveAspect) {
        // The smaller ratio fits the whole picture: 200x100 in a 100x100 box becomes 100x50, moved
        // down by 25.
        float s = std::min(r.w / static_cast<float>(c->w), r.h / static_cast<float>(c->h));
        dst.w = static_cast<float>(c->w) * s;
        dst.h = static_cast<float>(c->h) * s;
        dst.x = r.x + (r.w - dst.w) / 2;
        dst.y = r.y + (r.h - dst.h) / 2;
    }
    SDL_Rect src{0, 0, c->w, c->h};
    float share = std::clamp(fillAmount, 0.f, 1.f);
    // Source and target are cut by the same share, so a partial fill uncovers the picture instead
    // of squeezing it. This comes after the aspect fit, so the share applies to the fitted picture
    // and not to the box.
    if (fill == Image::Fill::Horizontal) {
        src.w = static_cast<int>(static_cast<float>(c->w) * share);
        dst.w *= share;
    } else if (fill == Image::Fill::Vertical) {
        int h = static_cast<int>(static_cast<float>(c->h) * share);
        // Vertical fills grow from the bottom: at a share of 0.25, a picture 100 high shows rows
        // 75 to 99 in the lowest quarter of its target.
        src.y = c->h - h;
        src.h = h;
        float dh = dst.h * share;
        dst.y += dst.h - dh;
        dst.h = dh;
    }
    SDL_Color col = ToSdl(tint, opacity);
    SDL_SetTextureColorMod(c->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(c->texture, col.a);
    SDL_RenderCopyF(renderer_, c->texture, &src, &dst);
}

// Draws one widget without its children; the first matching type decides the shapes, and a widget
// of none of these types adds nothing but a possible focus glow.
void WidgetRenderer::DrawSelf(Widget& w, SDL_FRect r, float opacity) {
    if (w.animator.GetBool("Focus")) {
        // The tutorial's highlight: a glowing frame that pulses.
        float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(frame_) * 0.15f);
        // The glow is painted first, so an opaque widget leaves just a rim of 8 units visible. Its
        // alpha swings between 0.35 and 0.75, with a full cycle about every 42 drawn frames.
        SDL_FRect glow{r.x - 8 * scale_, r.y - 8 * scale_, r.w + 16 * scale_, r.h + 16 * scale_};
        FillRounded(glow, 36, Color::Rgb(255, 214, 64, 0.35f + 0.4f * pulse), opacity);
    }
    if (auto* p = dynamic_cast<Panel*>(&w)) {
        if (p->border.a > 0) {
            // The border is a full shape with the fill laid 3 units inside it, so a translucent
            // fill lets the border colour show through.
            FillRounded(r, p->radius, p->border, opacity);
            SDL_FRect inner{r.x + 3 * scale_, r.y + 3 * scale_, r.w - 6 * scale_, r.h - 6 * scale_};
            FillRounded(inner, std::max(0.f, p->radius - 3), p->color, opacity);
        } else {
            FillRounded(r, p->radius, p->color, opacity);
        }
    } else if (auto* b = dynamic_cast<Button*>(&w)) {
        Color c = b->color;
        // A disabled button is darkened and flattened: a channel at 1 drops to 0.57 and one at 0
        // rises to 0.12, while alpha stays the same.
        if (!b->interactable) c = Color{c.r * 0.45f + 0.12f, c.g * 0.45f + 0.12f, c.b * 0.45f + 0.12f, c.a};
        // A fully transparent button gets no shadow either, which would otherwise give away its
        // outline.
        if (c.a > 0) {
            SDL_FRect shadow{r.x, r.y + 6 * scale_, r.w, r.h};
            FillRounded(shadow, b->radius, Color{0, 0, 0, 0.35f * c.a}, opacity);
            FillRounded(r, b->radius, c, opacity);
        }
    } else if (auto* t = dynamic_cast<Text*>(&w)) {
        DrawText(*t, r, opacity);
    } else if (auto* img = dynamic_cast<Image*>(&w)) {
        if (img->sprite.empty()) {
            SDL_FRect fr = r;
            float share = std::clamp(img->fillAmount, 0.f, 1.f);
            if (img->fill == Image::Fill::Horizontal) fr.w *= share;
            if (img->fill == Image::Fill::Vertical) {
                // Moving the top down by the unfilled part makes the bar grow upwards: height 100
                // at a share of 0.3 starts 70 lower and is 30 high.
                fr.y += fr.h * (1 - share);
                fr.h *= share;
            }
            FillRounded(fr, img->radius, img->color, opacity);
        } else {
            DrawSprite(img->sprite, r, img->color, opacity, img->preserveAspect, img->fillAmount, img->fill);
        }
    } else if (auto* s = dynamic_cast<Slider*>(&w)) {
        // Equal or reversed limits give 0, which avoids dividing by zero.
        float share = s->maxValue > s->minValue ? (s->value - s->minValue) / (s->maxValue - s->minValue) : 0;
        SDL_FRect track{r.x, r.y + r.h * 0.35f, r.w, r.h * 0.3f};
        FillRounded(track, 12, s->track, opacity);
        SDL_FRect filled = track;
        filled.w *= std::clamp(share, 0.f, 1.f);
        FillRounded(filled, 12, s->fill, opacity);
        float knob = r.h * 0.9f;
        // The knob is centred on the value, so at either end half of it hangs over the track.
        SDL_FRect k{r.x + r.w * share - knob / 2, r.y + (r.h - knob) / 2, knob, knob};
        FillRounded(k, knob, Color::Rgb(240, 240, 245), opacity);
    } else if (auto* d = dynamic_cast<Dropdown*>(&w)) {
        FillRounded(r, 16, Color::Rgb(56, 60, 76), opacity);
        Text label("label");
        // A value outside the options, such as -1, shows the arrow alone. The arrow lies outside
        // the emoji ranges, so the text font draws it.
        label.text = d->value >= 0 && d->value < static_cast<int>(d->options.size()) ? d->options[d->value] + " ▾" : "▾";
        label.fontSize = 34;
        DrawText(label, r, opacity);
    } else if (auto* n = dynamic_cast<NumberField*>(&w)) {
        FillRounded(r, 16, Color::Rgb(240, 240, 245), opacity);
        Text label("label");
        // An empty field shows 0, while its stored text stays empty.
        label.text = n->text.empty() ? "0" : n->text;
        label.color = Color::Rgb(30, 30, 36);
        label.fontSize = 34;
        DrawText(label, r, opacity);
    }
}

}  // namespace engine
