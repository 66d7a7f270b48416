// The level list: its powers, walls and essence, the halving of won levels, the rebuilds,
// and the camps of a calendar day.
#include <cmath>

#include "events_fixture.h"
#include "platform/wall_clock.h"
#include "quests/reward.h"

namespace {

class LevelsTest : public EventsTest {
protected:
    engine::VirtualWallClock& Clock() { return dynamic_cast<engine::VirtualWallClock&>(engine->Clock()); }
};

// A camp as the map shows it: its waves, strength, essence and what winning it pays.
std::string Camp(const Attack& a) {
    std::string s;
    for (const auto& wave : a.stack) {
        for (int id : wave) s += std::to_string(id) + ",";
        s += "/";
    }
    s += " power " + std::to_string(a.power) + " essence " + std::to_string(a.essenceCount);
    if (auto* r = dynamic_cast<const ResourseReward*>(a.reward.get()))
        s += " material " + std::to_string(r->GetResInd()) + " x" + std::to_string(r->GetResCount());
    else if (auto* e = dynamic_cast<const ExpReward*>(a.reward.get()))
        s += " exp " + std::to_string(e->expCount);
    return s;
}

std::vector<std::string> Camps(const LevelGenerator& lg) {
    std::vector<std::string> out;
    for (const auto& l : lg.levels) out.push_back(l ? Camp(*l) : "none");
    return out;
}

std::vector<std::vector<std::vector<int>>> Waves(const LevelGenerator& lg) {
    std::vector<std::vector<std::vector<int>>> out;
    for (const auto& l : lg.levels) out.push_back(l->stack);
    return out;
}

// The next draw of the rules' stream, without moving it.
int NextRuleRoll() {
    engine::Random copy = engine::E().Rand();
    return copy.Range(0, 1 << 30);
}

int WaveCost(const std::vector<int>& wave) {
    int sum = 0;
    for (int id : wave) sum += UnitsManager::Instance()->FindUnitById(id)->powerCost;
    return sum;
}

void UsePowers(LevelGenerator& lg, float start, float delta) {
    std::string error;
    ASSERT_TRUE(lg.LoadContent({{"startPower", start}, {"powerDelta", delta}, {"levelCount", 120}}, error)) << error;
}

TEST_F(LevelsTest, TableOfPowersWallsAndEssence) {
    Open();
    UsePowers(*Lg(), 6, 1.5f);
    Lg()->CreateLevels();
    ASSERT_EQ(Lg()->levels.size(), 120u);
    struct Case {
        int ind, power, wall, essence;
    } cases[] = {{0, 6, 0, 5}, {1, 8, 0, 5}, {3, 11, 0, 5}, {4, 12, 1, 20},
                 {9, 20, 1, 20}, {14, 27, 2, 20}, {59, 95, 10, 20}, {119, 185, 10, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ind);
        const Attack& l = *Lg()->levels[c.ind];
        EXPECT_EQ(l.power, c.power);
        EXPECT_EQ(l.enemyWallLvl, c.wall);
        EXPECT_EQ(l.essenceCount, c.essence);
        EXPECT_FLOAT_EQ(Lg()->powers[c.ind], 6 + 1.5f * c.ind);
        EXPECT_EQ(l.stack.size(), 3u);
        EXPECT_EQ(l.type, Threat::ThreatType::ATTACK);
        ASSERT_TRUE(l.reward);
    }
    // The shipped catalogue brings every wave of every level into its window.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LevelsTest, AWonLevelIsHalvedOnce) {
    Open();
    UsePowers(*Lg(), 6.5f, 1.5f);
    Lg()->CreateLevels();
    ASSERT_EQ(Lg()->levels[3]->power, 11);
    Lg()->RebuildLevel(3);
    EXPECT_EQ(Lg()->levels[3]->power, 5);
    EXPECT_EQ(Lg()->levels[3]->essenceCount, 0);
    ASSERT_TRUE(Lg()->levels[3]->reward);
    auto reward = Lg()->levels[3]->reward;
    Lg()->RebuildLevel(3);
    EXPECT_EQ(Lg()->levels[3]->power, 5);
    EXPECT_EQ(Lg()->levels[3]->reward, reward);
}

TEST_F(LevelsTest, DailyRebuildHalvesTheWonLevelsButKeepsTheirWaves) {
    Open();
    UsePowers(*Lg(), 6, 1.5f);
    for (int last : {-1, 9}) {
        SCOPED_TRACE(last);
        Units()->lastCompletedLvl = last;
        Lg()->DailyRebuild();
        ASSERT_EQ(Lg()->levels.size(), 120u);
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            float full = 6 + 1.5f * i;
            bool won = i <= last;
            const Attack& l = *Lg()->levels[i];
            EXPECT_EQ(l.power, static_cast<int>(std::ceil(won ? full * 0.5f : full)));
            EXPECT_EQ(l.essenceCount, won ? 0 : LevelGenerator::EssenceOf(i));
            EXPECT_FLOAT_EQ(Lg()->powers[i], won ? full * 0.5f : full);
            // The first wave spends the level's full power, within the accepted window.
            ASSERT_EQ(l.stack.size(), 3u);
            EXPECT_LE(WaveCost(l.stack[0]), full);
            EXPECT_GE(WaveCost(l.stack[0]), full - 5);
        }
    }
}

