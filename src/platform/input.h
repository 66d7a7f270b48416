#pragma once
#include <string>
#include <vector>

#include "platform/basics.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // canvas units
    TouchPhase phase = TouchPhase::Began;
};

// The touches of this frame. The backends translate mouse and finger events into them.
struct InputState {
    std::vector<Touch> touches;
    bool backPressed = false;       // the back key (escape on a desktop)
    Vec2 pointer;                   // last pointer position, canvas units
    bool pointerDown = false;
    std::string typed;              // keys typed this frame: text, '\b' for backspace, '\n' for enter
};

}  // namespace engine
