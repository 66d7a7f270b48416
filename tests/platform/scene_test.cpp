#include <algorithm>

#include "engine_fixture.h"

using namespace engine;

namespace {
struct Keeper : Behaviour {
    int starts = 0;
    void Start() override { ++starts; }
};
struct Plain : Behaviour {
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};
struct Manager : Behaviour {};
struct Absent : Behaviour {};
// A lower layer's view of a manager: an interface beside Behaviour, listed after it so the
// interface does not sit at the start of the object.
struct Counter {
    virtual ~Counter() = default;
    virtual int Count() const = 0;
};
struct Counted : Behaviour, Counter {
    int Count() const override { return 7; }
};

// Counts its frames; on its first Update it can keep itself, add a newcomer or remove a neighbour.
struct Walker : Behaviour {
    int updates = 0;
    bool keepSelf = false;
    bool addOne = false;
    Walker* removeOther = nullptr;
    int* tally = nullptr;  // outlives the walker, for one that is destroyed
    void Update() override {
        if (tally) ++*tally;
        if (updates++ > 0) return;
        if (keepSelf) GetEngine().DontDestroyOnLoad(this);
        if (addOne) GetScene()->Add<Walker>();
        if (removeOther) removeOther->Destroy();
    }
};
}  // namespace

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Plain::destroyed = 0;
        engine->RegisterScene("A", [this](Scene& s) {
            keeper = s.Add<Keeper>();
            s.Add<Plain>()->tag = "thing";
            s.Add<Manager>();
        });
        engine->RegisterScene("B", [](Scene& s) { s.Add<Plain>(); });
        engine->RegisterScene("C", [](Scene& s) { s.Add<Manager>(); });
        engine->LoadScene("A");
        Frame();
    }
    Keeper* keeper = nullptr;
};

TEST_F(SceneTest, KeptObjectSurvivesAScreenChangeAndTheOthersGo) {
    engine->DontDestroyOnLoad(keeper);
    engine->LoadScene("B");
    Frame();
    EXPECT_EQ(engine->ActiveSceneName(), "B");
    EXPECT_EQ(engine->FindObjectOfType<Keeper>(), keeper);
    EXPECT_EQ(keeper->starts, 1);
    EXPECT_EQ(engine->FindObjectOfType<Manager>(), nullptr);
    EXPECT_EQ(Plain::destroyed, 1);
    EXPECT_EQ(engine->FindObjectsOfType<Plain>().size(), 1u);
}

TEST_F(SceneTest, AsynchronousLoadCompletesOnALaterFrame) {
    auto op = engine->LoadSceneAsync("B");
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine->ActiveSceneName(), "A");
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine->ActiveSceneName(), "B");
}

