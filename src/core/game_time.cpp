/*
 * Keeps a calendar value whose setters carry into the next larger unit: seconds step the minutes,
 * minutes the hours, and hours the day, which has no upper bound. A carry resets the unit that
 * overflowed to zero. AddSeconds works through these same setters, and GetSeconds flattens the
 * four fields into one count.
 */
#include "core/game_time.h"

GameTime::GameTime(int sec, int min_, int hour_, int day_) {
    SetSeconds(sec);
    SetMin(min_);
    SetHour(hour_);
    SetDay(day_);
}

void GameTime::NextHour() { SetHour(hour + 1); }

void GameTime::NextMinute() { SetMin(min + 1); }

void GameTime::SetSeconds(int v) {
    if (v >= 60) {
        NextMinute();
        seconds = 0;  // what lies above 60 is dropped on purpose
    } else {
        seconds = v;
    }
}

void GameTime::SetMin(int v) {
    if (v >= 60) {
        NextHour();
        min = 0;
    } else {
        min = v;
    }
}

void GameTime::SetHour(int v) {
    if (v > 23) {
        day += 1;
        hour = 0;
    } else {
        hour = v;
    }
}

int GameTime::GetSeconds() const {
    // Wrapping 32-bit arithmetic, as the saved values were computed.
    unsigned total = static_cast<unsigned>(seconds) + 60u * static_cast<unsigned>(min) +
                     3600u * static_cast<unsigned>(hour) + 86400u * static_cast<unsigned>(day);
    return static_cast<int>(total);
}

// Whole hours go first, then whole minutes, and the remainder last: 3725 added at 12:00:00 gives
// 13:02:05.
void GameTime::AddSeconds(int sec) {
    while (sec >= 3600) {
        NextHour();
        sec -= 3600;
    }
    while (sec >= 60) {
        NextMinute();
        sec -= 60;
    }
    SetSeconds(seconds + sec);
}

GameTime GameTime::GetStartTime() { return GameTime(0, 0, 12, 1); }

static std::string TwoDigits(int v) { return (v <= 9 ? "0" : "") + std::to_string(v); }

std::string GameTime::GetStringTime() const { return TwoDigits(hour) + ":" + TwoDigits(min); }
