/*
 * Schedules events on the colony's clock and builds the enemy waves they carry. After start-up
 * SwitchOnRoutine waits for the start threshold and makes the first event; from then on Update
 * makes another each time the clock has passed attackEventTime by the margin. GenerateEvent moves
 * attackEventTime forward, which is what stops Update from making one every frame. Sudden and test
 * events join the same list but leave that schedule alone. All waves are built by filling a plan
 * for WaveComposer.
 */
#include "events/event_generator.h"

#include <algorithm>
#include <cmath>

#include "battle/units_manager.h"
#include "core/colony_startup.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "events/event_manager.h"
#include "events/wave_composer.h"
#include "platform/engine.h"
#include "platform/log.h"

EventGenerator* EventGenerator::Instance() { return engine::Instance<EventGenerator>(); }

namespace {

WaveComposer::Catalogue CatalogueOf(const UnitsManager* units) {
    // The lambda keeps the raw pointer, so the catalogue must not be used after the units manager
    // is gone.
    return [units](int id) -> std::pair<int, int> {
        if (!units) return {0, 0};
        auto u = units->FindUnitById(id);
        return {u->ind, u->powerCost};
    };
}

// In the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

int LastCompletedLvl() {
    auto* units = UnitsManager::Instance();
    return units ? units->lastCompletedLvl : -1;
}

}  // namespace

// Level 10 gives 19.5; without a units manager the level is -1 and the strength 4.65.
float EventGenerator::EventStrength() { return static_cast<float>(LastCompletedLvl()) * 1.35f + 6.0f; }

std::vector<std::vector<int>> EventGenerator::StacksByPower(float power, Threat::ThreatType type,
                                                            const UnitsManager* units) {
    return StacksByPower(power, type, units, engine::E().Rand());
}

std::vector<std::vector<int>> EventGenerator::StacksByPower(float power, Threat::ThreatType type,
                                                            const UnitsManager* units, engine::Random& rand) {
    WaveComposer::Plan plan;
    // Types other than ATTACK and EVENT get no waves, which is why SuddenAttackRoutine asks for
    // EVENT waves although its event is SUDDEN.
    plan.waveCount = type == Threat::ThreatType::ATTACK ? 3 : type == Threat::ThreatType::EVENT ? 4 : 0;
    plan.power = power;
    plan.firstBudget = power;
    // A power of 60 gives a first budget of 60 and a step of 20.
    plan.budgetStep = power / 3;
    return WaveComposer::Compose(plan, CatalogueOf(units), rand);
}

std::vector<std::vector<int>> EventGenerator::GenerateStacksByPower(float power, Threat::ThreatType type) {
    unitsManager = UnitsManager::Instance();
    return StacksByPower(power, type, unitsManager);
}

std::vector<std::vector<int>> EventGenerator::GenerateCustomStacksByPower(float startPower, float powerDelta,
                                                                          int waveCount) {
    unitsManager = UnitsManager::Instance();
    return CustomStacksByPower(startPower, powerDelta, waveCount, unitsManager, engine::E().Rand());
}

std::vector<std::vector<int>> EventGenerator::CustomStacksByPower(float startPower, float powerDelta, int waveCount,
                                                                  const UnitsManager* units, engine::Random& rand) {
    WaveComposer::Plan plan;
    plan.waveCount = waveCount;
    plan.power = startPower;
    plan.firstBudget = startPower;
    plan.budgetStep = powerDelta;
    return WaveComposer::Compose(plan, CatalogueOf(units), rand);
}

void EventGenerator::Start() {
    gameManager = GameManager::Instance();
    eventManager = EventManager::Instance();
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Events, [this] { StartRoutine(SwitchOnRoutine()); });
}

bool EventGenerator::PastStartThreshold() const {
    auto* gm = GameManager::Instance();
    return gm && MiscFunc::GameTimeDifference(gm->mainGameTime, GameTime::GetStartTime()) > kStartThreshold;
}

engine::Routine EventGenerator::SwitchOnRoutine() {
    // Started by the colony's start-up: the clock and the flag are the colony's by then.
    while (!isEnable) {
        auto* gm = GameManager::Instance();
        if (gm && gm->ready && PastStartThreshold()) {
            eventAlertShown = true;
            GenerateEvent();
            eventsBtEnabled = true;
            // Set after GenerateEvent, so Update first runs its check against a fresh
            // attackEventTime.
            isEnable = true;
            break;
        }
        co_await engine::WaitForSecondsRealtime(1.0);
    }
    eventsBtEnabled = true;
    noticesChanged.Emit();
}

