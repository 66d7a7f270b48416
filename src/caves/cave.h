#pragma once
#include <string>
#include <vector>

// One cave: the authored figures (assets/data/caves.json) and its waves, drawn anew each time
// the colony screen starts. Entry k - 1 of the colony's caves guards mine work k (k = 1..5).
struct Cave {
    int waveCount = 0;
    std::vector<std::vector<int>> stack;  // per wave, the enemy ids
    int startGold = 0;                    // cave coins an expedition starts with
    int stratPower = 0;                   // strength of the first wave
    int powerDelta = 0;                   // strength added per wave
};

namespace caves {
constexpr int kCaveCount = 5;
constexpr const char* kCaveScene = "CaveBattleScene";

// The five authored caves. A missing or broken file gives the built-in ones and says why in
// `error` (empty when the file was read whole).
std::vector<Cave> LoadCaves(std::string& error);
}  // namespace caves
