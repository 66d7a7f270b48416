// The camp previewed is the camp fought: on the real colony and level map screens, camp 6
// shows the same waves, reward and chance of victory on every visit of a calendar day (trips
// to the map and back, a restart), and the first start of the next day draws it again.
#include <gtest/gtest.h>

#include "app/player_tap.h"
#include "battle/victory_chance.h"
#include "core/threat.h"
#include "events/level_generator.h"
#include "events/level_scene_logic.h"
#include "persistence/pipeline_fixture.h"
#include "platform/wall_clock.h"
#include "quests/quest_manager.h"
#include "quests/reward.h"

namespace {

constexpr int kCamp = 5;  // camp 6
constexpr int kRuns = 20;

struct Seen {
    std::vector<std::vector<int>> waves;
    std::string reward;
    int wins = -1;
    bool operator==(const Seen&) const = default;
};

std::string RewardOf(const Attack& a) {
    if (auto* r = dynamic_cast<const ResourseReward*>(a.reward.get()))
        return "material " + std::to_string(r->GetResInd()) + " x" + std::to_string(r->GetResCount());
    if (auto* e = dynamic_cast<const ExpReward*>(a.reward.get())) return "exp " + std::to_string(e->expCount);
    return "other";
}

class CampOfTheDayTest : public PipelineTest {
protected:
    void SetUp() override {
        PipelineTest::SetUp();
        RegisterLevelScene(*engine);
    }
    engine::VirtualWallClock& Clock() { return dynamic_cast<engine::VirtualWallClock&>(engine->Clock()); }
    // A new run on the same data folder, `secondsLater` on the wall clock than this one now.
    void Restart(double secondsLater) {
        engine::DateTime now = engine->Clock().Now();
        TearDownKeepingData();
        RegisterLevelScene(*engine);
        Clock().Advance((now.ToUniversalMs() - engine->Clock().Now().ToUniversalMs()) / 1000.0 + secondsLater);
        StartAndTap();
        Advance(1.0);
        ASSERT_EQ(Logic()->loadedFrom, "save.txt");
        // Whatever greets the colony (the time away) is put away with the back key.
        for (int i = 0; i < 10 && engine->Modals().Count() > 0; ++i) {
            engine->Input().backPressed = true;
            Advance(0.2);
        }
        ASSERT_EQ(engine->Modals().Count(), 0u);
    }
    // A trip to the map: camp 6 as the map shows it and as the battle would fight it, then home.
    void Visit(Seen& seen) {
        ASSERT_TRUE(player::Tap(*engine, "MainScene/nav/attackBt"));
        Advance(0.5);
        ASSERT_EQ(engine->ActiveSceneName(), "LevelScene");
        const auto& camps = LevelSceneLogic::Instance()->attacks1;
        ASSERT_GT(camps.size(), static_cast<size_t>(kCamp));
        const auto& camp = camps[kCamp];
        seen.waves = camp->stack;
        seen.reward = RewardOf(*camp);
        seen.wins = VictoryChance::EstimateNow(*engine, VictoryChance::ColonySetup(camp), kRuns).wins;
        ASSERT_TRUE(player::Tap(*engine, "LevelScene/page/footer/buttons/backBt"));
        Advance(2);
        ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    }
};

// Measured before: camp 6's chance of victory on three visits within a minute was 90 %, 0 %
// and 100 %: every return to the colony drew every camp again.
TEST_F(CampOfTheDayTest, CampSixIsTheSameOnEveryVisitOfTheDayAndNewTheNextDay) {
    Clock().Advance(11 * 3600 + 50 * 60);  // 23:50
    StartAndTap();
    Advance(1.0);
    player::DismissFirstStartCards(*engine);
    ASSERT_EQ(engine->Modals().Count(), 0u);
    QuestManager::Instance()->StartQuest(3);  // past the first quests: the way to the map is open

    Seen first, again;
    Visit(first);
    ASSERT_FALSE(first.waves.empty());
    struct Step {
        const char* name;
        double restartAfter;  // seconds of wall clock before a restart; 0: a trip only
        bool same;
    } steps[] = {
        {"second trip", 0, true},
        {"third trip", 0, true},
        {"restart a minute later", 60, true},
        {"restart after midnight", 600, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.restartAfter > 0) {
            ASSERT_TRUE(SaveNow());
            Restart(s.restartAfter);
        }
        Visit(again);
        if (s.same) EXPECT_EQ(again, first) << "chance " << again.wins << " of " << kRuns << ", was " << first.wins;
        else EXPECT_NE(again.waves, first.waves);
    }
}

}  // namespace
