/*
 * Runs timed boosts that add percentages to four totals. Awake loads the kinds from content, and a
 * running boost refers to its kind by position in that list. Starting, delivering and expiring
 * boosts lead to CalculateTotals, which emits `totalsChanged` when a sum differs. Time leaves a
 * boost in two ways: the ticker stage calls Countdown, and ReduceTimeByIdle takes off whole
 * seconds spent away. The start-up step applies the time away first and then lets the countdown
 * begin.
 */
#include "economy/boost_manager.h"

#include <algorithm>
#include <cmath>

#include "core/colony_startup.h"
#include "core/colony_state.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "economy/content.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

BoostManager* BoostManager::Instance() { return engine::Instance<BoostManager>(); }

void BoostManager::Awake() {
    nlohmann::json data = ReadContent("boosts.json");
    auto list = data.find("boosts");
    if (list == data.end() || !list->is_array()) return;
    for (const auto& b : *list) {
        Boost boost;
        boost.name = ContentValue<std::string>(b, "name", "");
        boost.discr = ContentValue<std::string>(b, "discr", "");
        boost.time = ContentValue<int>(b, "time", 0);
        boost.power = ContentValue<int>(b, "power", 0);
        // Clamped because the type indexes the four totals: a type of 7 in the content becomes 3
        // and stays inside the array.
        boost.type = static_cast<Boost::BoostType>(std::clamp(ContentValue<int>(b, "type", 0), 0, 3));
        boost.sprite = ContentValue<std::string>(b, "sprite", "");
        boostList.push_back(boost);
    }
}

void BoostManager::Start() {
    // Until the start-up step has run, `counting_` holds the countdown back, so a tick before it
    // leaves delivered times as they came.
    boostsStage_ = ColonyTicker::Instance().Connect(ColonyTicker::Stage::Boosts, [this](float dt) {
        if (counting_) Countdown(dt);
    });
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Boosts, [this] { StartRoutineBody(); });
}

void BoostManager::StartRoutineBody() {
    if (auto* gm = GameManager::Instance()) ReduceTimeByIdle(gm->timePassedTrue);
    counting_ = true;
    StartRoutine(LocalizeNames());
}

void BoostManager::Countdown(float step) {
    for (BoostState& s : active_) s.time -= step;
    if (DropEnded()) CalculateTotals();
}

bool BoostManager::DropEnded() {
    return std::erase_if(active_, [](const BoostState& s) { return s.time <= 0; }) > 0;
}

engine::Routine BoostManager::LocalizeNames() {
    // The names follow on the frame the texts are read.
    while (!LocalizationManager::instance || !LocalizationManager::instance->isReady) co_await engine::NextFrame();
    for (Boost& b : boostList) {
        // The key is overwritten by its text, so a second pass would look up the text as if it
        // were a key.
        b.name = Loc(b.name);
        b.discr = Loc(b.discr);
    }
    namesLocalized = true;
}

ColonyResult BoostManager::UseBoost(int ind) {
    if (ind < 0 || ind >= static_cast<int>(boostList.size())) return ColonyResult::No("no such boost");
    // Using a kind that already runs adds a second entry with its own countdown. A kind of 5
    // minutes starts at 300 seconds.
    active_.emplace_back(ind, boostList[ind].time);
    CalculateTotals();
    return ColonyResult::Done();
}

void BoostManager::Deliver(std::vector<BoostState> states) {
    active_ = std::move(states);
    CalculateTotals();
}

void BoostManager::StartFromLoadedData(float timePassed) { ReduceTimeByIdle(static_cast<int>(timePassed)); }

void BoostManager::ReduceTimeByIdle(int time) {
    if (time < 0) return;  // a clock set back must not lengthen boosts
    for (BoostState& s : active_) s.time -= static_cast<float>(time);
    // A boost that ended while away is gone at once, and so is its share of the totals.
    if (DropEnded()) CalculateTotals();
}

void BoostManager::CalculateTotals() {
    ++totalsCalculations;
    std::array<int, 4> totals{};
    for (const BoostState& s : active_) {
        if (s.boostId < 0 || s.boostId >= static_cast<int>(boostList.size())) continue;
        const Boost& b = boostList[s.boostId];
        // Powers of one type add up: two tap boosts of 50 and 20 give a tap total of 70.
        totals[static_cast<size_t>(b.type)] += b.power;
    }
    // Swapping a boost for another of the same type and power moves no total, so listeners are not
    // told.
    if (totals == totals_) return;
    totals_ = totals;
    totalsChanged.Emit();
}

void BoostManager::OnApplicationPause(bool paused) {
    if (paused) pause = true;
    if (auto away = MiscFunc::SecondsAway(paused, pauseTime)) ReduceTimeByIdle(*away);
}

std::string BoostManager::TimeText(float seconds) {
    // The fraction is cut off and negative time shows as zero: 65.9 gives 1:05, -3 gives 0:00.
    int total = std::max(0, static_cast<int>(seconds));
    int m = total / 60, s = total % 60;
    return std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void BoostManager::OnBoostClick(int ind) {
    if (ind < 0 || ind >= static_cast<int>(boostList.size())) return;
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    shownBoost = ind;
}

void BoostManager::CloseDescription() { shownBoost = -1; }

nlohmann::ordered_json BoostManager::Dump() const {
    nlohmann::ordered_json states = nlohmann::ordered_json::array();
    for (const BoostState& s : active_) states.push_back({{"boostId", s.boostId}, {"time", s.time}});
    return {{"activeBoost", states}, {"tapBoost", tapBoost},   {"craftBoost", craftBoost},
            {"buildBoost", buildBoost}, {"expBoost", expBoost}, {"boostKinds", boostList.size()},
            {"shownBoost", shownBoost}};
}
