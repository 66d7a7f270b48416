#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A wall-clock instant with the kind of time it was taken in, as a phone
// platform keeps it: ticks of 100 ns since 0001-01-01 00:00:00.
// Local values remember their offset from UTC so two values taken in
// different time zones still compare by the instant they denote.
struct DateTime {
    enum class Kind { Unspecified, Utc, Local };

    int64_t ticks = 0;          // in the value's own time (local ticks for Local)
    Kind kind = Kind::Unspecified;
    int offsetMinutes = 0;      // local offset from UTC, Local only

    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    static DateTime MinValue() { return {}; }
    bool IsMinValue() const { return ticks == 0 && kind == Kind::Unspecified; }

    static DateTime FromUnixMs(int64_t unixMs, Kind kind, int offsetMinutes = 0);
    // Milliseconds since 1970 in UTC (a Local value is shifted by its offset).
    double ToUniversalMs() const;
    DateTime ToUniversalTime() const;
    int64_t UnixSeconds() const { return static_cast<int64_t>(ToUniversalMs() / 1000.0); }

    DateTime AddSeconds(double s) const;

    // ISO 8601 that keeps the kind: 2019-05-03T14:22:10.1234567+03:00, "Z" for UTC,
    // nothing for unspecified; the minimum is 0001-01-01T00:00:00.
    std::string ToRoundTrip() const;
    static bool TryParseRoundTrip(const std::string& text, DateTime& out);

    // The local general form used for save times: "dd.MM.yyyy HH:mm:ss".
    std::string ToGeneralText() const;
    static bool TryParseGeneralText(const std::string& text, int offsetMinutes, DateTime& out);

    friend bool operator==(const DateTime& a, const DateTime& b) {
        return a.ticks == b.ticks && a.kind == b.kind && a.offsetMinutes == b.offsetMinutes;
    }
};

}  // namespace engine
