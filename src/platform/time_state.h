#pragma once
#include <cstdint>

namespace engine {

// One snapshot of the clocks, taken at the start of each frame.
struct TimeState {
    static constexpr double kFixedDeltaTime = 0.02;
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;  // scaled catch-up cap per frame

    float timeScale = 1.0f;
    double deltaTime = 0;          // scaled; the fixed step inside FixedUpdate
    double unscaledDeltaTime = 0;
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;       // real seconds since start (frame start)
    double fixedTime = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;

    double FixedDeltaTime() const { return kFixedDeltaTime; }
    double RealtimeSinceStartup() const { return unscaledTime; }
};

}  // namespace engine