TEST_F(LevelsTest, EssencingGivesBackOnlyWhatWasTaken) {
    Open();
    UsePowers(*Lg(), 6, 1.5f);
    Lg()->CreateLevels();
    Lg()->levels[0]->essenceCount = 0;
    Lg()->levels[4]->essenceCount = 0;
    Lg()->levels[7]->essenceCount = 3;
    Lg()->EssencingLevel(0);
    Lg()->EssencingLevel(4);
    Lg()->EssencingLevel(7);
    EXPECT_EQ(Lg()->levels[0]->essenceCount, 5);
    EXPECT_EQ(Lg()->levels[4]->essenceCount, 20);
    EXPECT_EQ(Lg()->levels[7]->essenceCount, 3);
    // An index outside the list changes nothing and is told.
    for (int ind : {-1, 120, 100000}) {
        errors.clear();
        Lg()->EssencingLevel(ind);
        Lg()->RebuildLevel(ind);
        EXPECT_TRUE(Logged("names no level")) << ind;
    }
}

TEST_F(LevelsTest, ContentOutsideTheAcceptedRangeKeepsTheDefault) {
    LevelGenerator lg;
    struct Case {
        nlohmann::json content;
        bool ok;
        int levelCount;
        float startPower;
    } cases[] = {
        {{{"levelCount", 150}, {"startPower", 7}}, true, 150, 7},
        {{{"levelCount", 119}}, false, 120, 6},
        {{{"levelCount", 201}}, false, 120, 6},
        {{{"levelCount", 150.5}}, false, 120, 6},
        {{{"levelCount", "many"}}, false, 120, 6},
        {{{"startPower", -3}}, false, 120, 6},
        {nlohmann::json::object(), true, 120, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.dump());
        std::string error;
        EXPECT_EQ(lg.LoadContent(c.content, error), c.ok);
        EXPECT_EQ(error.empty(), c.ok) << error;
        EXPECT_EQ(lg.levelCount, c.levelCount);
        EXPECT_FLOAT_EQ(lg.startPower, c.startPower);
    }
}

// A camp's waves and reward come from the calendar day and the camp, never from the rules'
// stream: building the list leaves the stream where it was, and whatever the stream did before,
// the day gives the same camps. The next day gives other ones.
TEST_F(LevelsTest, TheCampsAreTheCalendarDaysAndLeaveTheRulesStreamAlone) {
    Open();
    UsePowers(*Lg(), 6, 1.5f);
    int roll = NextRuleRoll();
    Lg()->CreateLevels();
    EXPECT_EQ(NextRuleRoll(), roll) << "building the camps drew from the rules' stream";
    const std::vector<std::string> today = Camps(*Lg());

    for (int draws : {1, 7, 500}) {  // battles and events drew from the stream meanwhile
        for (int i = 0; i < draws; ++i) engine->Rand().Value();
        Lg()->DailyRebuild();  // nothing won yet: the same camps
        EXPECT_EQ(Camps(*Lg()), today) << draws;
    }

    Clock().Advance(86400);
    Lg()->DailyRebuild();
    const std::vector<std::string> tomorrow = Camps(*Lg());
    int same = 0;
    for (size_t i = 0; i < today.size(); ++i) same += today[i] == tomorrow[i];
    EXPECT_LT(same, 12) << "of 120 camps, the next day kept " << same;
    EXPECT_EQ(Lg()->levelsDay, LevelGenerator::CalendarDay(engine->Clock().Now()));
}

