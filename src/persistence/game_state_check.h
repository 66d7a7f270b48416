#pragma once
#include <string>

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
// "buildsLevels[2] is -1, outside 0..10"; empty when every value is in range.
std::string FirstProblem(const GameState& state);

}  // namespace GameStateCheck
