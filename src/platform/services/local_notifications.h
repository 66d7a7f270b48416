#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/date_time.h"

namespace engine {

class Engine;

// A reminder handed to the platform, shown `delaySeconds` from the moment it is scheduled.
struct LocalNotification {
    double delaySeconds = 0;
    std::string title;
    std::string message;
    std::string smallIcon;  // the app's icon (a picture under the packaged assets)
    std::string largeIcon;  // the message's icon
    std::array<float, 3> colour{0, 0.6f, 1};
};

// The local-notification service: what the player is reminded of while the game is closed.
// Cancel every pending reminder, or schedule one more.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void CancelAll() = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
    // A round of cancelling and scheduling is over: what stands now reaches the platform (the
    // schedule file is written once a round, and only when the round changed it).
    virtual void Flush() {}

    // The service of `engine`'s run: the one set on it, else the schedule file in its data
    // folder (made on first use).
    static LocalNotifications& Of(Engine& engine);
};

// The tests' stand-in: what is pending, in memory.
class HeldNotifications : public LocalNotifications {
public:
    void CancelAll() override {
        pending.clear();
        ++cancels;
    }
    void Schedule(const LocalNotification& n) override { pending.push_back(n); }
    std::vector<LocalNotification> pending;
    int cancels = 0;
};

// Shows a reminder that fell due on the desktop (the desktop's notification service).
class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    // False, with `error`, when the desktop could not show it (no notification service running).
    virtual bool Show(const LocalNotification& notification, std::string& error) = 0;
};

// The desktop's service. The schedule is kept in a small JSON file in the data folder, so a
// launcher or the system's scheduler can deliver it while the game is closed:
//   {"notifications":[{"due":"2024-05-03T12:00:00Z","dueUnix":1714737600,"title":..,"message":..,
//                      "smallIcon":..,"largeIcon":..,"colour":[0,0.6,1]},..]}
// While the game runs, the program calls ShowDue, which hands every reminder that fell due to the
// presenter and takes it off the schedule. Without a presenter, or when it fails (no service
// running), that is logged once and the game goes on.
class ScheduledNotifications : public LocalNotifications {
public:
    static constexpr const char* kFileName = "notifications.json";
    struct Entry {
        DateTime due;  // UTC
        LocalNotification notification;
    };

    ScheduledNotifications(std::string filePath, std::function<DateTime()> utcNow);
    void CancelAll() override;
    void Schedule(const LocalNotification& notification) override;
    void Flush() override;
    void SetPresenter(std::unique_ptr<NotificationPresenter> presenter) { presenter_ = std::move(presenter); }
    // Shows what is due now; the number of reminders that fell due.
    int ShowDue();

    const std::vector<Entry>& Pending() const { return pending_; }
    const std::string& FilePath() const { return filePath_; }
    static std::string ToJson(const std::vector<Entry>& entries);

private:
    void Write();
    std::string filePath_;
    std::function<DateTime()> utcNow_;
    std::unique_ptr<NotificationPresenter> presenter_;
    std::vector<Entry> pending_;
    std::string written_;  // what the file holds, as last handed to the writer
    bool failureLogged_ = false;
};

}  // namespace engine
