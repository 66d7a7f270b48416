#pragma once
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace Extensions {
// Shuffles in place with the game's random source: while n > 1, pick k in 0..n-1,
// decrease n, swap entries k and n.
template <typename T>
void Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        int k = engine::E().Rand().Range(0, n);
        --n;
        std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
}
}  // namespace Extensions
