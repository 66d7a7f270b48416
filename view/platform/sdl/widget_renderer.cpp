/*
 * Paints two widget trees through SDL, repainting only the areas that changed into a kept frame
 * texture, which is then copied to the render target. Draw runs the layout, gathers the changed
 * areas, sets scale and offsets, and for each area walks both trees with DrawNode, which skips
 * untouched subtrees, sets the clip and hands the node to DrawSelf. DrawSelf builds widgets from
 * rounded fills, cached text blocks and cached pictures. The helpers rely on the scale, offsets,
 * damage and clip that Draw has set, so they belong inside a Draw call. Cache entries carry the
 * number of the frame that last used them.
 */
#include "platform/sdl/widget_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace engine {
namespace {

// Each channel is clamped to 0..1 and rounded to the nearest byte, so 0.5 becomes 127.5 + 0.5 =
// 128. Opacity scales the alpha only: the colour is not premultiplied, as SDL's normal blend mode
// expects.
SDL_Color ToSdl(Color c, float opacity) {
    auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return SDL_Color{ch(c.r), ch(c.g), ch(c.b), ch(c.a * opacity)};
}

// Alpha stays as it was, so a pressed button is darker but no more transparent.
Color Darker(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

// The renderer is borrowed: the destructor destroys the textures made with it but not the renderer
// itself, which therefore has to outlive this object.
WidgetRenderer::WidgetRenderer(SDL_Renderer* renderer, std::string assetsPath)
    : renderer_(renderer), assetsPath_(std::move(assetsPath)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Failed loads are kept in the caches as null pointers, hence the checks. Fonts are closed here as
// well, so SDL_ttf must still be initialised when this runs.
WidgetRenderer::~WidgetRenderer() {
    for (auto* cache : {&emojiCache_, &fileCache_})
        for (auto& [k, v] : *cache)
            if (v.texture) SDL_DestroyTexture(v.texture);
    for (auto& [k, b] : blocks_)
        if (b.texture) SDL_DestroyTexture(b.texture);
    for (auto& [k, t] : corners_)
        if (t) SDL_DestroyTexture(t);
    if (frameTex_) SDL_DestroyTexture(frameTex_);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (emojiFont_) TTF_CloseFont(emojiFont_);
}

TTF_Font* WidgetRenderer::Font(int px, bool bold) {
    // Clamped before the key is made, so all sizes below 6 share one entry and so do all above
    // 400.
    px = std::clamp(px, 6, 400);
    auto key = std::make_pair(px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string path = assetsPath_ + (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f) Log::Error("Renderer: cannot open font " + path + ": " + TTF_GetError());
    // A font that failed to open is stored as null: the error is logged once per size and weight,
    // and callers have to check the result.
    fonts_[key] = f;
    return f;
}

TTF_Font* WidgetRenderer::EmojiFont() {
    // The flag tells "not tried yet" from "tried and failed", since the pointer is null in both
    // cases. A missing font is thus looked for and logged only once.
    if (!emojiTried_) {
        emojiTried_ = true;
        std::string path = assetsPath_ + "/fonts/NotoColorEmoji.ttf";
        emojiFont_ = TTF_OpenFont(path.c_str(), 109);  // the font's only bitmap strike
        if (!emojiFont_) Log::Error("Renderer: cannot open emoji font " + path + ": " + TTF_GetError());
    }
    return emojiFont_;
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
            if (c.texture) SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
            c.w = s->w;
            c.h = s->h;
            SDL_FreeSurface(s);
        }
    }
    // Stored even when rendering failed, so a glyph that cannot be drawn is not retried on each
    // use; callers check the texture. The returned pointer stays valid as the map grows, until
    // EvictOld erases the entry.
    return &(emojiCache_[glyphs] = c);
}

WidgetRenderer::Cached* WidgetRenderer::FileTexture(const std::string& file, int w, int h) {
    // The length test comes first because subtracting 4 from a shorter name would wrap around.
    bool svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
    // An SVG is rasterised for the size asked, so each size has its own entry, such as
    // "a.svg@64x32". Other pictures are loaded once at their own size and scaled when drawn.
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
            // A box under one pixel still asks for a 1 by 1 picture. The loader leaves the stream
            // open, so it is closed here.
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
    // A failed load is remembered too, so a missing file is logged once and not at every repaint,
    // until the entry is evicted.
    return &(fileCache_[key] = c);
}

// Drops what has not been used for more than 600 frames. Draw calls this every 300 frames, so an
// entry last used in frame 10 survives frame 600 (age 590) and goes in frame 900. Something
// visible but not repainted ages as well: its pixels remain in the frame texture and it is built
// again when next painted. Fonts and corner discs are kept until the destructor.
void WidgetRenderer::EvictOld() {
    for (auto* cache : {&emojiCache_, &fileCache_})
        for (auto it = cache->begin(); it != cache->end();) {
            if (frame_ - it->second.lastUsed > 600) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = cache->erase(it);
            } else {
                ++it;
            }
        }
    // The widget pointers serve only as keys and are never followed, so blocks of widgets that no
    // longer exist can stay here until they age out.
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        if (frame_ - it->second.lastUsed > 600) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = blocks_.erase(it);
        } else {
            ++it;
        }
    }
}

