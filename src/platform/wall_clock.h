#pragma once
#include "platform/date_time.h"

namespace engine {

// Where the wall-clock time comes from. Tests and the headless runner replace it.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual DateTime Now() const = 0;  // local time with its offset
    DateTime UtcNow() const { return Now().ToUniversalTime(); }
};

class SystemWallClock : public WallClock {
public:
    DateTime Now() const override;
};

// A clock that moves only when told: by the frames that run, and by jumps for time away.
class VirtualWallClock : public WallClock {
public:
    explicit VirtualWallClock(DateTime start) : start_(start) {}
    DateTime Now() const override { return start_.AddSeconds(elapsed_); }
    void Advance(double seconds) { elapsed_ += seconds; }
    void SetLocalOffset(int minutes);

private:
    DateTime start_;
    double elapsed_ = 0;
};

}  // namespace engine
