#pragma once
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
// True when a widget that catches taps lies under the pointer.
bool IsPointerOverUIObject();
}  // namespace MiscFunc
