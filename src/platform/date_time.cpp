/*
 * Converts a count of 100-nanosecond ticks since 0001-01-01 to and from calendar fields, Unix
 * milliseconds and two text forms. The ticks of a Local time hold the local clock reading, so its
 * offset must be subtracted to reach UTC. Both formatters go through Split. Both parsers go
 * through ValidFields and then Compose, in that order, because the day arithmetic would turn an
 * impossible date into some other day. A failed parse leaves the caller's value alone.
 */
#include "platform/date_time.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// Days from 0001-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm, shifted).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last, so January and February belong
    // to the year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080,
    // which gives 0 days from Unix and a result of 719162.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: 31 for
    // April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysFromUnix = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysFromUnix + 719162;  // 0001-01-01 .. 1970-01-01
}

void CivilFromDays(int64_t days, int64_t& y, unsigned& m, unsigned& d) {
    // Undoes DaysFromCivil, so the two must change together. Day 0 gives z = 306, yoe 0, doy 306
    // and mp 10, which is January 1 of year 1 once the last line moves January and February into
    // the next year.
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 does not run into the next
    // year too early.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

struct Fields {
    int64_t year;
    unsigned month, day, hour, minute, second;
    int64_t fraction;  // ticks inside the second
};

// Expects ticks of zero or more, since division and remainder round toward zero.
Fields Split(int64_t ticks) {
    constexpr int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;
    Fields f{};
    int64_t days = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    CivilFromDays(days, f.year, f.month, f.day);
    int64_t secs = rest / DateTime::kTicksPerSecond;
    f.fraction = rest % DateTime::kTicksPerSecond;
    f.hour = static_cast<unsigned>(secs / 3600);
    f.minute = static_cast<unsigned>(secs / 60 % 60);
    f.second = static_cast<unsigned>(secs % 60);
    return f;
}

bool ValidFields(int64_t y, int mo, int d, int h, int mi, int s) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
        s < 0 || s > 59)
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month was checked above, so the index stays inside the table. 2000-02-29 passes,
    // 1900-02-29 does not.
    int maxDay = kDays[mo - 1] + (mo == 2 && leap ? 1 : 0);
    return d <= maxDay;
}

int64_t Compose(int64_t y, int mo, int d, int h, int mi, int s) {
    return (DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
            h * 3600 + mi * 60 + s) *
           DateTime::kTicksPerSecond;
}

}  // namespace

DateTime DateTime::FromUnixMs(int64_t unixMs, Kind kind, int offsetMinutes) {
    DateTime t;
    t.kind = kind;
    t.offsetMinutes = kind == Kind::Local ? offsetMinutes : 0;
    // The offset is added so that the ticks show local time: 0 ms with an offset of 120 reads
    // 02:00 on 1970-01-01, and ToUniversalMs returns 0 again.
    t.ticks = kUnixEpochTicks + unixMs * 10'000 +
              static_cast<int64_t>(t.offsetMinutes) * 60 * kTicksPerSecond;
    return t;
}

double DateTime::ToUniversalMs() const {
    int64_t utcTicks = ticks;
    if (kind == Kind::Local) utcTicks -= static_cast<int64_t>(offsetMinutes) * 60 * kTicksPerSecond;
    // Whole milliseconds, as the platform's conversion takes them.
    int64_t ms = (utcTicks - kUnixEpochTicks) / 10'000;
    return static_cast<double>(ms);
}

DateTime DateTime::ToUniversalTime() const {
    DateTime u = *this;
    // Only a Local time is shifted. An Unspecified one keeps its ticks and is simply marked as
    // UTC.
    if (kind == Kind::Local) u.ticks -= static_cast<int64_t>(offsetMinutes) * 60 * kTicksPerSecond;
    u.kind = Kind::Utc;
    u.offsetMinutes = 0;
    return u;
}

DateTime DateTime::AddSeconds(double s) const {
    DateTime t = *this;
    // Parts smaller than a tick are cut off. Going back past 0001-01-01 stops at tick 0, which
    // keeps Split's precondition.
    t.ticks += static_cast<int64_t>(s * static_cast<double>(kTicksPerSecond));
    if (t.ticks < 0) t.ticks = 0;
    return t;
}

