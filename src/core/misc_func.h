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
// Background and foreground for a time-based manager: going away remembers the
// moment in `pauseTime` (the latest the colony has seen, when the clock was set back);
// coming back answers the whole seconds spent away (and forgets the moment). Nothing
// when there is no moment to count from.
std::optional<int> SecondsAway(bool paused, engine::DateTime& pauseTime);
// A number with at most one decimal ("0.#"): 2.5 -> "2.5", 3.0 -> "3"; halves
// round away from zero (0.25 -> "0.3", -0.25 -> "-0.3").
std::string OneDecimal(double value);
// True when a widget that catches taps lies under the pointer.
bool IsPointerOverUIObject();
}  // namespace MiscFunc