// Requests made between two frames, in order; "~" marks an asynchronous one. A request for a
// screen that does not exist is refused with a log line and cancels nothing that waits.
TEST_F(SceneTest, TheLastLoadRequestWinsAndTheDroppedOnesAreCancelled) {
    struct Case {
        std::vector<std::string> requests;
        std::string screen;       // after the frames settle
        std::vector<bool> cancelled;  // per asynchronous request, in order
        int refused;                  // log lines naming a screen that does not exist
    } cases[] = {
        {{"B", "C"}, "C", {}, 0},
        {{"~B", "C"}, "C", {true}, 0},
        {{"C", "~B"}, "B", {false}, 0},
        {{"~B", "~C"}, "C", {true, false}, 0},
        {{"~C", "~Nowhere"}, "C", {false, true}, 1},  // the valid request stands
        {{"B", "Nowhere"}, "B", {}, 1},
        {{"B", ""}, "B", {}, 1},
        {{"~Nowhere", "~B"}, "B", {true, false}, 1},
        {{"~Nowhere"}, "A", {true}, 1},
    };
    std::vector<std::string> errors;
    Log::Sink before = Log::SetSink([&errors](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    for (const Case& c : cases) {
        std::string what;
        for (const auto& r : c.requests) what += r + " ";
        SCOPED_TRACE(what);
        engine->LoadScene("A");
        Frame();
        ASSERT_EQ(engine->ActiveSceneName(), "A");
        errors.clear();
        std::vector<std::shared_ptr<AsyncOperation>> ops;
        for (const std::string& r : c.requests) {
            if (!r.empty() && r[0] == '~') ops.push_back(engine->LoadSceneAsync(r.substr(1)));
            else engine->LoadScene(r);
        }
        Frame();
        Frame();
        EXPECT_EQ(engine->ActiveSceneName(), c.screen);
        ASSERT_EQ(ops.size(), c.cancelled.size());
        for (size_t i = 0; i < ops.size(); ++i) {
            EXPECT_EQ(ops[i]->isCancelled, c.cancelled[i]) << ops[i]->sceneName;
            EXPECT_EQ(ops[i]->isDone, !c.cancelled[i]) << ops[i]->sceneName;
        }
        int refused = 0;
        for (const std::string& e : errors) refused += e.find("no screen named") != std::string::npos;
        EXPECT_EQ(refused, c.refused);
    }
    Log::SetSink(before);
}

TEST_F(SceneTest, InstanceRemembersAMissUntilAnObjectJoinsAndAHitUntilItGoes) {
    EXPECT_EQ(Instance<Absent>(), nullptr);
    EXPECT_EQ(Instance<Absent>(), nullptr);
    auto* late = engine->ActiveScene()->Add<Absent>();
    EXPECT_EQ(Instance<Absent>(), late);
    // A second one stands in once the first goes.
    auto* second = engine->ActiveScene()->Add<Absent>();
    EXPECT_EQ(Instance<Absent>(), late);
    late->Destroy();
    EXPECT_EQ(Instance<Absent>(), second);
    Frame();
    second->Destroy();
    EXPECT_EQ(Instance<Absent>(), nullptr);
    Frame();
    // A kept object stays the instance across a change of screen; a screen's own does not.
    auto* kept = engine->ActiveScene()->Add<Absent>();
    engine->DontDestroyOnLoad(kept);
    ASSERT_NE(Instance<Manager>(), nullptr);
    engine->LoadScene("B");
    Frame();
    EXPECT_EQ(Instance<Absent>(), kept);
    EXPECT_EQ(Instance<Manager>(), nullptr);
}

TEST_F(SceneTest, InstanceFindsAnInterfaceBesideBehaviourUntilItsObjectGoes) {
    EXPECT_EQ(Instance<Counter>(), nullptr);
    auto* counted = engine->ActiveScene()->Add<Counted>();
    Counter* found = Instance<Counter>();
    ASSERT_EQ(found, static_cast<Counter*>(counted));
    EXPECT_EQ(Instance<Counter>()->Count(), 7);  // the cached hit is the same view
    counted->Destroy();
    EXPECT_EQ(Instance<Counter>(), nullptr);
}

TEST_F(SceneTest, InstanceFromAnEarlierEngineIsNotReused) {
    ASSERT_NE(Instance<Manager>(), nullptr);
    EXPECT_EQ(Instance<Absent>(), nullptr);
    engine.reset();
    engine = std::make_unique<Engine>(Engine::Config{dataDir.string(), AssetsPath()});
    engine->RegisterScene("Only", [](Scene& s) { s.Add<Absent>(); });
    engine->LoadScene("Only");
    Frame();
    EXPECT_EQ(Instance<Manager>(), nullptr);
    EXPECT_NE(Instance<Absent>(), nullptr);
}

// Every object present when the frame's pass starts gets exactly one Update, whatever
// the others do to the lists during it; a newcomer waits for the next frame.
TEST_F(SceneTest, ObjectsChangingTheListsDuringAPassSkipNoOneAndRepeatNoOne) {
    engine->RegisterScene("Walk", [](Scene&) {});
    engine->LoadScene("Walk");
    Frame();
    Scene* scene = engine->ActiveScene();
    std::vector<Walker*> w;
    for (int i = 0; i < 5; ++i) w.push_back(scene->Add<Walker>());
    w[0]->keepSelf = true;
    w[1]->addOne = true;
    w[2]->removeOther = w[4];
    w[3]->keepSelf = true;
    int removedUpdates = 0;
    w[4]->tally = &removedUpdates;
    Frame();
    for (int i : {0, 1, 2, 3}) EXPECT_EQ(w[i]->updates, 1) << i;
    EXPECT_EQ(removedUpdates, 0);  // removed before its turn (and gone now)
    auto walkers = engine->FindObjectsOfType<Walker>();
    ASSERT_EQ(walkers.size(), 5u);  // four, and the newcomer
    Walker* newcomer = nullptr;
    for (Walker* x : walkers)
        if (std::find(w.begin(), w.end(), x) == w.end()) newcomer = x;
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(newcomer->updates, 0);
    EXPECT_EQ(w[0]->GetScene(), nullptr);  // kept, once the pass was over
    Frame();
    for (int i : {0, 1, 2, 3}) EXPECT_EQ(w[i]->updates, 2) << i;
    EXPECT_EQ(newcomer->updates, 1);
    engine->LoadScene("B");
    Frame();
    EXPECT_EQ(engine->FindObjectsOfType<Walker>().size(), 2u);  // the two kept ones
}

TEST_F(SceneTest, InstanceAnswersNoneWhereTheScreenHasNoneAndForgetsOnChange) {
    Manager* m = Instance<Manager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Instance<Manager>(), m);
    engine->LoadScene("B");
    Frame();
    EXPECT_EQ(Instance<Manager>(), nullptr);
}

TEST_F(SceneTest, FindsObjectsByTagAndByTypeName) {
    ASSERT_EQ(engine->FindObjectsWithTag("thing").size(), 1u);
    EXPECT_NE(engine->FindObjectByTypeName("Manager"), nullptr);
    EXPECT_EQ(engine->FindObjectByTypeName("Nobody"), nullptr);
}

TEST_F(SceneTest, UnknownScreenIsLoggedAndTheCurrentOneStays) {
    engine->LoadScene("Nowhere");
    Frame();
    EXPECT_EQ(engine->ActiveSceneName(), "A");
}