// FitText calls this back through TextMeasure. It uses the same fonts as BuildBlock, so measured
// and drawn widths agree. Without a font the width is 0.
float WidgetRenderer::Width(const std::string& run, int px, bool bold) {
    int w = 0, h = 0;
    if (TTF_Font* f = Font(px, bold)) TTF_SizeUTF8(f, run.c_str(), &w, &h);
    return static_cast<float>(w);
}

// Canvas units to pixels: with scale 0.5 and offset 100, x = 40 and w = 20 become 120 and 10. The
// offset applies to positions only.
SDL_FRect WidgetRenderer::ToPixels(const Rect& r) const {
    return SDL_FRect{offsetX_ + r.x * scale_, offsetY_ + r.y * scale_, r.w * scale_, r.h * scale_};
}

void WidgetRenderer::SetClip(const Rect& nodeClip) {
    // The node's clip is also cut to the area being repainted, so pixels outside it keep what the
    // last frame left there.
    Rect c = Intersect(nodeClip, damage_);
    // Many neighbouring nodes share a clip, and this saves the SDL call. It holds only while
    // currentClip_ matches the renderer's state, so the clip must not be changed elsewhere during
    // a walk.
    if (c.x == currentClip_.x && c.y == currentClip_.y && c.w == currentClip_.w && c.h == currentClip_.h) return;
    currentClip_ = c;
    SDL_FRect f = ToPixels(c);
    // Rounded outwards so that partly covered pixels are included: x = 10.4 with width 5.2 ends at
    // 15.6 and gives pixels 10 to 16, a width of 6.
    SDL_Rect px{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                static_cast<int>(std::ceil(f.x + f.w) - std::floor(f.x)),
                static_cast<int>(std::ceil(f.y + f.h) - std::floor(f.y))};
    // An empty rectangle still clips, and hides everything; SDL turns clipping off only for a null
    // pointer.
    if (px.w <= 0 || px.h <= 0) px = {0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer_, &px);
}

