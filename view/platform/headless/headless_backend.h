#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/sdl/widget_renderer.h"

namespace engine {

// No window: draws into memory for screenshots; the engine's clock is virtual.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int width, int height, const std::string& assetsPath);
    ~HeadlessBackend() override;

    void PollEvents(Engine& engine) override;
    void Present(Widget& sceneRoot, Widget& overlay) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    AudioOut& Audio() override { return audio_; }
    Vec2 ScreenSize() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    double WaitForNextFrame() override { return 1.0 / 60.0; }
    bool DrawsFrames() const override { return false; }
    TextMeasure* Measure() override { return widgets_.get(); }
    Insets SafeAreaPixels() const override { return safeArea; }
    Insets safeArea;  // a phone's notch and rounded corners, for tests
    SilentAudio& Silent() { return audio_; }
    // The platform says the app went to the background (true) or came back (false);
    // the engine hears it with the next frame's input, as it would from a window.
    void PostBackground(bool background) { backgroundEvents_.push_back(background); }

private:
    // Drawing every frame headless is wasted work: draw only for a screenshot.
    void Render();
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<WidgetRenderer> widgets_;
    SilentAudio audio_;
    std::vector<bool> backgroundEvents_;
};

}  // namespace engine
