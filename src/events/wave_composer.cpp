/*
 * Builds enemy waves by drawing at random from a catalogue until what is left of a wave's budget
 * falls inside an accepted window. Compose gives each wave up to kTriesPerWave tries and remembers
 * the nearest miss; if no try drew an enemy, WeakestEnemy supplies one. Accepted and Miss describe
 * the same window and must change together.
 */
#include "events/wave_composer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/log.h"
#include "platform/random.h"

namespace WaveComposer {

namespace {

constexpr int kMaxEnemies = 8;

// How far an unspent budget lies from the accepted window (0 inside it).
float Miss(float left, float power) {
    // Overspending counts in full. With power 80 the window is 0 to 8, so 11 left misses by 3 and
    // -4 misses by 4.
    if (left < 0) return -left;
    float top = std::max(5.0f, power / 10.0f);
    return left > top ? left - top : 0.0f;
}

// The cheapest enemy the draws can reach, for a wave nothing else fits.
std::vector<int> WeakestEnemy(const Catalogue& catalogue, int tierBound) {
    int bestId = 0;
    int bestCost = std::numeric_limits<int>::max();
    for (int k = 0; k <= 5; ++k)
        for (int t = 0; t <= tierBound; ++t) {
            auto [id, cost] = catalogue(10 * k + t);
            if (cost > 0 && cost < bestCost) {
                bestCost = cost;
                bestId = id;
            }
        }
    // Entries costing zero or less are passed over; if no entry has a positive cost, this returns
    // id 0.
    return {bestId};
}

}  // namespace

bool Accepted(float left, float power) { return left >= 0 && (left <= 5 || left <= power / 10); }

std::vector<std::vector<int>> Compose(const Plan& plan, const Catalogue& catalogue, engine::Random& rand) {
    std::vector<std::vector<int>> waves(static_cast<size_t>(std::max(0, plan.waveCount)));
    const float power = plan.power;
    if (power < 5) {
        for (auto& w : waves) w = {0};
        return waves;
    }
    // The highest tier grows with power: 100 / 18 is 5.56 and rounds to 6.
    const int tierBound = static_cast<int>(std::nearbyint(power / 18));
    for (size_t i = 0; i < waves.size(); ++i) {
        const float budget = static_cast<float>(i) * plan.budgetStep + plan.firstBudget;
        std::vector<int> best;
        float bestMiss = std::numeric_limits<float>::max();
        bool accepted = false;
        for (int attempt = 0; attempt < kTriesPerWave && !accepted; ++attempt) {
            std::vector<int> wave;
            float left = budget;
            int draws = 0;
            // Power 100 stops drawing at 10 or less. Only a cost above the full power is refused,
            // so the last enemy can push left below zero. The draw count ends a try in which
            // refusals keep coming.
            while (left > power / 10 && left >= 5 && wave.size() < kMaxEnemies && draws < kDrawsPerTry) {
                ++draws;
                int k = rand.Range(0, 6);
                int t = rand.Range(0, tierBound + 1);
                auto [id, cost] = catalogue(10 * k + t);
                if (static_cast<float>(cost) > power) continue;
                wave.push_back(id);
                left -= static_cast<float>(cost);
            }
            // An empty wave is no candidate, even when a small budget already lies inside the
            // window.
            if (wave.empty()) continue;
            if (Accepted(left, power)) {
                waves[i] = std::move(wave);
                accepted = true;
            } else if (float miss = Miss(left, power); miss < bestMiss) {
                bestMiss = miss;
                best = std::move(wave);
            }
        }
        if (accepted) continue;
        // Noted before best is moved from, because the log text below still needs it.
        const bool found = !best.empty();
        waves[i] = found ? std::move(best) : WeakestEnemy(catalogue, tierBound);
        engine::Log::Error("Waves: no wave of budget " + std::to_string(budget) + " fits the catalogue after " +
                           std::to_string(kTriesPerWave) + " tries; " +
                           (found ? "the closest wave found" : "a single weakest enemy") + " is taken");
    }
    return waves;
}

}  // namespace WaveComposer