std::string DateTime::ToRoundTrip() const {
    Fields f = Split(ticks);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02u:%02u:%02u", static_cast<long long>(f.year),
                  f.month, f.day, f.hour, f.minute, f.second);
    std::string out = buf;
    if (f.fraction != 0) {
        char frac[16];
        // Padding to seven digits keeps the place value before trailing zeros go: 1500000 ticks
        // become ".15", and 50 become ".000005".
        std::snprintf(frac, sizeof frac, "%07lld", static_cast<long long>(f.fraction));
        std::string digits = frac;
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        out += "." + digits;
    }
    if (kind == Kind::Utc) {
        out += "Z";
    } else if (kind == Kind::Local) {
        int off = offsetMinutes;
        char sign = off < 0 ? '-' : '+';
        // The sign is taken first because an offset of -30 has zero hours and would lose it. It
        // prints as "-00:30".
        off = std::abs(off);
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, off / 60, off % 60);
        out += buf;
    }
    return out;
}

bool DateTime::TryParseRoundTrip(const std::string& text, DateTime& out) {
    long long y;
    int mo, d, h, mi, s, consumed = 0;
    // %2d also accepts one digit, so the count of 19 characters enforces full width:
    // "2024-1-05T07:08:09" stops at 18 and is refused.
    if (std::sscanf(text.c_str(), "%4lld-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6 ||
        consumed != 19)
        return false;
    if (!ValidFields(y, mo, d, h, mi, s)) return false;
    DateTime t;
    t.ticks = Compose(y, mo, d, h, mi, s);
    size_t i = 19;
    if (i < text.size() && text[i] == '.') {
        ++i;
        // Digits are scaled up to ticks: ".25" reads 25 and gains five zeros, giving 2500000. An
        // eighth digit is refused, not rounded.
        int64_t frac = 0;
        int digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (digits >= 7) return false;
            frac = frac * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0) return false;
        while (digits++ < 7) frac *= 10;
        t.ticks += frac;
    }
    // The rest must be nothing, "Z" or exactly six characters such as "-03:30", which gives -210
    // minutes.
    if (i == text.size()) {
        t.kind = Kind::Unspecified;
    } else if (text[i] == 'Z' && i + 1 == text.size()) {
        t.kind = Kind::Utc;
    } else if ((text[i] == '+' || text[i] == '-') && i + 6 == text.size() && text[i + 3] == ':') {
        int oh = 0, om = 0;
        if (std::sscanf(text.c_str() + i + 1, "%2d:%2d", &oh, &om) != 2 || oh > 14 || om > 59) return false;
        t.kind = Kind::Local;
        t.offsetMinutes = (text[i] == '-' ? -1 : 1) * (oh * 60 + om);
    } else {
        return false;
    }
    out = t;
    return true;
}

// Drops the fraction, kind and offset, which is why TryParseGeneralText needs the offset from its
// caller.
std::string DateTime::ToGeneralText() const {
    Fields f = Split(ticks);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02u.%02u.%04lld %02u:%02u:%02u", f.day, f.month,
                  static_cast<long long>(f.year), f.hour, f.minute, f.second);
    return buf;
}

bool DateTime::TryParseGeneralText(const std::string& text, int offsetMinutes, DateTime& out) {
    long long y;
    int mo, d, h, mi, s, consumed = 0;
    // The whole text must be used up, but short numbers are fine here: "5.3.2024 7:08:09" is read.
    if (std::sscanf(text.c_str(), "%2d.%2d.%4lld %2d:%2d:%2d%n", &d, &mo, &y, &h, &mi, &s, &consumed) != 6 ||
        static_cast<size_t>(consumed) != text.size())
        return false;
    if (!ValidFields(y, mo, d, h, mi, s)) return false;
    out = DateTime{};
    out.ticks = Compose(y, mo, d, h, mi, s);
    out.kind = Kind::Local;
    out.offsetMinutes = offsetMinutes;
    return true;
}

}  // namespace engine
