// The colony's start-up runs from the call that delivers the state (or on the first frame of a
// screen with nothing to deliver), in its order, once; no manager has to look for it.
#include "app/colony_managers.h"
#include "characters/skills_and_bonus_manager.h"
#include "core/colony_startup.h"
#include "core/game_manager.h"
#include "events/event_generator.h"
#include "events/event_manager.h"
#include "pipeline_fixture.h"

#include <vector>

namespace {

using Step = ColonyStartup::Step;

// What a step saw when it ran.
struct Ran {
    Step step;
    int64_t frame;
    bool loaded;  // the pipeline had the state (or there is no pipeline)
    int coins;    // the delivered row's value by then
};

// Connects its steps from Start, as a manager does, in the order given (not the start-up's),
// and has no Update of its own that could start anything.
class Probe : public engine::Behaviour {
public:
    static inline std::vector<Ran> log;
    static inline std::vector<Step> connect{Step::Events, Step::Bonuses, Step::Skills, Step::GameManager};
    bool ranBeforeMyFirstUpdate = false;
    bool updated = false;

    void Start() override {
        for (Step step : connect)
            steps_.push_back(ColonyStartup::Instance().Connect(step, [this, step] {
                SaveLoadLogic* logic = SaveLoadLogic::Instance();
                log.push_back({step, engine::E().Time().frameCount, !logic || logic->hasLoaded, CoinBox::coins});
                ++ran_;
            }));
    }
    void Update() override {
        if (!updated) ranBeforeMyFirstUpdate = ran_ == connect.size();
        updated = true;
    }

private:
    std::vector<engine::Connection> steps_;
    size_t ran_ = 0;
};

class ColonyStartupTest : public PipelineTest {
protected:
    void SetUp() override {
        PipelineTest::SetUp();
        Probe::log.clear();
        CoinBox::Install();
        // The colony's managers take the delivery; the probe's steps run among theirs.
        engine->RegisterScene("Piped", [](engine::Scene& s) {
            AddSaveLoadObjects(s);
            ColonyManagers::Add(s);
            s.Add<Probe>();
        });
        engine->RegisterScene("Unpiped", [](engine::Scene& s) { s.Add<Probe>(); });
        engine->RegisterScene("Rules", [](engine::Scene& s) {
            using namespace ColonyManagers;
            Add(s, kColony | kProduction | kBoosts | kConstruction | kThreats);
        });
    }
    static std::vector<Step> Order() {
        std::vector<Step> out;
        for (const Ran& r : Probe::log) out.push_back(r.step);
        return out;
    }
    static const std::vector<Step>& StartupOrder() {
        static const std::vector<Step> order{Step::GameManager, Step::Skills, Step::Bonuses, Step::Events};
        return order;
    }
};

TEST_F(ColonyStartupTest, TheDeliveryRunsEveryStepInOrderOnItsFrame) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int coins;
    };
    const Case cases[] = {
        {"a new game", [] {}, 0},
        {"a carried state", [] { LoadDataComponent::Create(std::make_shared<GameState>(WithCoins(5))); }, 5},
        {"the save on disk",
         [this] {
             WriteLog({"save.txt"});
             WriteSave("save.txt", WithCoins(8));
         },
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        engine->LoadScene("Piped");
        Frame();  // built
        ASSERT_TRUE(Probe::log.empty());
        Frame();  // started; the pipeline delivers
        const int64_t delivered = engine->Time().frameCount;
        EXPECT_EQ(Order(), StartupOrder());
        for (const Ran& r : Probe::log) {
            EXPECT_EQ(r.frame, delivered);
            EXPECT_TRUE(r.loaded);
            EXPECT_EQ(r.coins, c.coins) << "every row is applied before the start-up";
        }
        Advance(1.0);
        EXPECT_EQ(Probe::log.size(), StartupOrder().size()) << "each step runs once";
    }
}

TEST_F(ColonyStartupTest, AFailedDeliveryStartsNothingUntilTheFallbackIsDelivered) {
    AddRow({"Picky", {}, nullptr, [](GameState& s) {
                if (s.coinCount == 666) throw std::runtime_error("the coins are cursed");
            }});
    WriteLog({"save.txt", "reserveSave.txt"});
    WriteSave("save.txt", WithCoins(666));
    WriteSave("reserveSave.txt", WithCoins(12));
    engine->LoadScene("Piped");
    Frame();
    Frame();  // the save fails; the screen opens again with the reserve
    EXPECT_TRUE(Probe::log.empty()) << "a screen whose state never came does not start";
    Frame();
    Frame();
    ASSERT_TRUE(Logic()->hasLoaded);
    EXPECT_EQ(Logic()->loadedFrom, "reserveSave.txt");
    EXPECT_EQ(Order(), StartupOrder());
    for (const Ran& r : Probe::log) EXPECT_EQ(r.coins, 12);
}

TEST_F(ColonyStartupTest, AScreenWithoutAPipelineStartsOnItsFirstFrame) {
    engine->LoadScene("Unpiped");
    Frame();
    ASSERT_TRUE(Probe::log.empty());
    Frame();
    EXPECT_EQ(Order(), StartupOrder());
    auto* first = engine->FindObjectOfType<Probe>();
    EXPECT_TRUE(first->ranBeforeMyFirstUpdate) << "before any object's first Update";

    // A manager that joins later starts on the frame it joins, once; the others do not again.
    Probe::log.clear();
    auto* late = engine->ActiveScene()->Add<Probe>();
    Frame();
    EXPECT_EQ(Order(), StartupOrder());
    EXPECT_TRUE(late->ranBeforeMyFirstUpdate);
    Advance(0.5);
    EXPECT_EQ(Probe::log.size(), StartupOrder().size());
}

TEST_F(ColonyStartupTest, TheColonyWithoutAPipelineIsWholeOnItsFirstFrame) {
    engine->LoadScene("Rules");
    Frame();
    Frame();
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_TRUE(GameManager::Instance()->ready);
    EXPECT_TRUE(SkillsAndBonusManager::Instance()->started);
    EXPECT_TRUE(EventManager::Instance()->started);
    EXPECT_FALSE(EventGenerator::Instance()->isEnable) << "a new colony's clock is not past the start yet";
}

// The event generator's rule starts from the start-up: a delivered clock past the start brings
// the first threat on the delivery's frame, not a poll later.
TEST_F(ColonyStartupTest, TheFirstThreatComesOnTheDeliveryFrame) {
    auto s = std::make_shared<GameState>(WithCoins(3));
    s->timeOfSave = engine->Clock().Now().ToGeneralText();
    s->gameTime = GameTime(0, 0, 14, 1);  // two hours past the start
    s->eventGeneratorIsEnable = false;
    LoadDataComponent::Create(s);
    engine->LoadScene("MainScene");
    Frame();
    Frame();
    ASSERT_TRUE(Logic()->hasLoaded);
    EXPECT_TRUE(EventGenerator::Instance()->isEnable);
    EXPECT_TRUE(EventGenerator::Instance()->eventsBtEnabled);
    EXPECT_FALSE(EventManager::Instance()->listOfEvents.empty());
}

}  // namespace