void WidgetRenderer::Draw(Widget& sceneRoot, Widget& overlay, int pw, int ph, bool everything) {
    // Advanced before anything is drawn, because the caches stamp their entries with it.
    ++frame_;
    stats_ = {};
    LayoutPass::Run(sceneRoot);
    LayoutPass::Run(overlay);
    std::vector<Rect> areas, more;
    LayoutPass::TakeDamage(sceneRoot, areas);
    LayoutPass::TakeDamage(overlay, more);
    // Both trees share one frame texture, so a change in either means repainting that area through
    // both.
    areas.insert(areas.end(), more.begin(), more.end());
    // The smaller ratio makes the whole scene fit, and the rest becomes equal margins. A 1600x900
    // scene in 1920x1200 pixels gives min(1.2, 1.33) = 1.2, with offsets 0 and (1200 - 1080) / 2 =
    // 60.
    float newScale = std::min(pw / sceneRoot.size.x, ph / sceneRoot.size.y);
    // A full repaint is needed when there is no kept picture to build on or when a new scale moves
    // everything. This has to be worked out before scale_ and the frame size are overwritten
    // below.
    bool fresh = everything || !frameTex_ || frameW_ != pw || frameH_ != ph || newScale != scale_;
    if (!frameTex_ || frameW_ != pw || frameH_ != ph) {
        if (frameTex_) SDL_DestroyTexture(frameTex_);
        frameTex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
        // The finished frame replaces the pixels under it instead of blending with them.
        if (frameTex_) SDL_SetTextureBlendMode(frameTex_, SDL_BLENDMODE_NONE);
        frameW_ = pw;
        frameH_ = ph;
    }
    scale_ = newScale;
    offsetX_ = (pw - sceneRoot.size.x * scale_) / 2;
    offsetY_ = (ph - sceneRoot.size.y * scale_) / 2;
    // The whole target in canvas units, margins included. With scale 1.2 and a vertical offset of
    // 60, it starts at y = -50 and is 1000 high for 1200 pixels.
    Rect screen{-offsetX_ / scale_, -offsetY_ / scale_, pw / scale_, ph / scale_};
    if (fresh) areas.assign(1, screen);
    float repainted = 0;
    for (Rect& r : areas) {
        r = Intersect(screen, r);
        // Overlapping areas are counted twice, so the share can exceed 1.
        repainted += r.w * r.h;
    }
    stats_.redrawnShare = screen.w > 0 ? repainted / (screen.w * screen.h) : 0;

    if (frameTex_) SDL_SetRenderTarget(renderer_, frameTex_);
    // Each changed part on its own (they may overlap: a part painted twice comes out the same).
    for (const Rect& r : areas) {
        if (r.w <= 0 || r.h <= 0) continue;
        damage_ = r;
        // The area is not empty, so its clip cannot equal this rectangle and the next SetClip is
        // sure to reach SDL.
        currentClip_ = Rect{-1, -1, -1, -1};
        SetClip(screen);
        // The background overwrites the old pixels completely. If they showed through, translucent
        // widgets would grow denser with each repaint.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 10, 11, 15, 255);
        SDL_RenderFillRect(renderer_, nullptr);  // the clip keeps it to the damaged part
        DrawNode(sceneRoot, 1);
        DrawNode(overlay, 1);
    }
    // Lifted before the target changes, so the last area's clip is not left on whichever target
    // was painted.
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frameTex_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        // The whole kept frame is copied even when no area changed. Presenting it is left to the
        // caller.
        SDL_RenderCopy(renderer_, frameTex_, nullptr, nullptr);
    }
    // Runs after all drawing, when no pointer into the caches is in use any more.
    if (frame_ % 300 == 0) EvictOld();
}

// Draws a node before its children, and children in list order, so later ones end up on top.
// Opacity multiplies on the way down: 0.5 inside 0.5 gives 0.25.
void WidgetRenderer::DrawNode(Widget& w, float parentOpacity) {
    if (!w.visible) return;
    float opacity = parentOpacity * w.opacity;
    // 0.003 of 255 is about 0.77, less than one step of alpha, so the subtree is skipped.
    if (opacity <= 0.003f) return;
    if (w.clip.w <= 0 || w.clip.h <= 0) return;  // clipped away entirely
    // Nothing of it in the part being repainted: skip the whole subtree.
    Rect reach = LayoutPass::Bounds(w);
    // DrawSelf paints a little outside the rectangle: the highlight reaches 8 units out and a
    // button's shadow 6 down. Without the margin, a change beside the widget would wipe those
    // parts and not redraw them. Anything that reaches further than 16 needs a larger margin here.
    reach = {reach.x - 16, reach.y - 16, reach.w + 32, reach.h + 32};
    Rect touched = Intersect(reach, damage_);
    if (touched.w <= 0 || touched.h <= 0) return;
    // The clip is not restored after the children; this works because each node sets its own
    // before painting.
    SetClip(w.clip);
    DrawSelf(w, ToPixels(w.world), opacity);
    // A disabled button's caption and picture fade with it.
    float childOpacity = opacity;
    // Only the descendants fade. The button's own look when disabled comes from the colours in
    // DrawSelf.
    if (auto* b = dynamic_cast<Button*>(&w); b && !b->interactable) childOpacity *= 0.45f;
    // What lies under a page that covers all of this node is not drawn.
    const auto& kids = w.Children();
    for (size_t i = LayoutPass::FirstShownChild(w); i < kids.size(); ++i) DrawNode(*kids[i], childOpacity);
}

