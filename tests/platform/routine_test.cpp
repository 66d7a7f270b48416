/*
 * Runs coroutines on a live engine and counts how often they resume. SetUp builds a scene holding
 * one Counter, and a test starts that object's loops or nested routines, moves time on with
 * Advance and reads the counters back. The loops never end by themselves, so what stops them is
 * the owner's destruction, StopAllRoutines or a time scale of zero. The lengths passed to Advance
 * sit slightly to one side of a whole second, so that a tick falls clearly inside or outside the
 * span.
 */
#include <vector>

#include "engine_fixture.h"

using namespace engine;

namespace {

struct Counter : Behaviour {
    int gameTicks = 0;
    int realTicks = 0;
    int fixedTicks = 0;
    bool childDone = false;
    Routine GameLoop() {
        for (;;) {
            co_await WaitForSeconds(1);
            ++gameTicks;
        }
    }
    Routine RealLoop() {
        for (;;) {
            co_await WaitForSecondsRealtime(1);
            ++realTicks;
        }
    }
    Routine FixedLoop() {
        for (;;) {
            co_await WaitForFixedUpdate();
            ++fixedTicks;
        }
    }
    Routine Child() {
        co_await WaitForSeconds(0.5);
        childDone = true;
    }
    Routine Parent(std::vector<int>* order) {
        order->push_back(1);
        co_await Child();
        // The -1 would show that the parent resumed before the child had set its flag.
        order->push_back(childDone ? 2 : -1);
    }
    Routine ReadyChain(int* count) {
        // Many waits that are already satisfied must not grow the stack.
        for (int i = 0; i < 200000; ++i) co_await Immediate();
        ++*count;
    }
    // The co_return makes this a coroutine although it waits for nothing, so awaiting it finds a
    // child with no work left.
    Routine Immediate() { co_return; }
};

}  // namespace

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene("S", [this](Scene& s) { counter = s.Add<Counter>(); });
        engine->LoadScene("S");
        // The load takes effect in a frame, and only then does the builder set counter; without
        // this the tests would start from a null pointer.
        Frame();
    }
    Counter* counter = nullptr;
};

TEST_F(RoutineTest, GameTimeWaitFollowsTimeScaleWhileRealTimeWaitDoesNot) {
    counter->StartRoutine(counter->GameLoop());
    counter->StartRoutine(counter->RealLoop());

    struct Case {
        float scale;
        int gameTicks;
        int realTicks;
    } cases[] = {{1, 10, 10}, {0, 0, 10}, {2, 20, 10}};
    for (const Case& c : cases) {
        // Only the counters restart; both loops run on from case to case. At scale 2 the ten real
        // seconds hold twenty game seconds, hence 20 against 10.
        counter->gameTicks = counter->realTicks = 0;
        engine->SetTimeScale(c.scale);
        Advance(10.001);
        EXPECT_EQ(counter->gameTicks, c.gameTicks) << "time scale " << c.scale;
        EXPECT_EQ(counter->realTicks, c.realTicks) << "time scale " << c.scale;
    }
}

TEST_F(RoutineTest, FixedStepRunsFiftyTimesPerGameSecondAndNotAtScaleZero) {
    counter->StartRoutine(counter->FixedLoop());
    Advance(1.0);
    // One step either way is allowed for where the span cuts the step grid; at scale zero the
    // count must be exact.
    EXPECT_NEAR(counter->fixedTicks, 50, 1);
    counter->fixedTicks = 0;
    engine->SetTimeScale(0);
    Advance(1.0);
    EXPECT_EQ(counter->fixedTicks, 0);
}

TEST_F(RoutineTest, RoutineStopsWithItsOwner) {
    counter->StartRoutine(counter->GameLoop());
    Advance(2.01);
    EXPECT_EQ(counter->gameTicks, 2);
    int before = counter->gameTicks;
    counter->Destroy();
    // Checked before any frame runs: Destroy itself must drop the routine, not a later clean-up.
    EXPECT_EQ(engine->Routines().Count(), 0u);
    Advance(3);
    EXPECT_EQ(engine->FindObjectOfType<Counter>(), nullptr);
    (void)before;
}

TEST_F(RoutineTest, StopAllRoutinesStopsOnlyThatOwnersRoutines) {
    Counter* other = engine->ActiveScene()->Add<Counter>();
    counter->StartRoutine(counter->GameLoop());
    other->StartRoutine(other->GameLoop());
    counter->StopAllRoutines();
    Advance(2.01);
    EXPECT_EQ(counter->gameTicks, 0);
    EXPECT_EQ(other->gameTicks, 2);
}

TEST_F(RoutineTest, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
    std::vector<int> order;
    counter->StartRoutine(counter->Parent(&order));
    // No time has passed yet, so StartRoutine itself must run the parent up to its first wait.
    EXPECT_EQ(order, std::vector<int>{1});
    Advance(0.25);
    EXPECT_EQ(order, std::vector<int>{1});
    // The total is now 0.75 s, past the child's 0.5 s wait.
    Advance(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, LongChainOfReadyChildrenDoesNotOverflowTheStack) {
    int done = 0;
    counter->StartRoutine(counter->ReadyChain(&done));
    // No frame runs in between, so all 200000 awaits must finish inside StartRoutine.
    EXPECT_EQ(done, 1);
}

TEST_F(RoutineTest, WaitIsNotOverBeforeItsTime) {
    counter->StartRoutine(counter->GameLoop());
    Advance(0.98);
    EXPECT_EQ(counter->gameTicks, 0);
    Advance(0.04);
    EXPECT_EQ(counter->gameTicks, 1);
}
