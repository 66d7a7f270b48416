// The desktop's local notifications: the schedule a launcher reads from the data folder, and the
// reminders that fall due while the game runs, handed to the desktop's service once each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine_fixture.h"
#include "platform/safe_json.h"
#include "platform/services/local_notifications.h"
#include "platform/storage_writer.h"

namespace {

using engine::LocalNotification;
using engine::ScheduledNotifications;

// Shows what it is given, or fails as a desktop with no notification service does.
class FakeDesktop : public engine::NotificationPresenter {
public:
    FakeDesktop(std::vector<std::string>& shown, bool works) : shown_(shown), works_(works) {}
    bool Show(const LocalNotification& n, std::string& error) override {
        if (!works_) {
            error = "org.freedesktop.Notifications was not provided by any .service files";
            return false;
        }
        shown_.push_back(n.title);
        return true;
    }

private:
    std::vector<std::string>& shown_;
    bool works_;
};

class LocalNotificationsTest : public EngineTest {
protected:
    engine::VirtualWallClock& Clock() { return dynamic_cast<engine::VirtualWallClock&>(engine->Clock()); }
    ScheduledNotifications& Service() {
        auto* s = dynamic_cast<ScheduledNotifications*>(&engine::LocalNotifications::Of(*engine));
        EXPECT_NE(s, nullptr) << "the data folder's schedule is the default";
        return *s;
    }
    static LocalNotification Reminder(const std::string& title, double delay) {
        LocalNotification n;
        n.title = title;
        n.message = title + "!";
        n.delaySeconds = delay;
        n.largeIcon = "sprites/reminder.svg";
        return n;
    }
    // The schedule file as the writer left it.
    nlohmann::json File() {
        engine::StorageWriter::OfRun().Finish();
        std::ifstream in(dataDir / ScheduledNotifications::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json j;
        std::string error;
        EXPECT_TRUE(engine::ParseJsonLimited(text.str(), j, error)) << error;
        return j;
    }
};

// What is scheduled is in the file, each with its moment (now + delay, in UTC); cancelling empties
// it, and only what was scheduled after stays.
TEST_F(LocalNotificationsTest, TheScheduleFileHoldsWhatIsPendingWithItsMoment) {
    ScheduledNotifications& s = Service();
    const int64_t now = engine->Clock().UtcNow().UnixSeconds();
    s.Schedule(Reminder("trader", 321.5));
    s.Schedule(Reminder("daily", 86400));
    s.Flush();
    nlohmann::json file = File();
    ASSERT_EQ(file["notifications"].size(), 2u);
    EXPECT_EQ(file["notifications"][0]["title"], "trader");
    EXPECT_EQ(file["notifications"][0]["message"], "trader!");
    EXPECT_EQ(file["notifications"][0]["dueUnix"], now + 321);
    EXPECT_EQ(file["notifications"][1]["dueUnix"], now + 86400);
    EXPECT_EQ(file["notifications"][1]["largeIcon"], "sprites/reminder.svg");
    EXPECT_FLOAT_EQ(file["notifications"][1]["colour"][1].get<float>(), 0.6f);

    s.CancelAll();
    s.Flush();
    EXPECT_TRUE(File()["notifications"].empty());
    s.Schedule(Reminder("return", 259200));
    s.Flush();
    ASSERT_EQ(File()["notifications"].size(), 1u);
    EXPECT_EQ(File()["notifications"][0]["title"], "return");

    // A round that cancels and schedules the same again writes nothing: the file is not made anew.
    engine::StorageWriter::OfRun().Finish();
    std::filesystem::remove(s.FilePath());
    s.CancelAll();
    s.Schedule(Reminder("return", 259200));
    s.Flush();
    engine::StorageWriter::OfRun().Finish();
    EXPECT_FALSE(std::filesystem::exists(s.FilePath())) << "an unchanged round was written again";
}

// A reminder shows once, when its moment has come, and leaves the schedule; the later one waits.
TEST_F(LocalNotificationsTest, ADueReminderShowsOnceAndLeavesTheSchedule) {
    std::vector<std::string> shown;
    ScheduledNotifications& s = Service();
    s.SetPresenter(std::make_unique<FakeDesktop>(shown, true));
    s.Schedule(Reminder("attack", 30));
    s.Schedule(Reminder("trader", 90));
    Clock().Advance(29.5);
    EXPECT_EQ(s.ShowDue(), 0) << "not yet";
    Clock().Advance(1);
    EXPECT_EQ(s.ShowDue(), 1);
    EXPECT_EQ(s.ShowDue(), 0) << "shown once";
    EXPECT_EQ(shown, std::vector<std::string>{"attack"});
    ASSERT_EQ(File()["notifications"].size(), 1u);
    EXPECT_EQ(File()["notifications"][0]["title"], "trader");
    Clock().Advance(3600);
    EXPECT_EQ(s.ShowDue(), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"attack", "trader"}));
    EXPECT_TRUE(File()["notifications"].empty());
}

// With no notification service on the desktop (or no presenter at all) the game says so once and
// goes on: the reminders still leave the schedule, nothing is retried for ever.
TEST_F(LocalNotificationsTest, NoNotificationServiceIsLoggedOnceAndTheGameGoesOn) {
    for (bool withPresenter : {true, false}) {
        SCOPED_TRACE(withPresenter ? "a desktop without the service" : "no presenter");
        engine->SetService<engine::LocalNotifications>(
            std::make_shared<ScheduledNotifications>((dataDir / "n.json").string(), [this] { return engine->Clock().UtcNow(); }));
        std::vector<std::string> shown;
        ScheduledNotifications& s = Service();
        if (withPresenter) s.SetPresenter(std::make_unique<FakeDesktop>(shown, false));
        std::vector<std::string> errors;
        auto old = engine::Log::SetSink([&](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
        for (int i = 0; i < 3; ++i) s.Schedule(Reminder("r" + std::to_string(i), 10 + i));
        Clock().Advance(11);
        EXPECT_EQ(s.ShowDue(), 2);
        Clock().Advance(5);
        EXPECT_EQ(s.ShowDue(), 1);
        engine::Log::SetSink(old);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("cannot be shown"), std::string::npos) << errors[0];
        EXPECT_TRUE(s.Pending().empty());
        EXPECT_TRUE(shown.empty());
    }
}

}  // namespace