SDL_Texture* WidgetRenderer::CornerTexture(int radius) {
    auto it = corners_.find(radius);
    if (it != corners_.end()) return it->second;
    // A white disc with a soft edge; its quarters are the corners of rounded rectangles.
    int d = radius * 2;
    SDL_Texture* tex = nullptr;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d, d, 32, SDL_PIXELFORMAT_ARGB8888)) {
        auto* px = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x) {
                // Measured from the pixel's centre, which keeps the disc symmetrical.
                float dx = static_cast<float>(x) + 0.5f - static_cast<float>(radius);
                float dy = static_cast<float>(y) + 0.5f - static_cast<float>(radius);
                // Coverage falls from 1 to 0 across one pixel at the rim: for radius 10, a
                // distance of 9.5 gives 1, 10 gives 0.5 and 10.5 gives 0.
                float cover = std::clamp(static_cast<float>(radius) - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
                // The pitch is in bytes and may include padding, so it is divided by 4 to step
                // through 32-bit pixels.
                px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(cover * 255.f + 0.5f));
            }
        tex = SDL_CreateTextureFromSurface(renderer_, s);
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
    }
    // A failure is cached as null, and FillRounded then draws a plain rectangle.
    corners_[radius] = tex;
    return tex;
}

// Mind the units: the rectangle is in pixels already, while the radius is in canvas units and is
// scaled here.
void WidgetRenderer::FillRounded(SDL_FRect r, float radius, Color c, float opacity) {
    SDL_Color col = ToSdl(c, opacity);
    if (col.a == 0 || r.w <= 0 || r.h <= 0) return;
    // Whole pixels, so the pieces meet without seams or double-blended lines.
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    // The size comes from the rounded edges and is not rounded by itself, so two boxes that share
    // an edge meet exactly. Left 10.4 and width 5.2 give edges 10 and 16, so 6 pixels.
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    // Limited to half the shorter side: a 100x40 box with radius 36 at scale 1 gets 20, which
    // makes its ends round.
    int rad = static_cast<int>(std::lround(std::min({radius * scale_, static_cast<float>(w) / 2, static_cast<float>(h) / 2})));
    ++stats_.geometry;
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    // Opaque fills need no blending (the software renderer blends every pixel otherwise).
    SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Below 2 pixels rounding is not worth it. Above 256 the 256 disc is stretched, which limits
    // the size of the cached textures.
    SDL_Texture* corner = rad >= 2 ? CornerTexture(std::min(rad, 256)) : nullptr;
    if (!corner) {
        SDL_Rect all{x0, y0, w, h};
        SDL_RenderFillRect(renderer_, &all);
        return;
    }
    // A cross of three rectangles and four quarter discs: cheap for every renderer,
    // the software one included, and no allocation.
    SDL_Rect bands[3] = {{x0 + rad, y0, w - 2 * rad, h}, {x0, y0 + rad, rad, h - 2 * rad}, {x1 - rad, y0 + rad, rad, h - 2 * rad}};
    // Bands can be empty: in a 40x40 box with radius 20 all three are, and the quarter discs make
    // up the whole shape.
    int n = 0;
    SDL_Rect valid[3];
    for (const SDL_Rect& b : bands)
        if (b.w > 0 && b.h > 0) valid[n++] = b;
    if (n) SDL_RenderFillRects(renderer_, valid, n);
    int cr = std::min(rad, 256);
    // The disc is shared by every fill of this radius, so its tint and alpha are set before each
    // use.
    SDL_SetTextureColorMod(corner, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(corner, col.a);
    const SDL_Rect src[4] = {{0, 0, cr, cr}, {cr, 0, cr, cr}, {0, cr, cr, cr}, {cr, cr, cr, cr}};
    const SDL_Rect dst[4] = {{x0, y0, rad, rad}, {x1 - rad, y0, rad, rad}, {x0, y1 - rad, rad, rad}, {x1 - rad, y1 - rad, rad, rad}};
    for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer_, corner, &src[i], &dst[i]);
}

