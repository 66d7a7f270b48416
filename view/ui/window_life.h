#pragma once
#include <limits>

// How a window lives, given when it opens (UiKit::OpenModal, DialogWindow::Attach). A window
// opened without one stays until it is closed.
struct WindowLife {
    static constexpr float kForever = std::numeric_limits<float>::infinity();
    float lifeTime = kForever;     // seconds on show before it fades; 0 or less fades at once
    float dissapearTime = 1;       // the opacity its fade starts from
    float destroyByClickTime = 0;  // seconds during which its close buttons (and the back key) do nothing
    bool isDestroyable = true;     // at its end it goes; otherwise it is only hidden and can show again
};
