#pragma once
#include "platform/date_time.h"

namespace engine {

// Where the wall-clock time comes from, and the program's own running time beside it.
// The wall clock is the device's and may be set back and forth at any moment; the running
// time only moves on, so what the game lives through while it runs is measured by it.
// Tests and the headless runner replace both.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual DateTime Now() const = 0;  // local time with its offset
    DateTime UtcNow() const { return Now().ToUniversalTime(); }
    // Seconds of running time from an arbitrary start; never goes back, deaf to clock settings.
    virtual double RunningSeconds() const = 0;
};

class SystemWallClock : public WallClock {
public:
    DateTime Now() const override;
    double RunningSeconds() const override;
};

// A clock that moves only when told: by the frames that run (both the wall clock and the
// running time), and by jumps of the wall clock alone for time away or a clock set by hand.
class VirtualWallClock : public WallClock {
public:
    explicit VirtualWallClock(DateTime start) : start_(start) {}
    DateTime Now() const override { return start_.AddSeconds(elapsed_); }
    double RunningSeconds() const override { return running_; }
    // Time that passes with the program running: a frame's seconds.
    void Run(double seconds) {
        elapsed_ += seconds;
        running_ += seconds;
    }
    // The wall clock alone jumps (time spent away, or the device's clock set).
    void Advance(double seconds) { elapsed_ += seconds; }
    void SetLocalOffset(int minutes);

private:
    DateTime start_;
    double elapsed_ = 0;
    double running_ = 0;
};

}  // namespace engine