WidgetRenderer::TextBlock* WidgetRenderer::Block(const Widget* key, const Text& t, int boxW, int boxH) {
    // Taken at full opacity, because fading is applied when the block is drawn. A fading text
    // therefore keeps its texture.
    SDL_Color col = ToSdl(t.color, 1);
    int fontPx = static_cast<int>(std::lround(t.fontSize * scale_ * 8));  // eighths of a pixel
    // The first use creates an empty block, whose null texture leads on to the build below.
    TextBlock& b = blocks_[key];
    b.lastUsed = frame_;
    if (b.texture && b.text == t.text && b.fontPx == fontPx && b.boxW == boxW && b.boxH == boxH && b.bold == t.bold &&
        b.wrap == t.wrap && b.r == col.r && b.g == col.g && b.b == col.b)
        return &b;
    // The old texture is released first, and the pointer is cleared because BuildBlock can return
    // without making a new one.
    if (b.texture) SDL_DestroyTexture(b.texture);
    b.texture = nullptr;
    b.text = t.text;
    b.fontPx = fontPx;
    b.boxW = boxW;
    b.boxH = boxH;
    b.bold = t.bold;
    b.wrap = t.wrap;
    b.r = col.r;
    b.g = col.g;
    b.b = col.b;
    BuildBlock(b, t);
    return &b;
}

void WidgetRenderer::BuildBlock(TextBlock& b, const Text& t) {
    ++stats_.textLayouts;
    // The renderer passes itself as the measurer, so fitting uses the fonts that draw the text.
    TextFit fit = FitText(t, static_cast<float>(b.boxW), static_cast<float>(b.boxH), scale_, *this);
    b.px = fit.pixelSize;
    b.emoji.clear();
    b.lineX.clear();
    float lineH = fit.LineHeight();
    // Text of no width, such as blanks only, still needs a surface of at least one pixel.
    b.w = std::max(1, static_cast<int>(std::ceil(fit.width)));
    b.h = std::max(1, static_cast<int>(std::ceil(lineH * static_cast<float>(fit.lines.size()))));
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, b.w, b.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return;
    // Clear pixels carry the text's own colour with alpha 0, so sampling at a glyph's edge mixes
    // in no other colour.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, b.r, b.g, b.b, 0));
    TTF_Font* font = Font(fit.pixelSize, t.bold);
    float y = 0;
    for (const TextLine& line : fit.lines) {
        // Lines are aligned inside the block, which is as wide as the widest of them: in a block
        // of 200, a line of 150 starts at 50 when right-aligned and at 25 when centred.
        // DrawTextBox then aligns the block in its box.
        float x = t.align == Text::Align::Left    ? 0
                  : t.align == Text::Align::Right ? static_cast<float>(b.w) - line.width
                                                  : (static_cast<float>(b.w) - line.width) / 2;
        for (auto& [run, isEmoji] : SplitEmojiRuns(line.text)) {
            if (isEmoji) {
                size_t i = 0;
                std::string cluster;
                float size = static_cast<float>(fit.pixelSize) * 1.1f;
                auto flush = [&]() {
                    if (cluster.empty()) return;
                    b.emoji.push_back({cluster, x, y + (lineH - size) / 2, size});
                    // The same advance that MeasureMixed counts for a cluster. If the two
                    // differed, the text after an emoji would miss its measured place.
                    x += EmojiAdvance(fit.pixelSize);
                    cluster.clear();
                };
                while (i < run.size()) {
                    size_t st = i;
                    // A code point that is not a joiner starts a new cluster, so the one collected
                    // so far is written out first. Skin tones and variation selectors stay with
                    // the emoji before them.
                    if (!IsEmojiJoiner(DecodeUtf8(run, i))) flush();
                    cluster += run.substr(st, i - st);
                }
                flush();
            } else if (font) {
                SDL_Color fg{b.r, b.g, b.b, 255};
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.c_str(), fg)) {
                    // Runs do not overlap: copy the glyphs' own alpha, do not blend onto the clear block.
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y + (lineH - static_cast<float>(s->h)) / 2)), s->w, s->h};
                    SDL_BlitSurface(s, nullptr, block, &dst);
                    x += static_cast<float>(s->w);
                    SDL_FreeSurface(s);
                }
            }
        }
        y += lineH;
    }
    b.texture = SDL_CreateTextureFromSurface(renderer_, block);
    if (b.texture) SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(block);
}

