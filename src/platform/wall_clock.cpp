/*
 * Supplies local time with its UTC offset, a steady count of seconds for measuring spans, and a
 * way to shift a virtual clock's zone.
 */
#include "platform/wall_clock.h"

#include <chrono>
#include <ctime>

namespace engine {

DateTime SystemWallClock::Now() const {
    using namespace std::chrono;
    int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    // tm_gmtoff is in seconds east of UTC: 19800 becomes 330 minutes.
    int offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return DateTime::FromUnixMs(ms, DateTime::Kind::Local, offsetMinutes);
}

double SystemWallClock::RunningSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void VirtualWallClock::SetLocalOffset(int minutes) {
    // Goes through UTC so the instant stays and only the offset changes.
    double ms = start_.ToUniversalMs();
    start_ = DateTime::FromUnixMs(static_cast<int64_t>(ms), DateTime::Kind::Local, minutes);
}

}  // namespace engine
