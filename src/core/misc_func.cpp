/*
 * Turns clock readings into seconds, and numbers into display text. For an absence, SecondsAway
 * fills a mark on pause; on resume it passes the mark to CreditAway, which picks the reading to
 * count from, and the credit to WholeSecondsAway, which cuts it to an int. The mark belongs to the
 * caller, so nothing is kept here between calls.
 */
#include "core/misc_func.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/game_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"

namespace MiscFunc {

float GameTimeDifference(const GameTime& max, const GameTime& min) {
    return static_cast<float>(max.GetSeconds() - min.GetSeconds());
}

float TimeDifference(const engine::DateTime& max, const engine::DateTime& min) {
    return static_cast<float>((max.ToUniversalMs() - min.ToUniversalMs()) / 1000.0);
}

std::string TimeToString(int second) {
    int days = 0, hours = 0, minutes = 0;
    // Each unit starts one second past its own size, so an exact day reads as 24 hours and 60
    // stays 60 seconds; 90061 splits into 1, 1, 1 and 1.
    if (second >= 86401) {
        days = second / 86400;
        second %= 86400;
    }
    if (second >= 3601) {
        hours = second / 3600;
        second %= 3600;
    }
    if (second >= 61) {
        minutes = second / 60;
        second %= 60;
    }
    std::string out;
    if (days != 0) out += std::to_string(days) + Loc("day") + ". ";
    if (hours > 0) out += std::to_string(hours) + Loc("hour") + ". ";
    if (minutes > 0) out += std::to_string(minutes) + Loc("minute") + ". ";
    if (second > 0) out += std::to_string(second) + Loc("second") + ".";
    return out;
}

namespace {
double Ms(const engine::DateTime& t) { return t.ToUniversalMs(); }
}  // namespace

AwayCredit CreditAway(const engine::DateTime& now, const AwayMark& then) {
    // A mark with one reading only stands for both.
    const engine::DateTime& seen = then.seen.IsMinValue() ? then.wall : then.seen;
    const engine::DateTime& wall = then.wall.IsMinValue() ? seen : then.wall;
    if (Ms(now) >= Ms(seen)) return {(Ms(now) - Ms(seen)) / 1000.0, now};
    // With wall at 100 s, seen at 160 and now at 130, 30 seconds are paid and the reckoning moves
    // to 190.
    if (Ms(now) >= Ms(wall)) {
        double away = (Ms(now) - Ms(wall)) / 1000.0;
        return {away, seen.AddSeconds(away)};
    }
    return {0, seen};
}

int WholeSecondsAway(double seconds) {
    // The negated test also turns NaN into 0.
    if (!(seconds > 0)) return 0;
    if (seconds >= 2147483647.0) return 86400;
    return static_cast<int>(seconds);
}

std::optional<int> SecondsAway(bool paused, AwayMark& mark, engine::DateTime* seenAfter) {
    engine::DateTime now = engine::E().Clock().Now();
    if (paused) {
        GameManager* gm = GameManager::Instance();
        mark.wall = now;
        mark.seen = gm ? gm->LatestSeen() : now;
        return std::nullopt;
    }
    if (!mark.IsSet()) return std::nullopt;
    AwayCredit credit = CreditAway(now, mark);
    // Cleared so that a second resume without a pause between pays nothing.
    mark = AwayMark{};
    if (seenAfter) *seenAfter = credit.seen;
    return WholeSecondsAway(credit.seconds);
}

std::string OneDecimal(double value) {
    if (!std::isfinite(value)) return "0";
    if (std::fabs(value) >= 1e12) {
        char big[64];
        std::snprintf(big, sizeof big, "%.0f", value);
        return big;
    }
    // The number's 7 significant digits, as the float format sees them ("3.500000e-01" for
    // 0.35f, which is 0.3499999940...), then the tenths rounded on those decimal digits:
    // printf's own rounding would take a half to even.
    char buf[32];
    // For 0.35f the mantissa is 3500000 and the exponent -1, so shift is -6 and the divisor
    // 1000000; 3 with remainder 500000 rounds up to 4 tenths, "0.4".
    std::snprintf(buf, sizeof buf, "%.6e", std::fabs(value));
    long long mantissa = 0;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + (*p - '0');
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // value = mantissa x 10^(exponent - 6); tenths = value x 10 = mantissa x 10^(exponent - 5).
    long long tenths = 0;
    int shift = exponent - 5;
    if (shift >= 0) {
        tenths = mantissa;
        for (int i = 0; i < shift; ++i) tenths *= 10;
    } else if (shift > -18) {
        // The limit on shift keeps the divisor at 10^17 or less, which fits a long long; smaller
        // values leave tenths at 0.
        long long div = 1;
        for (int i = 0; i < -shift; ++i) div *= 10;
        tenths = mantissa / div + (mantissa % div * 2 >= div ? 1 : 0);
    }
    // Returning before the sign is added keeps -0.04 from reading "-0".
    if (tenths == 0) return "0";
    std::string out = value < 0 ? "-" : "";
    out += std::to_string(tenths / 10);
    if (tenths % 10 != 0) out += "." + std::to_string(tenths % 10);
    return out;
}

// Exists is tested first, so Current is asked only when there is an engine.
bool IsPointerOverUIObject() { return engine::Engine::Exists() && engine::Engine::Current().IsPointerOverUI(); }

}  // namespace MiscFunc
