// Repainting only what changed must give the same picture as drawing everything.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/engine_fixture.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/widget_renderer.h"

using namespace engine;

namespace {
// The same widget tree is drawn on two software canvases, and their pixels must match after each
// change. One canvas keeps its picture and repaints what it finds changed; the other is told to
// draw everything and serves as the reference. The changes run in order and build on each other,
// so a stale patch left by one step would still show in a later comparison.
struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<WidgetRenderer> widgets;
    explicit Canvas(const std::string& assets) : widgets(std::make_unique<WidgetRenderer>(renderer, assets)) {}
    ~Canvas() {
        // The widget renderer was built on the SDL renderer and that one draws into the surface,
        // so they are released in the reverse order of their making.
        widgets.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Compares the raw bytes, row by row with their pitch, which works because both canvases have
    // the same size and pixel format.
    bool SameAs(const Canvas& other) const {
        return std::memcmp(surface->pixels, other.surface->pixels, static_cast<size_t>(surface->pitch * surface->h)) == 0;
    }
};
}  // namespace

TEST_F(EngineTest, RepaintingTheChangedPartGivesTheSamePictureAsDrawingAll) {
    std::string error;
    ASSERT_TRUE(InitSdl(false, error)) << error;
    {
        Panel root("Screen");
        root.anchor = root.pivot = {0, 0};
        root.size = {1080, 1920};
        Panel overlay("Overlay");
        overlay.anchor = overlay.pivot = {0, 0};
        overlay.size = root.size;
        // A fully transparent overlay adds nothing to the picture until the last change puts a
        // panel in it.
        overlay.color = {0, 0, 0, 0};
        Panel* card = root.Add<Panel>("card");
        card->size = {600, 400};
        card->pos = {0, -300};
        Text* label = card->Add<Text>("label", "Wood 120");
        label->Fill(Insets::All(20));
        Button* button = root.Add<Button>("button");
        button->size = {400, 120};
        button->pos = {0, 400};
        Panel* moving = root.Add<Panel>("moving");
        moving->size = {200, 200};
        moving->color = Color::Rgb(200, 80, 60);
        moving->pos = {-300, 700};

        Panel* page = root.Add<Panel>("page");  // an opaque full-screen page, hidden at first
        page->Fill();
        page->radius = 0;
        page->color = Color::Rgb(30, 34, 44);
        page->visible = false;
        Text* onPage = page->Add<Text>("title", "Equipment");
        onPage->size = {600, 100};

        Canvas partial(TestAssetsPath()), full(TestAssetsPath());
        // This first draw gives the partial canvas a picture to keep; without it the first change
        // would have no earlier frame to be compared with.
        partial.widgets->Draw(root, overlay, 270, 480);
        // Each change, and whether it repaints the whole screen.
        const std::vector<std::pair<std::function<void()>, bool>> changes = {
            {[&] { label->text = "Wood 121"; }, false},
            {[&] { button->interactable = false; }, false},
            {[&] { moving->pos.x += 250; }, false},                 // old place cleared, new place drawn
            {[&] { card->visible = false; }, false},                // a whole subtree goes
            {[&] { card->visible = true; label->color = Color::Rgb(240, 200, 60); }, false},
            {[&] { page->visible = true; }, true},                  // what lies under it is not drawn
            {[&] { label->text = "Wood 122"; onPage->text = "Equipment 2"; }, false},
            {[&] { page->visible = false; }, true},                 // what changed under it shows
            {[&] { overlay.Add<Panel>("dim")->Fill(); }, true},     // a dialog's backdrop over everything
        };
        // The order matters: the label is altered while the page hides it, and only the next step,
        // hiding the page, shows whether that change was kept.
        for (size_t i = 0; i < changes.size(); ++i) {
            changes[i].first();
            partial.widgets->Draw(root, overlay, 270, 480);
            // A share of 1 is the whole screen. A small change must stay under 0.9, while 1.01
            // merely allows a full repaint and does not demand one.
            EXPECT_LT(partial.widgets->LastFrame().redrawnShare, changes[i].second ? 1.01f : 0.9f) << i;
            full.widgets->Draw(root, overlay, 270, 480, true);
            EXPECT_TRUE(partial.SameAs(full)) << "after change " << i;
        }
    }
    // The canvases and widgets live in the inner block, so they are gone before SDL shuts down.
    QuitSdl();
}
