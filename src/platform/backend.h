#pragma once
#include <string>

#include "platform/basics.h"

namespace engine {

class Engine;
class Widget;
class AudioOut;
class TextMeasure;

// What draws, plays and listens: a window (SDL) or nothing but memory (headless).
class Backend {
public:
    virtual ~Backend() = default;
    // Turns the platform's events into touches, keys, background and quit.
    virtual void PollEvents(Engine& engine) = 0;
    // Draws the screen's widgets, then the overlay that outlives screens.
    virtual void Present(Widget& sceneRoot, Widget& overlay) = 0;
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    virtual AudioOut& Audio() = 0;
    // Window size in pixels.
    virtual Vec2 ScreenSize() const = 0;
    // The screen's edges the system keeps (notch, rounded corners), pixels.
    virtual Insets SafeAreaPixels() const { return {}; }
    // False when nothing is drawn frame by frame (headless draws for screenshots only).
    virtual bool DrawsFrames() const { return true; }
    // The renderer's text measure (the layout check uses it); null without fonts.
    virtual TextMeasure* Measure() { return nullptr; }
    // Waits out the rest of the frame (frame limiter); returns the real seconds since the last call.
    virtual double WaitForNextFrame() = 0;
};

}  // namespace engine
