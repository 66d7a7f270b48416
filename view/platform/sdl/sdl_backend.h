#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/widget_renderer.h"

namespace engine {

// Draws a renderer's pixels into a PNG file.
bool SaveRendererPng(SDL_Renderer* renderer, int w, int h, const std::string& path, std::string& error);

// Initialises the SDL libraries the game uses (video only when a window is wanted).
bool InitSdl(bool withVideo, std::string& error);
void QuitSdl();

// The game in a window: mouse and fingers become touches, the window draws the
// widgets, the sound card plays the clips. Frames are capped at 60 per second.
class SdlBackend : public Backend {
public:
    SdlBackend(int width, int height, const std::string& assetsPath);
    ~SdlBackend() override;
    bool Ok() const { return window_ && renderer_; }
    const std::string& Error() const { return error_; }

    void PollEvents(Engine& engine) override;
    void Present(Widget& sceneRoot, Widget& overlay) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    AudioOut& Audio() override;
    Vec2 ScreenSize() const override;
    double WaitForNextFrame() override;
    TextMeasure* Measure() override { return widgets_.get(); }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<WidgetRenderer> widgets_;
    std::unique_ptr<SdlAudio> audio_;
    SilentAudio silent_;
    std::string error_;
    uint64_t lastCounter_ = 0;
    bool mouseDown_ = false;
    bool background_ = false;  // minimised or sent away by the system
};

}  // namespace engine
