#pragma once
#include <functional>
#include <string>

#include "platform/basics.h"

namespace engine {

class Panel;
class Text;
class Button;

// The simulated SDK's full-screen page (a video, an interstitial, an opened banner): it covers the
// screen and swallows its taps, shows `title` in the middle and a round close button in the top
// right corner that calls `onClose`.
struct AdPage {
    Panel* panel = nullptr;
    Text* caption = nullptr;
    Button* close = nullptr;
};
struct AdPageLook {
    Color background;
    Color caption;
    float captionSize = 180;
    float captionY = 0.45f;  // the caption's place down the screen
};
AdPage BuildAdPage(Panel& root, const std::string& name, const std::string& title, const AdPageLook& look,
                   std::function<void()> onClose);

}  // namespace engine
