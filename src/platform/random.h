#pragma once
#include <cstdint>
#include <random>

namespace engine {

// A seeded random source. Same seed, same sequence. The engine keeps two: the rules'
// stream and the cosmetic one, so showing more or fewer effects never shifts a rule's roll.
// Range rules as a phone engine has them: an int range excludes its maximum,
// a float range includes it.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed) { gen_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))); }
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 gen_;
};

}  // namespace engine
