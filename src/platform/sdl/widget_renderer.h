#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

#include "platform/widgets.h"

namespace engine {

// Draws the widget tree with an SDL renderer: rounded panels, wrapped and
// shrunk-to-fit text with colour emoji, SVG and PNG pictures, bars and sliders.
// The window and the headless backend share it, so screenshots show what players see.
class WidgetRenderer {
public:
    WidgetRenderer(SDL_Renderer* renderer, std::string assetsPath);
    ~WidgetRenderer();
    WidgetRenderer(const WidgetRenderer&) = delete;
    WidgetRenderer& operator=(const WidgetRenderer&) = delete;

    void Draw(Widget& sceneRoot, Widget& overlay, int pixelWidth, int pixelHeight);

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
    };
    struct Segment {
        std::string text;
        bool emoji = false;
    };
    struct Line {
        std::vector<Segment> segments;
        float width = 0;
    };

    void DrawNode(Widget& w, SDL_FRect parent, float parentOpacity);
    void DrawSelf(Widget& w, SDL_FRect r, float opacity);
    void FillRounded(SDL_FRect r, float radius, Color c, float opacity);
    void DrawText(const Text& t, SDL_FRect r, float opacity);
    void DrawSprite(const std::string& sprite, SDL_FRect r, Color tint, float opacity, bool preserveAspect,
                    float fillAmount, Image::Fill fill);

    TTF_Font* Font(int pixelSize, bool bold);
    TTF_Font* EmojiFont();
    Cached* TextTexture(const std::string& text, int pixelSize, bool bold);
    Cached* EmojiTexture(const std::string& glyphs);
    Cached* FileTexture(const std::string& file, int w, int h);
    float MeasureSegment(const Segment& s, int pixelSize, bool bold);
    std::vector<Line> Layout(const std::string& text, int pixelSize, bool bold, float maxWidth, bool wrap);
    void EvictOld();

    SDL_Renderer* renderer_;
    std::string assetsPath_;
    float scale_ = 1;
    float offsetX_ = 0, offsetY_ = 0;
    int64_t frame_ = 0;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    TTF_Font* emojiFont_ = nullptr;
    bool emojiTried_ = false;
    std::map<std::string, Cached> textCache_;
    std::map<std::string, Cached> emojiCache_;
    std::map<std::string, Cached> fileCache_;
};

// Splits UTF-8 text into plain runs and colour-emoji runs.
std::vector<std::pair<std::string, bool>> SplitEmojiRuns(const std::string& text);

}  // namespace engine
