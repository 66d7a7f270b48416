// Time in the background: the window loop keeps offering frames while the app is away,
// yet the game's clocks stand still, so only the catch-up on return counts the absence.
#include <memory>

#include "economy/colony_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"

using namespace engine;

namespace {

class BackgroundTest : public ColonyTest {
protected:
    // Frames of 1/64 s keep every virtual clock reading exact, so the seconds away are whole.
    static constexpr double kStep = 1.0 / 64.0;

    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(InitSdl(false, error)) << error;
    }
    static void TearDownTestSuite() { QuitSdl(); }
    void SetUp() override {
        ColonyTest::SetUp();
        backend = std::make_unique<HeadlessBackend>(540, 960, AssetsPath());
        engine->SetBackend(backend.get());
    }
    void TearDown() override {
        engine->SetBackend(nullptr);
        backend.reset();
        ColonyTest::TearDown();
    }
    void Run(double seconds) { engine->Advance(seconds, kStep); }

    struct Figures {
        int gameSeconds = 0;
        float upgradeLeft = 0;
        float boostLeft = 0;
        float healthTimer = 0;
    };
    Figures Read() {
        return {Gm()->mainGameTime.GetSeconds(), Bm()->buildTimes[BuildingsManager::MINE],
                Boosts()->activeBoost.empty() ? -1.f : Boosts()->activeBoost.front().time, Bonus()->healthTimer};
    }

    std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(BackgroundTest, ThirtySecondsMinimisedMoveEveryTimerByThirtySeconds) {
    engine->LoadScene("MainScene");
    Run(3.0);
    for (int i = 0; i < 6; ++i) ColonyModel::Instance().SetResourse(i, 100000);
    B(BuildingsManager::MINE).maxLvl = 10;
    Logic()->OnBuildClick(BuildingsManager::MINE);
    ASSERT_TRUE(Boosts()->UseBoost(0));
    ColonyModel::Instance().SetHealthTimer(100);
    Run(1.0);
    ASSERT_TRUE(B(BuildingsManager::MINE).inBuild);
    ASSERT_EQ(Boosts()->activeBoost.size(), 1u);
    const Figures before = Read();

    backend->PostBackground(true);
    Run(30.0);  // the loop goes on offering frames, 64 a second
    EXPECT_TRUE(engine->IsPaused());
    const Figures during = Read();
    EXPECT_EQ(during.gameSeconds, before.gameSeconds);
    EXPECT_EQ(during.upgradeLeft, before.upgradeLeft);
    EXPECT_EQ(during.boostLeft, before.boostLeft);
    EXPECT_EQ(during.healthTimer, before.healthTimer);

    backend->PostBackground(false);
    Run(kStep);  // the frame that hears the return runs nothing itself
    EXPECT_FALSE(engine->IsPaused());
    const Figures after = Read();
    EXPECT_EQ(after.gameSeconds - before.gameSeconds, 30);
    EXPECT_FLOAT_EQ(before.upgradeLeft - after.upgradeLeft, 30.f);
    EXPECT_FLOAT_EQ(before.boostLeft - after.boostLeft, 30.f);
    // Away, health accrues at a fifth of the rate: 30 s at 60 points a second / 5.
    EXPECT_FLOAT_EQ(after.healthTimer - before.healthTimer, 30.f * static_cast<float>(Bonus()->healthRecovery) / 5.f);
}

TEST_F(BackgroundTest, TheFrameAfterComingBackCountsOnlyItsOwnTime) {
    engine->LoadScene("Rules");
    Run(3.0);
    const double gameTime = engine->Time().time;
    const int64_t frames = engine->Time().frameCount;
    backend->PostBackground(true);
    Run(5.0);
    EXPECT_EQ(engine->Time().time, gameTime);
    EXPECT_EQ(engine->Time().frameCount, frames);
    backend->PostBackground(false);
    Run(kStep);
    Run(kStep);
    EXPECT_DOUBLE_EQ(engine->Time().time, gameTime + kStep);
    EXPECT_EQ(engine->Time().frameCount, frames + 1);
}

}  // namespace
