#pragma once
#include <vector>

#include "platform/engine.h"

namespace TouchHelper {
// A new list holding this frame's touches.
inline std::vector<engine::Touch> GetTouches() { return engine::E().Input().touches; }
}  // namespace TouchHelper