// The key picks the cached block and each key holds just one, so a widget that drew two different
// texts under one key would rebuild both at each repaint.
void WidgetRenderer::DrawTextBox(const Widget* key, const Text& t, SDL_FRect r, float opacity) {
    if (t.text.empty()) return;
    TextBlock* b = Block(key, t, static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h)));
    float bx = t.align == Text::Align::Left    ? r.x
               : t.align == Text::Align::Right ? r.x + r.w - static_cast<float>(b->w)
                                               : r.x + (r.w - static_cast<float>(b->w)) / 2;
    float by = r.y + (r.h - static_cast<float>(b->h)) / 2;
    SDL_Color col = ToSdl(t.color, opacity);
    if (b->texture) {
        // Placed on whole pixels at its own size, so the glyphs are copied one to one and stay
        // sharp.
        SDL_FRect dst{std::round(bx), std::round(by), static_cast<float>(b->w), static_cast<float>(b->h)};
        SDL_SetTextureAlphaMod(b->texture, col.a);
        SDL_RenderCopyF(renderer_, b->texture, nullptr, &dst);
        ++stats_.copies;
    }
    for (const auto& e : b->emoji) {
        Cached* c = EmojiTexture(e.glyphs);
        if (!c->texture) continue;
        SDL_FRect dst{bx + e.x, by + e.y, e.size, e.size};
        // DrawSprite uses the same cached emoji textures and may have left a tint on them, so the
        // colour is reset.
        SDL_SetTextureColorMod(c->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c->texture, col.a);
        SDL_RenderCopyF(renderer_, c->texture, nullptr, &dst);
        ++stats_.copies;
    }
}

