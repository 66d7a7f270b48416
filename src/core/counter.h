#pragma once
#include <algorithm>
#include <cmath>

// The colony's counters (resources and essence, coins, experience, chests) hold whole
// numbers up to one cap. A gain that would pass it stops there: production, rewards,
// refunds and the catch-up after an absence add through Counter::Add, so a counter never
// wraps round. The cap leaves room below the int limit for a doubled reward or the sum of
// two counters; the save check refuses a file with a counter above it.
namespace Counter {

inline constexpr int kCap = 1'000'000'000;

// `amount` added to `counter`, the sum held to -kCap..kCap (a spending that overshoots may
// leave a counter below zero, never past the int limit either way).
inline void Add(int& counter, long long amount) {
    long long sum = static_cast<long long>(counter) + std::clamp<long long>(amount, -2LL * kCap, 2LL * kCap);
    counter = static_cast<int>(std::clamp<long long>(sum, -kCap, kCap));
}

// Whole units of a float accumulator (production points, timers) as a count the counters
// take: NaN and what is below zero give 0, what is beyond the cap gives the cap.
inline long long Whole(double value) {
    if (!(value > 0)) return 0;
    return value >= static_cast<double>(kCap) ? kCap : static_cast<long long>(std::floor(value));
}

}  // namespace Counter
