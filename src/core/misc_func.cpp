#include "core/misc_func.h"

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
        pauseTime = now;
        return std::nullopt;
    }
    if (pauseTime.IsMinValue()) return std::nullopt;
    int away = static_cast<int>(TimeDifference(now, pauseTime));
    pauseTime = engine::DateTime::MinValue();
    return away;
}

bool IsPointerOverUIObject() { return engine::Engine::Exists() && engine::Engine::Current().IsPointerOverUI(); }

}  // namespace MiscFunc
