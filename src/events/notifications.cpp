/*
 * Keeps the device's local notifications in step with the colony. Start registers for the
 * Reminders startup step, which launches Cadence; that waits for the texts and then repeats Pass.
 * Pass replaces the whole schedule with what Plan returns, and Plan itself only reads the
 * settings, the managers and the clock, so it can be called without touching the schedule.
 */
#include "events/notifications.h"

#include <cmath>

#include "core/colony_startup.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "events/event_manager.h"
#include "items/market_controller.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/settings_manager.h"

namespace {

constexpr const char* kAppIcon = "sprites/icon.svg";
constexpr const char* kMessageIcon = "sprites/reminder.svg";

// A missing LocalizationManager counts as ready, otherwise Cadence would wait for it without end.
bool TextsReady() {
    auto* loc = LocalizationManager::instance;
    return !loc || loc->GetIsReady();
}

// The texts are looked up on every call, so each pass builds its reminders anew from what Loc
// returns then.
Notifications::Reminder Make(Notifications::Kind kind, double delay, const char* title, const char* message) {
    Notifications::Reminder r{kind, {}};
    r.notification.delaySeconds = delay;
    r.notification.title = Loc(title);
    r.notification.message = Loc(message);
    r.notification.smallIcon = kAppIcon;
    r.notification.largeIcon = kMessageIcon;
    return r;
}

}  // namespace

Notifications* Notifications::Instance() { return engine::Instance<Notifications>(); }

void Notifications::Start() {
    // The callback captures this, so the connection is held in a member that ends with the object.
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Reminders, [this] { StartRoutine(Cadence()); });
}

engine::Routine Notifications::Cadence() {
    // The texts follow the player's language: a pass waits for them.
    while (!TextsReady()) co_await engine::NextFrame();
    for (;;) {
        Pass();
        // Real time keeps the passes going at the same pace whatever the time scale.
        co_await engine::WaitForSecondsRealtime(kPassSeconds);
    }
}

void Notifications::Pass() {
    engine::LocalNotifications& service = engine::LocalNotifications::Of(engine::E());
    service.CancelAll();
    scheduled = Plan();
    for (const Reminder& r : scheduled) service.Schedule(r.notification);
    service.Flush();
    ++passes;
}

// At 14:30:15, one day ahead at hour 12 means tomorrow 12:30:15, which is 22 hours or 79200
// seconds. A target already behind now gives a negative result, which Plan drops.
double Notifications::SecondsUntil(const engine::DateTime& now, int days, int hour) {
    constexpr int64_t kDay = 86400 * engine::DateTime::kTicksPerSecond;
    constexpr int64_t kHour = 3600 * engine::DateTime::kTicksPerSecond;
    // The minute and second of now, in whole seconds, kept at the target's hour.
    const int64_t intoHour = now.ticks % kHour / engine::DateTime::kTicksPerSecond * engine::DateTime::kTicksPerSecond;
    const int64_t target = now.ticks - now.ticks % kDay + days * kDay + hour * kHour + intoHour;
    // The target has no fraction of a second but now may have one: 0.4 s into the second, the
    // 79200 above becomes 79199.6 and is floored to 79199.
    return std::floor(static_cast<double>(target - now.ticks) / engine::DateTime::kTicksPerSecond);
}

std::vector<Notifications::Reminder> Notifications::Plan() const {
    std::vector<Reminder> plan;
    auto add = [&plan](Reminder r) {
        // Nothing left to remind of: the moment has come or passed.
        if (r.notification.delaySeconds > 0) plan.push_back(std::move(r));
    };
    SettingsManager* settings = SettingsManager::Instance();
    // Without a SettingsManager both switches count as on.
    const bool attackOn = settings ? settings->settingsState.attackNotif : true;
    const bool traderOn = settings ? settings->settingsState.traderNotif : true;

    GameManager* gm = GameManager::Instance();
    EventManager* events = EventManager::Instance();
    if (attackOn && gm && events) {
        // An event already fought is left out, though it may stand first in the list.
        if (std::shared_ptr<Event> ev = events->NearestPending(); ev && !ev->delayed) {
            // With 250.7 seconds to go the delay is 150. With 100.5 it floors to 0, and add leaves
            // the reminder out.
            float until = MiscFunc::GameTimeDifference(ev->time, gm->mainGameTime);
            add(Make(Kind::Attack, std::floor(until - kAttackLead), "notif_attack_title", "notif_attack_text"));
        }
    }
    // A trader who is already here needs no reminder; otherwise the remaining cdTime is the delay.
    if (MarketController* market = MarketController::Instance(); traderOn && market && !market->traderIsHere)
        add(Make(Kind::Trader, market->cdTime, "notif_trader_title", "notif_trader_text"));

    // Read once, so the daily and the return reminder count from the same moment.
    const engine::DateTime now = engine::E().Clock().Now();
    add(Make(Kind::Daily, SecondsUntil(now, 1, kDailyHour), "notif_daily_title", "notif_daily_text"));
    add(Make(Kind::Return, SecondsUntil(now, kReturnDays, kReturnHour), "notif_return_title", "notif_return_text"));
    return plan;
}

const char* Notifications::KindName(Kind kind) {
    switch (kind) {
        case Kind::Attack: return "attack";
        case Kind::Trader: return "trader";
        case Kind::Daily: return "daily";
        case Kind::Return: return "return";
    }
    // Reached only by a value outside the enum. Leaving out a default lets compilers warn when a
    // new kind is not listed.
    return "";
}

nlohmann::ordered_json Notifications::Dump() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Reminder& r : scheduled)
        list.push_back({{"kind", KindName(r.kind)},
                        {"delay", r.notification.delaySeconds},
                        {"title", r.notification.title},
                        {"message", r.notification.message}});
    return {{"passes", passes}, {"scheduled", list}};
}