// Winning a camp halves its strength and reward but keeps its waves, at once and at any
// later rebuild of the day; the halved reward comes from the camp's draw as well.
TEST_F(LevelsTest, AWonCampKeepsItsWavesAndItsHalvedRewardIsTheDays) {
    Open();
    UsePowers(*Lg(), 6, 1.5f);
    Units()->lastCompletedLvl = -1;
    Lg()->DailyRebuild();
    auto unwon = Waves(*Lg());
    Units()->lastCompletedLvl = 9;
    Lg()->DailyRebuild();
    EXPECT_EQ(Waves(*Lg()), unwon);

    std::vector<std::string> won;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Units()->lastCompletedLvl = 2;
        Lg()->DailyRebuild();
        int roll = NextRuleRoll();
        Units()->lastCompletedLvl = 3;
        Lg()->RebuildLevel(3);
        EXPECT_EQ(NextRuleRoll(), roll);
        EXPECT_EQ(Lg()->levels[3]->stack, unwon[3]);
        EXPECT_EQ(Lg()->levels[3]->power, 5);  // ceiling(10.5) / 2
        if (attempt == 0) won = Camps(*Lg());
        else EXPECT_EQ(Camps(*Lg()), won) << "the same win on the same day pays the same";
        engine->Rand().Value();
    }
}

// At the start the saved camps stay when the last save (or the trip the colony comes back
// from) was today; the first start of another calendar day, or a save time that cannot be
// read, draws the day's camps.
TEST_F(LevelsTest, TheStartKeepsTodaysCampsAndDrawsANewDaysOnes) {
    struct Case {
        const char* name;
        double savedAt;  // seconds after today's midnight; NAN: no readable save time
        bool kept;
    } cases[] = {
        {"saved this morning", 9 * 3600, true},
        {"saved at midnight", 0, true},
        {"saved a second before midnight", -1, false},
        {"saved a week ago", -7 * 86400, false},
        {"no save time", NAN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Today's camps, with a mark no draw makes: camp 6 given its essence back twice over.
        engine->LoadScene("Threats");
        Frame();
        Advance(1.0);
        Lg()->CreateLevels();
        std::vector<std::shared_ptr<Attack>> saved;
        for (const auto& l : Lg()->levels) saved.push_back(std::make_shared<Attack>(*l));
        saved[5]->essenceCount = 99;
        engine->LoadScene("Threats");
        Frame();
        Lg()->levels = saved;
        engine::DateTime midnight = engine->Clock().Now();
        midnight.ticks = LevelGenerator::CalendarDay(midnight) * 86400 * engine::DateTime::kTicksPerSecond;
        Gm()->saveTime = std::isnan(c.savedAt) ? "not a time" : midnight.AddSeconds(c.savedAt).ToGeneralText();
        Advance(1.0);
        ASSERT_TRUE(Lg()->started);
        EXPECT_EQ(Lg()->levels[5]->essenceCount == 99, c.kept);
        EXPECT_EQ(Lg()->levels[5]->stack, saved[5]->stack) << "the day's camps, whichever way";
        EXPECT_EQ(Lg()->levelsDay, LevelGenerator::CalendarDay(engine->Clock().Now()));
    }
}

// A colony open across midnight gets the new day's camps at midnight, and not before.
TEST_F(LevelsTest, MidnightWhileTheColonyIsOpenDrawsTheNewDaysCamps) {
    Clock().Advance(12 * 3600 - 10);  // 23:59:50
    Open();
    ASSERT_TRUE(Lg()->started);
    int64_t day = Lg()->levelsDay;
    ASSERT_EQ(day, LevelGenerator::CalendarDay(engine->Clock().Now()));
    Lg()->levels[5]->essenceCount = 99;
    auto before = Camps(*Lg());
    Advance(7.0);  // 23:59:58
    EXPECT_EQ(Lg()->levels[5]->essenceCount, 99) << "rebuilt before midnight";
    Advance(3.0);
    EXPECT_EQ(Lg()->levelsDay, day + 1);
    EXPECT_NE(Camps(*Lg()), before);
    EXPECT_EQ(Lg()->levels[5]->essenceCount, 5);
}

// The start routine builds a list for a new colony and repairs a short or broken one.
TEST_F(LevelsTest, StartBuildsOrRepairsTheList) {
    struct Case {
        const char* name;
        std::function<std::vector<std::shared_ptr<Attack>>()> delivered;
    } cases[] = {
        {"none", [] { return std::vector<std::shared_ptr<Attack>>{}; }},
        {"short", [] { return std::vector<std::shared_ptr<Attack>>(5, std::make_shared<Attack>()); }},
        {"gap", [] {
             std::vector<std::shared_ptr<Attack>> v;
             for (int i = 0; i < 120; ++i) v.push_back(i == 50 ? nullptr : std::make_shared<Attack>());
             return v;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->LoadScene("Threats");
        Frame();
        Lg()->levels = c.delivered();
        Advance(1.0);
        ASSERT_TRUE(Lg()->started);
        ASSERT_EQ(Lg()->levels.size(), 120u);
        for (const auto& l : Lg()->levels) {
            ASSERT_TRUE(l);
            EXPECT_EQ(l->stack.size(), 3u);
        }
    }
}

}  // namespace
