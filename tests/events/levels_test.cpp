// The level list: its powers, walls and essence, the halving of won levels, the rebuilds.
#include <cmath>

#include "events_fixture.h"
#include "quests/reward.h"

namespace {

using LevelsTest = EventsTest;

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
