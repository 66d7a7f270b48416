#include "core/statistics_logic.h"

#include <climits>
#include <cmath>

#include "core/colony_startup.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "ui/sound_factory.h"

StatisticsLogic* StatisticsLogic::Instance() { return engine::Instance<StatisticsLogic>(); }

void StatisticsLogic::Start() {
    // Counting starts with the delivered record: a second counted before it would be lost.
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Statistics, [this] { StartRoutine(Counter()); });
}

engine::Routine StatisticsLogic::Counter() {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(1);
        if (statistic.gameTime < INT_MAX) ++statistic.gameTime;
    }
}

void StatisticsLogic::OnStatsBtClick() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    panelShown = true;
}

void StatisticsLogic::OnStatBgClick() { panelShown = false; }

std::optional<int> StatisticsLogic::ColonyAge() const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return std::nullopt;
    const engine::DateTime now = engine::E().Clock().Now();
    engine::DateTime start;
    if (!engine::DateTime::TryParseGeneralText(gm->startTime, now.offsetMinutes, start)) return std::nullopt;
    // In double: the float of TimeDifference would round an age of months to seconds apart.
    double seconds = std::floor((now.ToUniversalMs() - start.ToUniversalMs()) / 1000.0);
    if (seconds < 0) return 0;  // a clock set back before the founding
    return seconds >= INT_MAX ? INT_MAX : static_cast<int>(seconds);
}

nlohmann::ordered_json StatisticsLogic::Dump() const {
    auto age = ColonyAge();
    return {{"statistic", {{"gameTime", statistic.gameTime}, {"overallTime", statistic.overallTime}}},
            {"colonyAge", age ? nlohmann::ordered_json(*age) : nlohmann::ordered_json()},
            {"panelShown", panelShown}};
}