void EventGenerator::CloseEventAlert() {
    eventAlertShown = false;
    noticesChanged.Emit();
}

void EventGenerator::CloseSuddenBanner() {
    suddenBannerShown = false;
    noticesChanged.Emit();
}

void EventGenerator::Update() {
    if (!isEnable) return;
    auto* gm = GameManager::Instance();
    if (!gm || !gm->ready) return;
    // The difference is event time minus clock, negative once the event's time has passed. For an
    // event at 1000 the next is made when the clock reads 1061, and is set for 1661.
    if (MiscFunc::GameTimeDifference(attackEventTime, gm->mainGameTime) < -kRegenerationMargin) GenerateEvent();
}

void EventGenerator::AddToEvents(std::shared_ptr<Event> ev) {
    if (auto* em = EventManager::Instance()) em->listOfEvents.push_back(std::move(ev));
}

std::shared_ptr<Event> EventGenerator::GenerateEvent() {
    auto ev = std::make_shared<Event>();
    float s = EventStrength();
    // The stated power is nine tenths of the strength that buys the waves: at level 10, 17.55
    // rounds to 18 while the waves get 19.5.
    ev->power = RoundHalfEven(s * 0.9f);
    ev->stack = GenerateStacksByPower(s, Threat::ThreatType::EVENT);
    ev->essenceCount = kEventEssence;
    if (auto* gm = GameManager::Instance()) ev->time = gm->mainGameTime;
    ev->time.AddSeconds(kEventLead);
    // Recorded even when no event manager is there to take the event, so the schedule still
    // advances.
    attackEventTime = ev->time;
    AddToEvents(ev);
    return ev;
}

int EventGenerator::SecondsToNextEvent() const {
    auto* gm = GameManager::Instance();
    int sinceLast = gm ? static_cast<int>(-MiscFunc::GameTimeDifference(attackEventTime, gm->mainGameTime)) : 0;
    // Made on the first clock second past the margin; one already overdue comes with the next frame.
    return std::max(kEventLead, kRegenerationMargin + 1 + kEventLead - sinceLast);
}

// The power argument is ignored; the routine works it out from the last completed level.
void EventGenerator::SetSuddenAttack(int /*power*/, int seconds) { StartRoutine(SuddenAttackRoutine(seconds)); }

engine::Routine EventGenerator::SuddenAttackRoutine(int seconds) {
    auto ev = std::make_shared<Event>();
    ev->type = Threat::ThreatType::SUDDEN;
    if (auto* gm = GameManager::Instance()) ev->time = gm->mainGameTime;
    ev->time.AddSeconds(seconds);
    ev->power = LastCompletedLvl() * 2 + 6;
    ev->stack = GenerateStacksByPower(static_cast<float>(RoundHalfEven(EventStrength() * 0.9f)), Threat::ThreatType::EVENT);
    // The event is listed at once with its time counted from the call; only the banner waits the
    // 10 s.
    AddToEvents(ev);
    co_await engine::WaitForSeconds(10.0);
    suddenBannerShown = true;
    noticesChanged.Emit();
}

void EventGenerator::SetTest() {
    auto ev = std::make_shared<Event>();
    if (auto* gm = GameManager::Instance()) ev->time = gm->mainGameTime;
    ev->time.AddSeconds(360);
    // A fixed budget of 60, so the waves do not depend on progress, unlike the power set next.
    ev->stack = GenerateStacksByPower(60, Threat::ThreatType::EVENT);
    ev->power = LastCompletedLvl() * 2 + 7;
    AddToEvents(ev);
    suddenBannerShown = true;
    noticesChanged.Emit();
}

void EventGenerator::OnDebugBtClick() {
    GenerateEvent();
    // Also ends the wait in SwitchOnRoutine at its next check, so it does not add a first event of
    // its own.
    isEnable = true;
}

nlohmann::ordered_json EventGenerator::Dump() const {
    return {{"isEnable", isEnable},
            {"attackEventTime", attackEventTime.GetStringTime()},
            {"attackEventSeconds", attackEventTime.GetSeconds()},
            {"eventAlertShown", eventAlertShown},
            {"eventsBtEnabled", eventsBtEnabled},
            {"suddenBannerShown", suddenBannerShown}};
}
