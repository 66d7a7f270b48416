/*
 * Pins down the sign and unit of time differences, the text for a duration and the shuffle. The
 * duration text is built from localized unit words, so its fixture loads a scene with a
 * LocalizationManager and waits until it is ready. The shuffle test shares that fixture.
 */
#include "core/misc_func.h"

#include <vector>

#include "core/extensions.h"
#include "platform/engine_fixture.h"
#include <algorithm>
#include <set>
#include "ui/localization_manager.h"

using engine::DateTime;

namespace {

TEST(MiscFunc, GameTimeDifferenceCountsAcrossTheDay) {
    // From minute 59 of hour 23 on day 1 to the start of day 2 is 60 s; the result is positive
    // when the first argument is the later time.
    EXPECT_EQ(MiscFunc::GameTimeDifference(GameTime(0, 0, 0, 2), GameTime(0, 59, 23, 1)), 60.f);
    EXPECT_EQ(MiscFunc::GameTimeDifference(GameTime(0, 59, 23, 1), GameTime(0, 0, 0, 2)), -60.f);
}

TEST(MiscFunc, TimeDifferenceComparesInstantsWhateverTheZone) {
    DateTime moscow = DateTime::FromUnixMs(1700000000000LL, DateTime::Kind::Local, 180);
    DateTime london = DateTime::FromUnixMs(1700000000000LL, DateTime::Kind::Utc);
    EXPECT_EQ(MiscFunc::TimeDifference(moscow, london), 0.f);
    DateTime later = moscow.AddSeconds(90.5);
    EXPECT_FLOAT_EQ(MiscFunc::TimeDifference(later, london), 90.5f);
    EXPECT_FLOAT_EQ(MiscFunc::TimeDifference(london, later), -90.5f);
}

class TimeToStringTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->GetDevice().languageOverride = "en";
        engine->RegisterScene("S", [](engine::Scene& s) { s.Add<LocalizationManager>(); });
        engine->LoadScene("S");
        Advance(0.1);
        ASSERT_TRUE(LocalizationManager::instance && LocalizationManager::instance->isReady);
    }
};

TEST_F(TimeToStringTest, BuildsTheLocalizedDurationText) {
    const std::string d = Loc("day"), h = Loc("hour"), m = Loc("minute"), s = Loc("second");
    // A larger unit appears only once the count exceeds it: 60 stays 60 seconds, 61 becomes 1
    // minute 1 second. Units of zero are left out, and a space follows each unit but the seconds,
    // hence "60m. " with its trailing space.
    struct Case {
        int seconds;
        std::string expected;
    } cases[] = {
        {0, ""},
        {-5, ""},
        {59, "59" + s + "."},
        {60, "60" + s + "."},
        {61, "1" + m + ". 1" + s + "."},
        {3600, "60" + m + ". "},
        {86400, "24" + h + ". "},
        {90061, "1" + d + ". 1" + h + ". 1" + m + ". 1" + s + "."},
    };
    for (const auto& c : cases) EXPECT_EQ(MiscFunc::TimeToString(c.seconds), c.expected) << c.seconds;
}

TEST_F(TimeToStringTest, ShuffleKeepsTheEntriesAndCanGiveEveryOrder) {
    std::vector<int> one{7};
    Extensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    // Three entries have 3! = 6 orders; if they are equally likely, 200 tries miss one with a
    // chance near 6 * (5/6)^200, practically zero.
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 200; ++i) {
        std::vector<int> v{1, 2, 3};
        Extensions::Shuffle(v);
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
