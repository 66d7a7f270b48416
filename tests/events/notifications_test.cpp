// The colony's reminders for while the game is closed, on the real colony screen: the four of the
// table with their delays, none for a moment already come, the settings' switches acting within a
// pass, one of each however many passes, and the texts in the player's language.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/player_tap.h"
#include "core/threat.h"
#include "economy/colony_fixture.h"
#include "events/event_manager.h"
#include "events/notifications.h"
#include "items/market_controller.h"
#include "platform/safe_json.h"
#include "platform/services/local_notifications.h"
#include "platform/storage_writer.h"
#include "ui/settings_manager.h"

namespace {

using Kind = Notifications::Kind;

class NotificationsTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        held = std::make_shared<engine::HeldNotifications>();
        engine->SetService<engine::LocalNotifications>(held);
    }
    void OpenColony() {
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        ASSERT_NE(N(), nullptr);
        MarketController* market = MarketController::Instance();
        ASSERT_NE(market, nullptr);
        if (market->traderIsHere) market->OnTraderHasGone(0);
    }
    Notifications* N() { return Notifications::Instance(); }
    EventManager* Em() { return EventManager::Instance(); }
    std::shared_ptr<Event> AddEvent(int seconds) {
        auto ev = std::make_shared<Event>();
        ev->time = Gm()->mainGameTime;
        ev->time.AddSeconds(seconds);
        ev->stack = {{0}};
        Em()->listOfEvents.push_back(ev);
        return ev;
    }
    static std::vector<Kind> Kinds(const std::vector<Notifications::Reminder>& plan) {
        std::vector<Kind> out;
        for (const auto& r : plan) out.push_back(r.kind);
        return out;
    }
    static const Notifications::Reminder* Find(const std::vector<Notifications::Reminder>& plan, Kind kind) {
        for (const auto& r : plan)
            if (r.kind == kind) return &r;
        return nullptr;
    }
    // How many of the pending reminders carry the title of `key`.
    int Pending(const char* key) const {
        int n = 0;
        for (const auto& p : held->pending) n += p.title == Loc(key);
        return n;
    }
    ::testing::AssertionResult Tap(const std::string& path) { return player::Tap(*engine, path); }

    std::shared_ptr<engine::HeldNotifications> held;
};

// An attack 1000 s ahead on the colony's clock and a trader 321.5 s away give the table's four:
// the attack 100 s before it in whole seconds, the trader unrounded, tomorrow at 12 and in three
// days at 20 at the minute and second of now (the clock stands at 12:00 and a fraction).
TEST_F(NotificationsTest, TheFourRemindersOfTheTableWithTheirDelays) {
    OpenColony();
    AddEvent(1000);
    MarketController::Instance()->cdTime = 321.5f;
    std::vector<Notifications::Reminder> plan = N()->Plan();
    ASSERT_EQ(Kinds(plan), (std::vector<Kind>{Kind::Attack, Kind::Trader, Kind::Daily, Kind::Return}));
    EXPECT_DOUBLE_EQ(plan[0].notification.delaySeconds, 900);
    EXPECT_DOUBLE_EQ(plan[1].notification.delaySeconds, 321.5);
    EXPECT_NEAR(plan[2].notification.delaySeconds, 86400, 1);
    EXPECT_NEAR(plan[3].notification.delaySeconds, 3 * 86400 + 8 * 3600, 1);
    for (const auto& r : plan) {
        EXPECT_EQ(r.notification.colour, (std::array<float, 3>{0, 0.6f, 1}));
        EXPECT_FALSE(r.notification.smallIcon.empty());
    }
    // The trader here: nothing to announce.
    MarketController::Instance()->SpawnTraider(0);
    EXPECT_EQ(Find(N()->Plan(), Kind::Trader), nullptr);
}

