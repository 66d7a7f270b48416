// Turned and mirrored pictures: they point where they are told and stay inside their widget.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstring>

#include "platform/engine_fixture.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/widget_renderer.h"

using namespace engine;

namespace {
// One arrow picture is turned and mirrored in several ways, and its pixels are read back to see
// where the head ended up. Each case is drawn twice, on a canvas that repaints only changes and on
// one that draws everything, and the two must be identical. The full picture is then scanned:
// anything that is not background must lie inside the widget, and the quadrant with the most light
// grey pixels must be the one expected for the head.
constexpr int kW = 270, kH = 480;

struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<WidgetRenderer> widgets;
    explicit Canvas(const std::string& assets) : widgets(std::make_unique<WidgetRenderer>(renderer, assets)) {}
    ~Canvas() {
        widgets.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // The pitch is in bytes and a pixel takes four, so a quarter of it is the step from one row to
    // the next.
    Uint32 At(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x]; }
    bool SameAs(const Canvas& other) const {
        return std::memcmp(surface->pixels, other.surface->pixels, static_cast<size_t>(surface->pitch * surface->h)) == 0;
    }
};
}  // namespace

TEST_F(EngineTest, TurnedAndMirroredPicturesPointTheirWayInsideTheirWidget) {
    std::string error;
    ASSERT_TRUE(InitSdl(false, error)) << error;
    {
        Panel root("Screen");
        root.anchor = root.pivot = {0, 0};
        root.size = {1080, 1920};
        root.color = Color::Rgb(0, 0, 0);
        Panel overlay("Overlay");
        overlay.anchor = overlay.pivot = {0, 0};
        overlay.size = root.size;
        overlay.color = {0, 0, 0, 0};
        // The arrow's head is drawn at its upper right.
        Image* arrow = root.Add<Image>("arrow", "battle/arrow.svg");
        // The canvas has 270 pixels for 1080 units, so 480 units become the 120 pixels used in the
        // scan.
        arrow->size = {480, 480};
        Canvas partial(TestAssetsPath()), full(TestAssetsPath());
        partial.widgets->Draw(root, overlay, kW, kH);
        // Quadrants of the widget: 0 upper left, 1 upper right, 2 lower left, 3 lower right.
        struct Case {
            float rotation;
            bool flipX, flipY;
            // Turns are clockwise and come after mirroring: with flipX and 90 the head goes from
            // upper right to upper left, then back to upper right, quadrant 1. Full circles drop
            // out, so 450 and -270 both act as 90.
            int head;
        } cases[] = {{0, false, false, 1},  {90, false, false, 3},  {180, false, false, 2}, {-90, false, false, 0},
                     {0, true, false, 0},   {0, false, true, 3},    {90, true, false, 1},   {450, false, false, 3}, {-270, false, false, 3}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.rotation) + (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : ""));
            arrow->rotation = c.rotation;
            arrow->flipX = c.flipX;
            arrow->flipY = c.flipY;
            partial.widgets->Draw(root, overlay, kW, kH);
            full.widgets->Draw(root, overlay, kW, kH, true);
            // Nothing of the old picture is left behind and nothing new is missed.
            EXPECT_TRUE(partial.SameAs(full));
            // The head's light grey, counted per quadrant of the widget's 120 x 120 pixels.
            std::array<int, 4> light{};
            // The widget is centred, which puts its corner at (75, 180).
            int left = (kW - 120) / 2, top = (kH - 120) / 2;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    Uint8 r, g, b;
                    SDL_GetRGB(full.At(x, y), full.surface->format, &r, &g, &b);
                    bool inside = x >= left && x < left + 120 && y >= top && y < top + 120;
                    if (r < 20 && g < 20 && b < 20) continue;  // the ground
                    ASSERT_TRUE(inside) << "drawn outside its widget at " << x << "," << y;
                    if (r > 190 && g > 190 && b > 200 && r < 235)
                        ++light[static_cast<size_t>((y - top >= 60) * 2 + (x - left >= 60))];
                }
            int most = 0;
            // The fullest quadrant wins rather than an exact count, so a few light pixels
            // elsewhere do no harm.
            for (int q = 1; q < 4; ++q)
                if (light[static_cast<size_t>(q)] > light[static_cast<size_t>(most)]) most = q;
            EXPECT_EQ(most, c.head) << light[0] << " " << light[1] << " " << light[2] << " " << light[3];
        }
    }
    QuitSdl();
}
