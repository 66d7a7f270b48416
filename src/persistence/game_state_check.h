#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "persistence/game_state.h"

// What a read save may hold before any of it reaches the colony. A file can carry any
// number in any element; the managers index tables with levels, convert timers to whole
// units and scale the clock by the speed-up, so a value they cannot hold must stop the
// load (and let the reserve be tried) rather than crash or quietly corrupt the colony.
// Nothing is clamped: a value out of range makes the whole record unusable.
namespace GameStateCheck {

inline constexpr int kMaxBuildingLvl = 10;     // the build-time tables reach level 10; each building
                                               // is held to what its level caps allow at colony level 25
inline constexpr int kMaxColonyLvl = 25;       // one past the 25 entries of the experience table
inline constexpr int kMaxSpeedBoost = 1;       // 0 normal speed, 1 the doubled speed-up
inline constexpr int kMaxClass = 3;            // GENERAL, WARRIOR, SUPPORT, RANGER
inline constexpr int kMaxSpeedBonusPoints = 19;  // 5 % each: 20 points would make building free of time
inline constexpr int kMaxBonusPoints = 1000;   // other colony bonuses: far beyond the 26 points there are
inline constexpr int kMaxSkillLvl = 3;        // 0 not learned, 1..3 learned
inline constexpr int kMaxSkills = 30;          // the skill list a capture can hold
// Seconds on any timer or countdown: well within what converts to a whole int.
inline constexpr float kMaxSeconds = 1e9f;
// Counts no colony comes near; a file beyond them is built to hurt.
inline constexpr size_t kMaxBoosts = 1000;
inline constexpr size_t kMaxEvents = 1000;
inline constexpr size_t kMaxLevels = 1000;     // the level map has 100
inline constexpr size_t kMaxWaves = 100;       // enemy groups of one fight
inline constexpr size_t kMaxWaveEnemies = 100;
inline constexpr size_t kMaxCraftQueue = 1000;
inline constexpr size_t kMaxQuestEntries = 100;  // rewards, tasks, task flags of the quest
inline constexpr size_t kMaxArray = 1000;      // any other list of numbers or flags
// A clock value whose absolute second count leaves this much room below the 32-bit
// limit for a day of catch-up and the event spans added to it.
inline constexpr long long kMaxClockSeconds = 2'000'000'000LL;

// The first value of `state` the game cannot hold, named by its element, such as
// "buildsLevels[2] is -1, outside 0..10"; empty when every value is in range. The bounds of
// each member are on its row of the record's table (game_state_file.cpp), checked in the
// file's order; what is checked here is only what holds across members.
std::string FirstProblem(const GameState& state);

// ---- bounds, as the table rows carry them ----

// A value out of its bounds; the first one found ends the check.
struct OutOfBounds : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws OutOfBounds naming `where` when the value is not one the game can hold.
template <typename T>
using Bound = std::function<void(const std::string& where, const T& value)>;

std::string Indexed(const std::string& name, size_t i);

Bound<int> Range(long long lo, long long hi);
Bound<int> Count();   // not negative
Bound<int> Amount();  // a counter of the colony, or an amount paid into one: 0..Counter::kCap
Bound<float> Seconds();    // a timer that only grows until it pays out: 0..kMaxSeconds
Bound<float> Countdown();  // a long absence takes it far below zero, which only means it is over
Bound<GameTime> Clock();   // within kMaxClockSeconds of day 0
// Building levels, each held to what its caps allow at the highest colony level.
Bound<std::vector<int>> BuildingLvls(size_t least, size_t most);
void Length(const std::string& where, size_t size, size_t least, size_t most);

// A list of `least`..`most` entries, each within `each`.
template <typename T>
Bound<std::vector<T>> List(size_t least, size_t most, Bound<T> each = {}) {
    return [=](const std::string& where, const std::vector<T>& v) {
        Length(where, v.size(), least, most);
        if (each)
            for (size_t i = 0; i < v.size(); ++i) each(Indexed(where, i), v[i]);
    };
}
// An array the managers copy by index, or an empty one that leaves the manager's own.
template <typename T>
Bound<std::vector<T>> ListOrEmpty(size_t least, size_t most, Bound<T> each = {}) {
    return [=](const std::string& where, const std::vector<T>& v) {
        if (!v.empty()) Length(where, v.size(), least, most);
        if (each)
            for (size_t i = 0; i < v.size(); ++i) each(Indexed(where, i), v[i]);
    };
}
// An absent value is in bounds.
template <typename T>
Bound<std::optional<T>> IfPresent(Bound<T> inner) {
    return [=](const std::string& where, const std::optional<T>& v) {
        if (v) inner(where, *v);
    };
}

}  // namespace GameStateCheck