void WidgetRenderer::DrawSprite(const std::string& sprite, SDL_FRect r, Color tint, float opacity, bool preserveAspect,
                                float fillAmount, Image::Fill fill, float rotation, bool flipX, bool flipY) {
    Cached* c = nullptr;
    if (sprite.rfind("emoji:", 0) == 0) c = EmojiTexture(sprite.substr(6));
    else c = FileTexture(sprite, static_cast<int>(r.w), static_cast<int>(r.h));
    if (!c || !c->texture || c->w == 0 || c->h == 0) return;
    SDL_FRect dst = r;
    if (preserveAspect) {
        // The smaller ratio keeps the picture inside the box: 200x100 in 100x100 gives 0.5, so it
        // is drawn 100x50 and moved down by 25.
        float s = std::min(r.w / static_cast<float>(c->w), r.h / static_cast<float>(c->h));
        dst.w = static_cast<float>(c->w) * s;
        dst.h = static_cast<float>(c->h) * s;
        dst.x = r.x + (r.w - dst.w) / 2;
        dst.y = r.y + (r.h - dst.h) / 2;
    }
    SDL_Rect src{0, 0, c->w, c->h};
    // Source and target are cut by the same share, so a partly filled picture is uncovered, not
    // squeezed.
    float share = std::clamp(fillAmount, 0.f, 1.f);
    if (fill == Image::Fill::Horizontal) {
        src.w = static_cast<int>(static_cast<float>(c->w) * share);
        dst.w *= share;
    } else if (fill == Image::Fill::Vertical) {
        // Vertical fill grows from the bottom. With a picture 100 high, a target 40 high and share
        // 0.25, the source is its last 25 rows and the target is 10 high, moved down by 30.
        int h = static_cast<int>(static_cast<float>(c->h) * share);
        src.y = c->h - h;
        src.h = h;
        float dh = dst.h * share;
        dst.y += dst.h - dh;
        dst.h = dh;
    }
    SDL_Color col = ToSdl(tint, opacity);
    SDL_SetTextureColorMod(c->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(c->texture, col.a);
    // Full turns drop out, so 360 degrees takes the plain copy below.
    float turn = std::fmod(rotation, 360.f);
    if (turn == 0 && !flipX && !flipY) {
        SDL_RenderCopyF(renderer_, c->texture, &src, &dst);
        return;
    }
    if (turn != 0) {
        // The turned picture stays inside its rectangle: what is drawn never leaves the
        // part the widget covers (the partial repaint and the clip go by that).
        float rad = turn * 3.14159265f / 180.f;
        float ca = std::fabs(std::cos(rad)), sa = std::fabs(std::sin(rad));
        // The size of the upright box around the turned picture. 100x50 turned by 90 degrees needs
        // 50x100; in a 100x50 widget that gives k = min(1, 2, 0.5) = 0.5. The lower limit in the
        // next line avoids dividing by zero when the fill share is 0.
        float bw = dst.w * ca + dst.h * sa, bh = dst.w * sa + dst.h * ca;
        float k = std::min({1.f, r.w / std::max(bw, 1e-3f), r.h / std::max(bh, 1e-3f)});
        // The centre is taken before shrinking, so the picture shrinks in place. SDL also turns it
        // about that centre, as no other point is passed.
        float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        dst.w *= k;
        dst.h *= k;
        dst.x = cx - dst.w / 2;
        dst.y = cy - dst.h / 2;
    }
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, c->texture, &src, &dst, turn, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// The rectangle is in pixels, so fixed insets are multiplied by the scale, while radii are passed
// unscaled. The first matching type wins: a new type derived from one of these has to be tested
// before its base.
void WidgetRenderer::DrawSelf(Widget& w, SDL_FRect r, float opacity) {
    if (w.animator.GetBool("Focus")) {
        // The tutorial's highlight: a glowing frame that pulses.
        float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(LayoutPass::PulseStep()) * 1.2f);
        SDL_FRect glow{r.x - 8 * scale_, r.y - 8 * scale_, r.w + 16 * scale_, r.h + 16 * scale_};
        // Painted before the widget, which covers its middle and leaves the rim showing. The alpha
        // swings between 0.35 and 0.75.
        FillRounded(glow, 36, Color::Rgb(255, 214, 64, 0.35f + 0.4f * pulse), opacity);
    }
    if (auto* p = dynamic_cast<Panel*>(&w)) {
        if (p->border.a > 0) {
            // The border is a full shape with a smaller one painted over it. The inner radius
            // shrinks by the same 3 units as the inset, so the rim keeps its width around the
            // corners.
            FillRounded(r, p->radius, p->border, opacity);
            SDL_FRect inner{r.x + 3 * scale_, r.y + 3 * scale_, r.w - 6 * scale_, r.h - 6 * scale_};
            FillRounded(inner, std::max(0.f, p->radius - 3), p->color, opacity);
        } else {
            FillRounded(r, p->radius, p->color, opacity);
        }
    } else if (auto* tg = dynamic_cast<Toggle*>(&w)) {
        Color track = !tg->interactable ? tg->disabledColor : tg->isOn ? tg->onColor : tg->color;
        FillRounded(r, r.h, track, opacity);
        float knob = r.h * 0.8f;
        // The knob takes 0.8 of the height and leaves a gap of 0.1. In a 100x50 toggle it is 40
        // wide and starts at 5 when off and at 55 when on.
        float kx = tg->isOn ? r.x + r.w - knob - r.h * 0.1f : r.x + r.h * 0.1f;
        SDL_FRect k{kx, r.y + (r.h - knob) / 2, knob, knob};
        FillRounded(k, knob, Color::Rgb(240, 240, 245), opacity);
    } else if (auto* b = dynamic_cast<Button*>(&w)) {
        if (!b->interactable) {
            // Flat and grey with a thin outline: plainly not pressable.
            if (b->color.a > 0) {
                FillRounded(r, b->radius, Color::Rgb(96, 98, 108, b->color.a), opacity);
                SDL_FRect inner{r.x + 2 * scale_, r.y + 2 * scale_, r.w - 4 * scale_, r.h - 4 * scale_};
                FillRounded(inner, std::max(0.f, b->radius - 2), b->disabledColor, opacity);
            }
        } else {
            Color c = b->pressed ? Darker(b->color, 0.8f) : b->color;
            // A button with a fully transparent colour paints nothing itself; DrawNode still draws
            // its children.
            if (c.a > 0) {
                if (!b->pressed) {
                    // The shadow lies under the button and fades with its colour. It is left out
                    // while pressed, so the button seems to sink.
                    SDL_FRect shadow{r.x, r.y + 6 * scale_, r.w, r.h};
                    FillRounded(shadow, b->radius, Color{0, 0, 0, 0.35f * c.a}, opacity);
                }
                FillRounded(r, b->radius, c, opacity);
            }
        }
    } else if (auto* t = dynamic_cast<Text*>(&w)) {
        DrawTextBox(t, *t, r, opacity);
    } else if (auto* img = dynamic_cast<Image*>(&w)) {
        if (img->sprite.empty()) {
            // Without a picture the image is a plain bar, cut to its share; a vertical one keeps
            // its lower part, as DrawSprite does.
            SDL_FRect fr = r;
            float share = std::clamp(img->fillAmount, 0.f, 1.f);
            if (img->fill == Image::Fill::Horizontal) fr.w *= share;
            if (img->fill == Image::Fill::Vertical) {
                fr.y += fr.h * (1 - share);
                fr.h *= share;
            }
            FillRounded(fr, img->radius, img->color, opacity);
        } else {
            DrawSprite(img->sprite, r, img->color, opacity, img->preserveAspect, img->fillAmount, img->fill, img->rotation,
                       img->flipX, img->flipY);
        }
    } else if (auto* s = dynamic_cast<Slider*>(&w)) {
        // An empty or reversed range counts as 0, which avoids dividing by zero. A value of 15
        // between 10 and 20 gives 0.5.
        float share = s->maxValue > s->minValue ? (s->value - s->minValue) / (s->maxValue - s->minValue) : 0;
        SDL_FRect track{r.x, r.y + r.h * 0.35f, r.w, r.h * 0.3f};
        FillRounded(track, 12, s->track, opacity);
        SDL_FRect filled = track;
        filled.w *= std::clamp(share, 0.f, 1.f);
        FillRounded(filled, 12, s->interactable ? s->fill : Color::Rgb(96, 98, 108), opacity);
        float knob = r.h * Slider::kKnobShare;
        SDL_FRect k{r.x + r.w * share - knob / 2, r.y + (r.h - knob) / 2, knob, knob};
        FillRounded(k, knob, Color::Rgb(240, 240, 245), opacity);
    } else if (auto* d = dynamic_cast<Dropdown*>(&w)) {
        FillRounded(r, 16, Color::Rgb(56, 60, 76), opacity);
        Text label("label");
        // A value outside the options, such as -1, shows the arrow alone.
        label.text = d->value >= 0 && d->value < static_cast<int>(d->options.size()) ? d->options[static_cast<size_t>(d->value)] + " ▾" : "▾";
        label.fontSize = std::min(34.f, d->size.y * 0.45f);
        if (!d->interactable) label.color = Color::Rgb(140, 142, 150);
        // The label is a temporary, so the widget is the key: the laid-out block can then be found
        // again in the next frame.
        DrawTextBox(d, label, r, opacity);
    } else if (auto* n = dynamic_cast<NumberField*>(&w)) {
        if (n->editing) FillRounded(r, 16, Color::Rgb(64, 112, 196), opacity);
        // While editing, the blue fill beneath shows as an outline 3 units wide.
        SDL_FRect inner = n->editing ? SDL_FRect{r.x + 3 * scale_, r.y + 3 * scale_, r.w - 6 * scale_, r.h - 6 * scale_} : r;
        FillRounded(inner, 16, n->interactable ? Color::Rgb(240, 240, 245) : Color::Rgb(150, 152, 160), opacity);
        Text label("label");
        // An empty field shows 0, but only a cursor bar while it is edited. Editing "7" shows "−
        // 7|   +".
        label.text = "−   " + (n->text.empty() ? std::string(n->editing ? "" : "0") : n->text) + (n->editing ? "|" : "") + "   +";
        label.color = Color::Rgb(30, 30, 36);
        label.fontSize = std::min(34.f, n->size.y * 0.45f);
        DrawTextBox(n, label, r, opacity);
    }
}

}  // namespace engine
