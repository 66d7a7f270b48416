/*
 * Checks the platform services that other code builds on: random ranges, date texts, file
 * replacement and the test for a touch over the interface. The first three work on plain values or
 * a temporary folder and need no engine. The pointer test loads a scene with two widgets and feeds
 * it touches frame by frame.
 */
#include <fstream>
#include <set>

#include "engine_fixture.h"
#include "platform/date_time.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {

TEST(Random, IntRangeExcludesItsMaximumAndFloatRangeIncludesIt) {
    Random r(42);
    std::set<int> ints;
    // The bounds start crossed, so the first draw replaces both. Over 20000 draws the smallest
    // should lie near 0.00005, well under the 0.001 asked for below.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        ints.insert(r.Range(0, 3));
        float f = r.Range(0.f, 1.f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        ASSERT_TRUE(f >= 0.f && f <= 1.f);
    }
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range gives back its first argument, so callers need no check of their
    // own.
    EXPECT_EQ(r.Range(7, 2), 7);

    Random a(9), b(9);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(DateTime, RoundTripTextKeepsTheKind) {
    // The refused texts each break one rule: a day February lacks, a space in place of the T, no
    // text at all, and eight fraction digits where seven are accepted.
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {{"2019-05-03T14:22:10.1234567+03:00", true},
                 {"2019-05-03T14:22:10Z", true},
                 {"0001-01-01T00:00:00", true},
                 {"2019-05-03T14:22:10.5-07:30", true},
                 {"2019-02-30T00:00:00", false},
                 {"2019-05-03 14:22:10", false},
                 {"", false},
                 {"2019-05-03T14:22:10.12345678Z", false}};
    for (const auto& c : cases) {
        DateTime t;
        ASSERT_EQ(DateTime::TryParseRoundTrip(c.text, t), c.ok) << c.text;
        if (c.ok) {
            // The text must come back character for character: ".5" is not padded to seven digits,
            // and Z, an offset or neither stays as it was.
            EXPECT_EQ(t.ToRoundTrip(), c.text);
        }
    }
    EXPECT_EQ(DateTime::MinValue().ToRoundTrip(), "0001-01-01T00:00:00");
    // The milliseconds are 11:22:10 in UTC; the offset of 180 minutes makes it 14:22:10 local.
    DateTime local = DateTime::FromUnixMs(1556882530000LL, DateTime::Kind::Local, 180);
    EXPECT_EQ(local.ToRoundTrip(), "2019-05-03T14:22:10+03:00");
    EXPECT_EQ(local.ToGeneralText(), "03.05.2019 14:22:10");
    DateTime back;
    // This form carries no offset, so the caller supplies it; with the same 180 the result equals
    // the original.
    ASSERT_TRUE(DateTime::TryParseGeneralText("03.05.2019 14:22:10", 180, back));
    EXPECT_EQ(back, local);
}

TEST(Storage, AtomicReplaceSwapsTheWholeFileOrNothing) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("colony-storage-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "save.txt").string();
    std::string error;
    ASSERT_TRUE(Storage::AtomicReplace(path, "first", &error)) << error;
    ASSERT_TRUE(Storage::AtomicReplace(path, "second, longer", &error)) << error;
    EXPECT_EQ(*Storage::ReadFile(path), "second, longer");
    // A folder that does not exist: the write fails, says why, and leaves nothing behind.
    std::string nowhere = (dir / "missing" / "save.txt").string();
    EXPECT_FALSE(Storage::AtomicReplace(nowhere, "x", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);  // no temporary file left over
    std::filesystem::remove_all(dir);
}

class PointerTest : public EngineTest {};

TEST_F(PointerTest, PointerOverUiOnlyAboveWidgetsThatCatchTaps) {
    engine->RegisterScene("S", [](Scene& s) {
        UiKit::MakeButton(s.Root(), "b", "B", 100, 100, 200, 100);
        UiKit::MakePanel(s.Root(), "decor", 100, 400, 200, 100);
    });
    engine->LoadScene("S");
    Frame();
    struct Case {
        Vec2 at;
        bool over;
    } cases[] = {{{150, 150}, true}, {{150, 450}, false}, {{900, 1500}, false}};
    // The second point lies inside the panel, yet counts as not over the interface because a panel
    // lets taps through. The third is clear of both widgets.
    for (const auto& c : cases) {
        engine->PushTouch({0, c.at, TouchPhase::Began});
        Frame();
        EXPECT_EQ(engine->IsPointerOverUI(), c.over) << c.at.x << "," << c.at.y;
        // The same finger id serves each case, so it is lifted and a frame run before the next one
        // begins.
        engine->PushTouch({0, c.at, TouchPhase::Ended});
        Frame();
    }
    EXPECT_EQ(engine->ScreenToCanvas({270, 480}).x, 540.f);
}

}  // namespace
