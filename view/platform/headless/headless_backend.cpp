/*
 * Runs the engine without a window: a software renderer draws the widgets into a memory surface,
 * and only when a screenshot is asked for. Posted background changes wait in a list until the
 * engine polls.
 */
#include "platform/headless/headless_backend.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/sdl_backend.h"

namespace engine {

HeadlessBackend::HeadlessBackend(int width, int height, const std::string& assetsPath)
    : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_) widgets_ = std::make_unique<WidgetRenderer>(renderer_, assetsPath);
    else Log::Error(std::string("Headless: no offscreen renderer: ") + SDL_GetError());
}

HeadlessBackend::~HeadlessBackend() {
    // Reverse order of creation: the widget renderer uses renderer_, which in turn draws into
    // surface_.
    widgets_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessBackend::PollEvents(Engine& engine) {
    std::vector<bool> events;
    // Taking the list first leaves it empty, so an event posted during SetPaused waits for the
    // next poll and cannot disturb this loop.
    events.swap(backgroundEvents_);
    for (bool background : events) engine.SetPaused(background);
}

void HeadlessBackend::Present(Widget&, Widget&) {}

void HeadlessBackend::Render() {
    if (widgets_ && Engine::Exists() && Engine::Current().ActiveScene())
        widgets_->Draw(Engine::Current().ActiveScene()->Root(), Engine::Current().Overlay(), width_, height_);
}

bool HeadlessBackend::SaveScreenshot(const std::string& path, std::string& error) {
    if (!renderer_) {
        error = "no offscreen renderer";
        return false;
    }
    Render();
    return SaveRendererPng(renderer_, width_, height_, path, error);
}

}  // namespace engine