// The daily reward's and the return's moments from a few times of day: the minute and second of
// now kept, the fraction of a second dropped.
TEST_F(NotificationsTest, DailyAndReturnComeAtTheirHoursWithTheMinuteAndSecondOfNow) {
    struct Case {
        const char* now;
        double fraction;
        double daily, back;
    } cases[] = {
        {"03.05.2026 10:15:30", 0, 26 * 3600, 3 * 86400 + 10 * 3600},
        {"03.05.2026 23:59:59", 0, 13 * 3600, 2 * 86400 + 21 * 3600},
        {"03.05.2026 12:00:00", 0.7, 86400 - 1, 3 * 86400 + 8 * 3600 - 1},
        {"31.12.2026 20:30:00", 0, 16 * 3600, 3 * 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        engine::DateTime now;
        ASSERT_TRUE(engine::DateTime::TryParseGeneralText(c.now, 180, now));
        now = now.AddSeconds(c.fraction);
        EXPECT_DOUBLE_EQ(Notifications::SecondsUntil(now, 1, Notifications::kDailyHour), c.daily);
        EXPECT_DOUBLE_EQ(Notifications::SecondsUntil(now, 3, Notifications::kReturnHour), c.back);
    }
}

// No reminder for a moment that has come: an attack due in 90 s (or exactly 100 s) gets none, one
// due in 101 s gets one a second from now; an event the catch-up stopped before, or the switch
// off, gets none; neither does a trader whose wait has run out.
TEST_F(NotificationsTest, NoReminderForAMomentAlreadyCome) {
    OpenColony();
    struct Case {
        const char* name;
        int ahead;
        bool delayed, switchOn;
        double delay;  // 0: none
    } cases[] = {
        {"an attack due in 90 s", 90, false, true, 0},  {"an attack due in 100 s", 100, false, true, 0},
        {"an attack due in 101 s", 101, false, true, 1}, {"a delayed attack", 1000, true, true, 0},
        {"the switch off", 1000, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Em()->listOfEvents.clear();
        AddEvent(c.ahead)->delayed = c.delayed;
        SettingsManager::Instance()->settingsState.attackNotif = c.switchOn;
        const std::vector<Notifications::Reminder> plan = N()->Plan();
        const Notifications::Reminder* attack = Find(plan, Kind::Attack);
        if (c.delay == 0) {
            EXPECT_EQ(attack, nullptr);
        } else {
            ASSERT_NE(attack, nullptr);
            EXPECT_DOUBLE_EQ(attack->notification.delaySeconds, c.delay);
        }
    }
    MarketController::Instance()->cdTime = 0;
    EXPECT_EQ(Find(N()->Plan(), Kind::Trader), nullptr);
}

// The settings panel's switches, tapped off, take their reminder off the schedule within one pass
// (not before it comes), and on again bring it back as soon.
TEST_F(NotificationsTest, TheSwitchesActWithinFiveSeconds) {
    OpenColony();
    AddEvent(3000);
    MarketController::Instance()->cdTime = 2000;
    Advance(5);
    ASSERT_EQ(Pending("notif_attack_title"), 1);
    ASSERT_EQ(Pending("notif_trader_title"), 1);
    ASSERT_TRUE(Tap("MainScene/nav/menuBt"));
    ASSERT_TRUE(Tap("Overlay/modals/mainMenu/window/settingsBt"));
    Frame();
    const std::string panel = "Overlay/modals/settings/window/rows/content/";
    for (const auto& [button, key] : {std::pair{"attack/attackNotif", "notif_attack_title"},
                                      std::pair{"trader/traderNotif", "notif_trader_title"}}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Tap(panel + button));
        EXPECT_EQ(Pending(key), 1) << "the pass has not come yet";
        Advance(5);
        EXPECT_EQ(Pending(key), 0);
        EXPECT_EQ(Pending("notif_daily_title"), 1);
        ASSERT_TRUE(Tap(panel + button));
        Advance(5);
        EXPECT_EQ(Pending(key), 1);
    }
}

// Every pass cancels before it schedules: after two minutes (24 passes), one of each is pending.
TEST_F(NotificationsTest, ManyPassesLeaveOneOfEach) {
    OpenColony();
    AddEvent(5000);
    MarketController::Instance()->cdTime = 4000;
    const int passes = N()->passes;
    Advance(120);
    EXPECT_EQ(N()->passes - passes, 24);
    EXPECT_EQ(held->cancels, N()->passes);
    for (const char* key : {"notif_attack_title", "notif_trader_title", "notif_daily_title", "notif_return_title"})
        EXPECT_EQ(Pending(key), 1) << key;
    EXPECT_EQ(held->pending.size(), 4u);
}

// Without a stand-in the colony's schedule is the file in the data folder.
TEST_F(NotificationsTest, TheColonyKeepsItsScheduleInTheDataFolder) {
    engine->SetService<engine::LocalNotifications>(std::shared_ptr<engine::LocalNotifications>());
    OpenColony();
    Advance(5);
    engine::StorageWriter::OfRun().Finish();
    std::ifstream in(dataDir / engine::ScheduledNotifications::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json file;
    std::string error;
    ASSERT_TRUE(engine::ParseJsonLimited(text.str(), file, error)) << error;
    std::vector<std::string> titles;
    for (const auto& n : file["notifications"]) titles.push_back(n["title"]);
    EXPECT_EQ(titles, (std::vector<std::string>{Loc("notif_trader_title"), Loc("notif_daily_title"),
                                                Loc("notif_return_title")}));
}

// The texts follow the player's language; the Russian ones are the game's own words.
class NotificationTextsTest : public NotificationsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NotificationTextsTest, TextsFollowThePlayersLanguage) {
    const std::string lang = GetParam();
    engine->GetDevice().languageOverride = lang;
    OpenColony();
    AddEvent(1000);
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& r : N()->Plan()) texts.emplace_back(r.notification.title, r.notification.message);
    using P = std::pair<std::string, std::string>;
    if (lang == "ru") {
        EXPECT_EQ(texts, (std::vector<P>{{"Опасность!", "Враги уже близко!"},
                                          {"Внимание!", "Прибыл торговец!"},
                                          {"Награда!", "Ежедневная награда уже ждёт вас!"},
                                          {"Возвращайтесь к нам!", "Без вас у нас нет шансов..."}}));
    } else {
        EXPECT_EQ(texts, (std::vector<P>{{"Danger!", "The enemies are close!"},
                                          {"Attention!", "The trader has arrived!"},
                                          {"Reward!", "Your daily reward is waiting for you!"},
                                          {"Come back to us!", "Without you we don't stand a chance..."}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, NotificationTextsTest, ::testing::Values("ru", "en"));

}  // namespace
