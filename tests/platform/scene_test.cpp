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
