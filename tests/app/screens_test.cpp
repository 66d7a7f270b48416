// Every registered screen is built headless at several phone sizes, runs for a while,
// keeps its widget paths unique so automation and taps find the right button, and
// draws nothing past the edges of the window.
#include <set>

#include "app/player_tap.h"
#include "app/screens.h"
#include "platform/engine_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"

using namespace engine;

namespace {

void CollectDuplicates(const Widget& w, std::vector<std::string>& duplicates) {
    std::set<std::string> names;
    for (const auto& c : w.Children()) {
        if (!names.insert(c->name).second) duplicates.push_back(c->Path());
        CollectDuplicates(*c, duplicates);
    }
}

class ScreensTest : public EngineTest {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(InitSdl(false, error)) << error;
    }
    static void TearDownTestSuite() { QuitSdl(); }
};

TEST_F(ScreensTest, EveryScreenBuildsRunsAndDrawsAtPhoneSizes) {
    const Vec2 sizes[] = {{540, 960}, {720, 1560}, {1080, 1920}, {1080, 2400}};
    RegisterScreens(*engine, {});
    std::vector<std::string> names = engine->SceneNames();
    ASSERT_FALSE(names.empty());
    for (Vec2 size : sizes) {
        HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
        engine->SetBackend(&backend);
        for (const std::string& name : names) {
            SCOPED_TRACE(name + " at " + std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            engine->LoadScene(name);
            Advance(3);
            ASSERT_EQ(engine->ActiveSceneName(), name);
            std::vector<std::string> duplicates;
            CollectDuplicates(engine->ActiveScene()->Root(), duplicates);
            EXPECT_TRUE(duplicates.empty()) << "widgets sharing a path: " << duplicates.front();
            std::vector<std::string> offScreen;
            player::CollectOffScreen(engine->ActiveScene()->Root(), player::VisibleCanvas(*engine), offScreen);
            for (const std::string& path : offScreen) ADD_FAILURE() << path << " lies outside the screen";
            std::string error;
            std::string shot = (dataDir / (name + ".png")).string();
            EXPECT_TRUE(backend.SaveScreenshot(shot, error)) << error;
        }
        engine->SetBackend(nullptr);
    }
}

}  // namespace
