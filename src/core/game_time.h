#pragma once
#include <string>

// The colony's own calendar value: day, hour, minute, second.
// Setters carry a single step into the next unit and never divide.
class GameTime {
public:
    GameTime() = default;
    explicit GameTime(int /*unused*/) {}
    GameTime(int sec, int min, int hour, int day);

    int Seconds() const { return seconds; }
    int Min() const { return min; }
    int Hour() const { return hour; }
    int Day() const { return day; }
    void SetSeconds(int v);
    void SetMin(int v);
    void SetHour(int v);
    void SetDay(int v) { day = v; }

    // Absolute in-game seconds since day 0, 00:00:00 (32-bit, as the saves expect).
    int GetSeconds() const;
    void AddSeconds(int sec);
    static GameTime GetStartTime();
    std::string GetStringTime() const;

    friend bool operator==(const GameTime& a, const GameTime& b) {
        return a.seconds == b.seconds && a.min == b.min && a.hour == b.hour && a.day == b.day;
    }
    friend bool operator!=(const GameTime& a, const GameTime& b) { return !(a == b); }

private:
    void NextMinute();
    void NextHour();

    int seconds = 0;
    int min = 0;
    int hour = 0;
    int day = 0;
};
