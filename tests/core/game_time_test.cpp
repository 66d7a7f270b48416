/*
 * Pins down the calendar arithmetic of GameTime, whose constructor takes seconds, minutes, hours
 * and day in that order. A setter that reaches its limit carries one step into the next larger
 * unit and starts again at zero. Anything above the limit is lost, so callers cannot count on
 * exact sums, and the tests fix that behaviour as it is.
 */
#include <gtest/gtest.h>

#include "core/game_time.h"

namespace {

struct TimeCase {
    const char* what;
    GameTime start;
    int add;
    GameTime expected;
};

TEST(GameTime, SettersCarryOneStepAndDropTheRest) {
    GameTime t(0, 59, 10, 3);
    t.SetSeconds(60);
    EXPECT_EQ(t, GameTime(0, 0, 11, 3));

    // One second too many runs through every unit: the minute reaches 60, the hour 24, and the day
    // goes from 3 to 4.
    GameTime late(0, 59, 23, 3);
    late.SetSeconds(60);
    EXPECT_EQ(late, GameTime(0, 0, 0, 4));

    GameTime over(0, 0, 12, 1);
    over.SetSeconds(75);  // one minute on, the 15 s above it are gone
    EXPECT_EQ(over, GameTime(0, 1, 12, 1));

    GameTime h(0, 0, 0, 5);
    h.SetHour(24);
    EXPECT_EQ(h, GameTime(0, 0, 0, 6));
    h.SetHour(23);
    EXPECT_EQ(h.Hour(), 23);

    GameTime neg(0, 0, 0, 1);
    neg.SetSeconds(-7);
    // A negative value is stored as it is; nothing is borrowed from the minutes.
    EXPECT_EQ(neg.Seconds(), -7);
}

TEST(GameTime, AddSeconds) {
    const TimeCase cases[] = {
        {"an hour", GameTime(0, 0, 12, 1), 3600, GameTime(0, 0, 13, 1)},
        {"a day", GameTime(0, 0, 12, 1), 86400, GameTime(0, 0, 12, 2)},
        {"hour, minute, second", GameTime(0, 0, 12, 1), 3661, GameTime(1, 1, 13, 1)},
        {"remainder past the minute is dropped", GameTime(50, 0, 10, 1), 30, GameTime(0, 1, 10, 1)},
        {"over midnight", GameTime(0, 30, 23, 1), 1800, GameTime(0, 0, 0, 2)},
        {"negative goes into the seconds", GameTime(10, 0, 12, 1), -20, GameTime(-10, 0, 12, 1)},
        {"nothing", GameTime(5, 5, 5, 5), 0, GameTime(5, 5, 5, 5)},
    };
    for (const auto& c : cases) {
        GameTime t = c.start;
        t.AddSeconds(c.add);
        EXPECT_EQ(t, c.expected) << c.what << ": got day " << t.Day() << " " << t.Hour() << ":" << t.Min() << ":"
                                 << t.Seconds();
    }
}

TEST(GameTime, AbsoluteSecondsStartTimeAndText) {
    EXPECT_EQ(GameTime::GetStartTime(), GameTime(0, 0, 12, 1));
    // Day 1 counts as a full day: 86400 + 12 x 3600 = 129600.
    EXPECT_EQ(GameTime::GetStartTime().GetSeconds(), 129600);
    EXPECT_EQ(GameTime(0, 5, 9, 1).GetStringTime(), "09:05");
    EXPECT_EQ(GameTime(0, 10, 10, 1).GetStringTime(), "10:10");
    EXPECT_EQ(GameTime(42).GetSeconds(), 0);  // the argument is not used
    EXPECT_NE(GameTime(0, 0, 12, 1), GameTime(0, 0, 12, 2));
}

}  // namespace
