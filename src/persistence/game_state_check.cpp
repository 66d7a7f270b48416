#include "persistence/game_state_check.h"

#include "core/constants.h"
#include "core/counter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace GameStateCheck {
namespace {

std::string FloatText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

void Int(const std::string& name, long long v, long long lo, long long hi) {
    if (v < lo || v > hi)
        throw OutOfBounds(name + " is " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." +
                          std::to_string(hi));
}

// The highest level building `b` can reach: its caps rise with the colony level, which
// stops at 25 (the warehouse and the upper training grounds need 99).
int MaxBuildingLvl(size_t b) {
    if (b > 5) return kMaxBuildingLvl;
    const Constants::LvlReqTable& req = Constants::LvlReqOf(static_cast<int>(b));
    int most = 0;
    for (int j = 0; j < static_cast<int>(req.size()); ++j)
        if (req[static_cast<size_t>(j)] <= kMaxColonyLvl) most = j + 1;
    return most;
}

}  // namespace

std::string Indexed(const std::string& name, size_t i) { return name + "[" + std::to_string(i) + "]"; }

void Length(const std::string& name, size_t size, size_t least, size_t most) {
    if (size < least || size > most)
        throw OutOfBounds(name + " has " + std::to_string(size) + " entries, the game holds " + std::to_string(least) +
                          (least == most ? "" : ".." + std::to_string(most)));
}

Bound<int> Range(long long lo, long long hi) {
    return [=](const std::string& name, const int& v) { Int(name, v, lo, hi); };
}

Bound<int> Count() {
    return [](const std::string& name, const int& v) {
        if (v < 0) throw OutOfBounds(name + " is " + std::to_string(v) + ", a count below zero");
    };
}

Bound<int> Amount() { return Range(0, Counter::kCap); }

Bound<float> Seconds() {
    return [](const std::string& name, const float& v) {
        if (!std::isfinite(v) || v < 0 || v > kMaxSeconds)
            throw OutOfBounds(name + " is " + FloatText(v) + ", not a time the game can count (0.." +
                              FloatText(kMaxSeconds) + " s)");
    };
}

Bound<float> Countdown() {
    return [](const std::string& name, const float& v) {
        if (!std::isfinite(v) || v > kMaxSeconds)
            throw OutOfBounds(name + " is " + FloatText(v) + ", not a time the game can count (at most " +
                              FloatText(kMaxSeconds) + " s)");
    };
}

Bound<GameTime> Clock() {
    return [](const std::string& name, const GameTime& t) {
        // Fields may sit outside their usual range (the setters keep negatives), but the
        // absolute second count must stay far from the 32-bit edge the clock computes in.
        long long total =
            static_cast<long long>(t.Seconds()) + 60LL * t.Min() + 3600LL * t.Hour() + 86400LL * t.Day();
        if (total < -kMaxClockSeconds || total > kMaxClockSeconds)
            throw OutOfBounds(name + " is " + std::to_string(total) + " s from day 0, beyond what the clock holds");
    };
}

Bound<std::vector<int>> BuildingLvls(size_t least, size_t most) {
    return [=](const std::string& name, const std::vector<int>& v) {
        Length(name, v.size(), least, most);
        for (size_t i = 0; i < v.size(); ++i) Int(Indexed(name, i), v[i], 0, MaxBuildingLvl(i));
    };
}

std::string FirstProblem(const GameState& state) {
    try {
        // Every member within the bounds of its row. No rule across members is needed yet:
        // one would follow here (health, for one, is made good by the game manager instead).
        GameStateFile::CheckBounds(state);
    } catch (const OutOfBounds& p) {
        return p.what();
    }
    return "";
}

}  // namespace GameStateCheck
