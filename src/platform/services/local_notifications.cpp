/*
 * Holds the pending reminders in memory and mirrors them to a JSON file through the storage
 * writer. CancelAll and Schedule change only the list; the file follows at Flush, or when ShowDue
 * takes entries off. Both go through Write, which skips a text equal to the last one handed over.
 */
#include "platform/services/local_notifications.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/safe_json.h"
#include "platform/storage_writer.h"

namespace engine {

LocalNotifications& LocalNotifications::Of(Engine& engine) {
    if (auto* service = engine.Service<LocalNotifications>()) return *service;
    // The clock function keeps a reference to the engine, so the service must not schedule or show
    // anything after the engine is gone.
    auto made = std::make_shared<ScheduledNotifications>(engine.Files().DataFile(ScheduledNotifications::kFileName),
                                                         [&engine] { return engine.Clock().UtcNow(); });
    engine.SetService<LocalNotifications>(made);
    return *made;
}

ScheduledNotifications::ScheduledNotifications(std::string filePath, std::function<DateTime()> utcNow)
    : filePath_(std::move(filePath)), utcNow_(std::move(utcNow)) {}

void ScheduledNotifications::CancelAll() { pending_.clear(); }

void ScheduledNotifications::Schedule(const LocalNotification& notification) {
    // To the whole second: a reminder is no more precise than that, and a round that schedules
    // the same moments again then leaves the file as it was.
    DateTime due = utcNow_().AddSeconds(notification.delaySeconds);
    const int64_t second = DateTime::kTicksPerSecond;
    // Integer division drops the fraction: ticks worth 2.75 seconds divide to 2 and multiply back
    // to exactly 2 seconds.
    due.ticks = due.ticks / second * second;
    pending_.push_back({due, notification});
}

void ScheduledNotifications::Flush() { Write(); }

int ScheduledNotifications::ShowDue() {
    const double now = utcNow_().ToUniversalMs();
    std::vector<Entry> due;
    // The due entries move to the front and both groups keep their scheduling order: due A, later
    // B, due C becomes A, C, B, with firstLater at B.
    auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                            [now](const Entry& e) { return e.due.ToUniversalMs() <= now; });
    due.assign(pending_.begin(), firstLater);
    if (due.empty()) return 0;
    // Entries leave the list before any is shown, so a reminder the presenter fails on does not
    // come up again at the next call.
    pending_.erase(pending_.begin(), firstLater);
    Write();
    for (const Entry& e : due) {
        std::string error = "the desktop has no notification service here";
        if (presenter_ && presenter_->Show(e.notification, error)) continue;
        // Only the first failure is logged, but the remaining reminders are still offered to the
        // presenter.
        if (failureLogged_) continue;
        failureLogged_ = true;
        Log::Error("Notifications: a reminder fell due and cannot be shown (" + error +
                   "); the game goes on, and the schedule stays in " + filePath_);
    }
    // Counts what fell due, including reminders that could not be shown.
    return static_cast<int>(due.size());
}

std::string ScheduledNotifications::ToJson(const std::vector<Entry>& entries) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Entry& e : entries) {
        const LocalNotification& n = e.notification;
        list.push_back({{"due", e.due.ToRoundTrip()},
                        {"dueUnix", e.due.UnixSeconds()},
                        {"title", n.title},
                        {"message", n.message},
                        {"smallIcon", n.smallIcon},
                        {"largeIcon", n.largeIcon},
                        {"colour", n.colour}});
    }
    return DumpJson(nlohmann::ordered_json{{"notifications", list}}, 1) + "\n";
}

void ScheduledNotifications::Write() {
    std::string bytes = ToJson(pending_);
    // written_ starts empty while ToJson gives text even for an empty list, so the first call in a
    // run always hands the file over.
    if (bytes == written_) return;
    // The copy has to be taken before bytes is moved into the writer below.
    written_ = bytes;
    // On the writer's thread: the cadence of the reminders never waits for the disk.
    StorageWriter::OfRun().Replace(filePath_, std::move(bytes), [](const StorageWriter::Result& r) {
        if (r.outcome == ReplaceOutcome::NotReplaced)
            Log::Error("Notifications: cannot write " + r.path + ": " + r.error);
    });
}

}  // namespace engine
