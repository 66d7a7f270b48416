#pragma once
#include <optional>
#include <string>

#include "core/game_time.h"
#include "platform/date_time.h"

// Time helpers shared by the colony's managers.
namespace MiscFunc {
// In-game seconds from `min` to `max` (negative when `max` lies before).
float GameTimeDifference(const GameTime& max, const GameTime& min);
// Real seconds from `min` to `max`, both taken as instants in UTC, whole milliseconds.
float TimeDifference(const engine::DateTime& max, const engine::DateTime& min);
// "1 d. 2 h. 3 min. 4 s." in the player's language; empty for zero or less.
std::string TimeToString(int second);
// Where an absence counts from: the wall clock's reading and the colony's own reckoning of
// the moment (the latest moment it has seen, moved on by its running time), both taken
// when it was last seen: at a save, or on going to the background.
struct AwayMark {
    engine::DateTime wall = engine::DateTime::MinValue();
    engine::DateTime seen = engine::DateTime::MinValue();
    bool IsSet() const { return !wall.IsMinValue() || !seen.IsMinValue(); }
};
// What an absence earns, and the colony's reckoning after it.
struct AwayCredit {
    double seconds = 0;
    engine::DateTime seen;
};
// The real seconds from `then` to `now`. A clock that has reached the colony's reckoning
// counts from there, so time the colony lived through is never paid again (a clock set back
// and right again). A clock still behind it (set back, or set right after running ahead)
// counts on its own reading from the save, so real time away is still paid, and the lead
// of the reckoning is kept for the day the clock comes back to it. A clock behind both
// readings pays nothing. The reckoning moves on by what was paid.
AwayCredit CreditAway(const engine::DateTime& now, const AwayMark& then);
// Whole seconds for the catch-up: a gap beyond what an int holds counts as the capped day.
int WholeSecondsAway(double seconds);
// Background and foreground for a time-based manager: going away marks the wall clock and
// the game manager's reckoning in `mark`; coming back answers the whole seconds the absence
// earns (CreditAway) and forgets the mark, and `seenAfter` (when given) takes the reckoning
// after it. Nothing when there is no mark to count from.
std::optional<int> SecondsAway(bool paused, AwayMark& mark, engine::DateTime* seenAfter = nullptr);
// A number with at most one decimal ("0.#"): 2.5 -> "2.5", 3.0 -> "3"; halves
// round away from zero (0.25 -> "0.3", -0.25 -> "-0.3").
std::string OneDecimal(double value);
// True when a widget that catches taps lies under the pointer.
bool IsPointerOverUIObject();
}  // namespace MiscFunc
