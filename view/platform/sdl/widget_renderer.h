#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text_layout.h"
#include "platform/widgets.h"

namespace engine {

// Draws the widget tree with an SDL renderer: rounded panels, wrapped text with colour
// emoji, SVG and PNG pictures, bars, sliders, toggles and fields, each node inside the
// clip its ancestors set. The window and the headless backend share it, so screenshots
// show what players see. Rectangles come from the layout pass; a text is laid out and
// rendered into a texture once per change of its text, size or colour.
class WidgetRenderer : public TextMeasure {
public:
    WidgetRenderer(SDL_Renderer* renderer, std::string assetsPath);
    ~WidgetRenderer() override;
    WidgetRenderer(const WidgetRenderer&) = delete;
    WidgetRenderer& operator=(const WidgetRenderer&) = delete;

    // Runs the layout pass on both trees, then draws them: only the part that changed
    // since the last drawing, unless `everything` (a screenshot) or the size changed.
    void Draw(Widget& sceneRoot, Widget& overlay, int pixelWidth, int pixelHeight, bool everything = false);
    float Width(const std::string& run, int pixelSize, bool bold) override;

    // What the last frame cost, for benchmarks and the idle check.
    struct Stats {
        int geometry = 0, copies = 0, textLayouts = 0;
        float redrawnShare = 0;  // of the screen's pixels
    };
    const Stats& LastFrame() const { return stats_; }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
    };
    // A text laid out and rendered: one texture for its glyphs, emoji drawn on top.
    struct TextBlock {
        std::string text;
        int fontPx = 0, boxW = 0, boxH = 0;
        bool bold = false, wrap = true;
        Uint8 r = 0, g = 0, b = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int px = 0;  // the size it was drawn at after fitting
        struct Emoji {
            std::string glyphs;
            float x, y, size;
        };
        std::vector<Emoji> emoji;
        std::vector<float> lineX;  // each line's left edge inside the block for left alignment
        int64_t lastUsed = 0;
    };

    void DrawNode(Widget& w, float parentOpacity);
    void DrawSelf(Widget& w, SDL_FRect r, float opacity);
    void FillRounded(SDL_FRect r, float radius, Color c, float opacity);
    SDL_Texture* CornerTexture(int radiusPx);
    void DrawTextBox(const Widget* key, const Text& style, SDL_FRect r, float opacity);
    void DrawSprite(const std::string& sprite, SDL_FRect r, Color tint, float opacity, bool preserveAspect,
                    float fillAmount, Image::Fill fill, float rotation = 0, bool flipX = false,
                    bool flipY = false);
    void SetClip(const Rect& canvasClip);
    SDL_FRect ToPixels(const Rect& r) const;

    TTF_Font* Font(int pixelSize, bool bold);
    TTF_Font* EmojiFont();
    Cached* EmojiTexture(const std::string& glyphs);
    Cached* FileTexture(const std::string& file, int w, int h);
    TextBlock* Block(const Widget* key, const Text& style, int boxW, int boxH);
    void BuildBlock(TextBlock& block, const Text& style);
    void EvictOld();

    SDL_Renderer* renderer_;
    std::string assetsPath_;
    float scale_ = 1;
    float offsetX_ = 0, offsetY_ = 0;
    int64_t frame_ = 0;
    Rect currentClip_{-1, -1, -1, -1};
    Rect damage_;             // canvas units: what this drawing repaints
    SDL_Texture* frameTex_ = nullptr;  // the last picture, kept so a change repaints only its part
    int frameW_ = 0, frameH_ = 0;
    Stats stats_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    TTF_Font* emojiFont_ = nullptr;
    bool emojiTried_ = false;
    std::map<std::string, Cached> emojiCache_;
    std::map<std::string, Cached> fileCache_;
    std::unordered_map<const Widget*, TextBlock> blocks_;
    std::map<int, SDL_Texture*> corners_;  // soft-edged discs by radius in pixels
};

}  // namespace engine
