/*
 * Offers a boost when the calendar date has changed, either since the last save, checked in a
 * startup step, or while the colony is open, checked in Update. Both paths go through Offer, a
 * delay and Present, which shows the panel or queues the day behind the one on show. The player
 * chooses, then accepts, which starts the boost and brings up the next queued day. Update does
 * nothing while runDate_ is negative; the startup step sets it.
 */
#include "quests/daily_reward_controller.h"

#include <algorithm>
#include <memory>

#include "core/colony_service.h"
#include "core/colony_startup.h"
#include "core/colony_threats.h"
#include "core/counter.h"
#include "core/game_manager.h"
#include "economy/boost_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"

DailyRewardController* DailyRewardController::Instance() { return engine::Instance<DailyRewardController>(); }

namespace {

// What a run keeps across its screens: the midnight reward comes once a run, not once a visit
// of the colony screen.
struct DailyRewardRun : std::enable_shared_from_this<DailyRewardRun> {
    bool midnightGiven = false;
};

}  // namespace

int64_t DailyRewardController::CalendarDate(const engine::DateTime& t) {
    // Local ticks from 0001-01-01: whole days count the dates one to one, month and year included.
    constexpr int64_t kTicksPerDay = 86400 * engine::DateTime::kTicksPerSecond;
    // Rounds down for negative ticks as well: -1 tick is day -1, where plain division would give 0
    // and merge it with the day after.
    return t.ticks >= 0 ? t.ticks / kTicksPerDay : -((-t.ticks + kTicksPerDay - 1) / kTicksPerDay);
}

bool DailyRewardController::AnotherDay(const std::string& timeOfSave, const engine::DateTime& now) {
    // Without a save time there is no earlier day to compare with, so no reward is due.
    if (timeOfSave.empty()) return false;
    engine::DateTime saved;
    if (!engine::DateTime::TryParseGeneralText(timeOfSave, now.offsetMinutes, saved)) {
        engine::Log::Error("Daily reward: the save time \"" + timeOfSave.substr(0, 40) +
                           "\" cannot be read; no daily reward at this start");
        return false;
    }
    // Any difference counts, so a clock set back to an earlier date also makes another day.
    return CalendarDate(saved) != CalendarDate(now);
}

void DailyRewardController::Start() {
    rewardGetted = ColonyService<DailyRewardRun>().midnightGiven;
    startupStep_ =
        ColonyStartup::Instance().Connect(ColonyStartup::Step::DailyReward, [this] { StartRoutineBody(); });
}

void DailyRewardController::StartRoutineBody() {
    engine::DateTime now = engine::E().Clock().Now();
    runDate_ = CalendarDate(now);
    auto* gm = GameManager::Instance();
    timeOfSave = gm ? gm->saveTime : "";
    if (AnotherDay(timeOfSave, now)) {
        engine::Log::Info("Daily reward: a new calendar day since the last save");
        Offer();
    }
}

void DailyRewardController::Update() {
    if (runDate_ < 0) return;
    int64_t today = CalendarDate(engine::E().Clock().Now());
    if (today == runDate_) return;
    // The date turned while the colony was open (midnight, a night in the background, a clock
    // set forward): no frame at exactly 00:00:00 is needed.
    runDate_ = today;
    DailyRewardRun& run = ColonyService<DailyRewardRun>();
    if (run.midnightGiven) return;
    // Kept in the run's state, so a later turn of the date in this run offers nothing. The startup
    // offer does not set it, so one run can give both rewards.
    run.midnightGiven = rewardGetted = true;
    engine::Log::Info("Daily reward: the calendar date turned while the colony was open");
    Offer();
}

void DailyRewardController::Offer() {
    // Widened to 64 bits so that the addition cannot overflow before the cap applies.
    dailyRewardRow = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(dailyRewardRow) + 1, Counter::kCap));
    ++offers;
    StartRoutine(OfferAfterDelay(dailyRewardRow));
}

// row is taken by value and lives in the coroutine's frame, so another Offer during the wait does
// not alter it.
engine::Routine DailyRewardController::OfferAfterDelay(int row) {
    co_await engine::WaitForSecondsRealtime(kOfferDelaySeconds);
    Present(row);
}

void DailyRewardController::Present(int row) {
    // One panel at a time: a reward due while one is open follows once it is taken.
    if (shown) {
        waiting_.push_back(row);
        return;
    }
    if (auto* levels = engine::Instance<IColonyLevels>()) levels->DailyRebuild();
    auto* boosts = BoostManager::Instance();
    // Limits the draw to kDrawnKinds boosts and to the length of the list; without a boost manager
    // there are none to draw.
    int kinds = boosts ? std::min(kDrawnKinds, static_cast<int>(boosts->boostList.size())) : 0;
    if (kinds == 0) {
        engine::Log::Error("Daily reward: no boost to offer for day " + std::to_string(row));
        return;
    }
    choosedReward = engine::E().Rand().Range(0, kinds);
    shownRow = row;
    chosen = false;
    shown = true;
    ++revision;
    changed.Emit();
}

ColonyResult DailyRewardController::OnRewardClick(int ind) {
    if (!shown) return ColonyResult::No("no daily reward is offered");
    if (ind != choosedReward) return ColonyResult::No("only the offered boost can be chosen");
    // Clicking the chosen boost again succeeds but emits nothing, as nothing changed.
    if (!chosen) {
        chosen = true;
        changed.Emit();
    }
    return ColonyResult::Done();
}

ColonyResult DailyRewardController::OnAcceptClick() {
    if (!shown) return ColonyResult::No("no daily reward is offered");
    if (!chosen) return ColonyResult::No("the boost is not chosen yet");
    auto* boosts = BoostManager::Instance();
    if (!boosts) return ColonyResult::No("the colony runs no boosts");
    ColonyResult started = boosts->UseBoost(choosedReward);
    // A refused boost leaves the panel open and the choice standing, so accepting can be tried
    // again.
    if (!started.ok) return started;
    // Cleared before the call to Present below, which would otherwise put the waiting row back in
    // the queue.
    shown = chosen = false;
    choosedReward = -1;
    changed.Emit();
    if (!waiting_.empty()) {
        int row = waiting_.front();
        waiting_.pop_front();
        Present(row);
    }
    return ColonyResult::Done();
}

nlohmann::ordered_json DailyRewardController::Dump() const {
    return {{"dailyRewardRow", dailyRewardRow}, {"choosedReward", choosedReward}, {"timeOfSave", timeOfSave},
            {"rewardGetted", rewardGetted},     {"shown", shown},                 {"shownRow", shownRow},
            {"chosen", chosen},                 {"offers", offers}};
}
