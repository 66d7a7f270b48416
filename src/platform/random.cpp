/*
 * Draws whole and fractional numbers from one generator; an empty or reversed range returns its
 * minimum without using up a draw.
 */
#include "platform/random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The 64-bit step keeps the difference from overflowing int: from -2000000000 to 2000000000
    // the span is 4000000000, which fits uint32_t.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    std::uniform_int_distribution<uint32_t> dist(0, span - 1);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + dist(gen_));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // 24 random bits give every representable step in [0, 1], both ends included.
    uint32_t bits = gen_() >> 8;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
