#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {
class Random;
}

// Composes enemy waves by power from the enemy catalogue. The catalogue answers an id with
// the id it holds and its power cost (an id it does not hold: {0, 0}).
namespace WaveComposer {

using Catalogue = std::function<std::pair<int, int>(int id)>;

struct Plan {
    int waveCount = 0;
    float power = 0;       // the cost limit of one enemy and the base of the thresholds
    float firstBudget = 0;  // the budget of wave 0
    float budgetStep = 0;   // added per wave
};

// Draws per try before it is judged, and tries per wave before the best one found is taken.
inline constexpr int kDrawsPerTry = 64;
inline constexpr int kTriesPerWave = 1000;

// The waves of the plan. Power below 5 puts the single id 0 into every wave. A catalogue that
// cannot reach a wave's window gets, after kTriesPerWave tries, the closest wave found or a
// single weakest enemy (logged), so it never hangs.
std::vector<std::vector<int>> Compose(const Plan& plan, const Catalogue& catalogue, engine::Random& rand);

// Whether a wave that has `left` of its budget unspent is accepted for `power`.
bool Accepted(float left, float power);

}  // namespace WaveComposer
