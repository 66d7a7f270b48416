#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/date_time.h"
#include "platform/signal.h"
#include "platform/services/local_notifications.h"

// The reminders of the colony for while the game is closed: a coming attack, the trader's
// arrival, the daily reward and a three days' absence. On the colony screen, every 5 s of real
// time, every pending reminder is cancelled and the ones that hold now are scheduled again, so a
// switch turned off in the settings or an attack fought is gone from the schedule within 5 s.
class Notifications : public engine::Behaviour {
public:
    static Notifications* Instance();

    static constexpr double kPassSeconds = 5;
    // The attack reminder comes this many seconds of the colony's clock before the attack.
    static constexpr int kAttackLead = 100;
    static constexpr int kDailyHour = 12;   // tomorrow at this hour, at the minute and second of now
    static constexpr int kReturnDays = 3;   // in three days...
    static constexpr int kReturnHour = 20;  // ...at this hour, at the minute and second of now

    enum class Kind { Attack, Trader, Daily, Return };
    struct Reminder {
        Kind kind;
        engine::LocalNotification notification;
    };

    int passes = 0;                   // passes made on this screen
    std::vector<Reminder> scheduled;  // what the last pass scheduled

    void Start() override;
    nlohmann::ordered_json Dump() const override;

    // The reminders that hold for the colony as it is now, in the order above: none whose delay
    // is zero or less (an attack due in under 100 s has nothing left to remind of).
    std::vector<Reminder> Plan() const;
    // One pass: cancel everything pending, schedule the plan.
    void Pass();

    // Whole seconds from `now` (local) to the day `days` ahead at `hour`, at now's minute and second.
    static double SecondsUntil(const engine::DateTime& now, int days, int hour);
    static const char* KindName(Kind kind);

private:
    engine::Routine Cadence();
    engine::Connection startupStep_;
};
