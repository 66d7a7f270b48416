#include "core/misc_func.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"

namespace MiscFunc {

float GameTimeDifference(const GameTime& max, const GameTime& min) {
    return static_cast<float>(max.GetSeconds() - min.GetSeconds());
}

float TimeDifference(const engine::DateTime& max, const engine::DateTime& min) {
    return static_cast<float>((max.ToUniversalMs() - min.ToUniversalMs()) / 1000.0);
}

std::string TimeToString(int second) {
    int days = 0, hours = 0, minutes = 0;
    if (second >= 86401) {
        days = second / 86400;
        second %= 86400;
    }
    if (second >= 3601) {
        hours = second / 3600;
        second %= 3600;
    }
    if (second >= 61) {
        minutes = second / 60;
        second %= 60;
    }
    std::string out;
    if (days != 0) out += std::to_string(days) + Loc("day") + ". ";
    if (hours > 0) out += std::to_string(hours) + Loc("hour") + ". ";
    if (minutes > 0) out += std::to_string(minutes) + Loc("minute") + ". ";
    if (second > 0) out += std::to_string(second) + Loc("second") + ".";
    return out;
}

std::optional<int> SecondsAway(bool paused, engine::DateTime& pauseTime) {
    engine::DateTime now = engine::E().Clock().Now();
    if (paused) {
        // From the latest moment the colony has seen: a clock set back while away and then
        // right again must not pay the same hours twice.
        GameManager* gm = GameManager::Instance();
        pauseTime = gm ? gm->RenewLatestSeen(now) : now;
        return std::nullopt;
    }
    if (pauseTime.IsMinValue()) return std::nullopt;
    double away = (now.ToUniversalMs() - pauseTime.ToUniversalMs()) / 1000.0;
    pauseTime = engine::DateTime::MinValue();
    // A jump of the clock beyond what an int holds counts as the capped day.
    if (away >= 2147483647.0) return 86400;
    return static_cast<int>(std::max(away, -2147483647.0));  // a clock set back: the callers take none
}

bool IsPointerOverUIObject() { return engine::Engine::Exists() && engine::Engine::Current().IsPointerOverUI(); }

}  // namespace MiscFunc
