// The title screen at phone sizes: the game's name and the texts under it stand on the
// picture's plain ground, never over the survivors by the fire.
#include "app/player_tap.h"
#include "app/screens.h"
#include "platform/engine_fixture.h"
#include "platform/headless/headless_backend.h"

using namespace engine;

namespace {

// In title.svg (1080 x 1430) the survivor nearest the viewer stands down to y = 1196.
constexpr float kSurvivorsFeet = 1196.f / 1430.f;

TEST_F(EngineTest, TheTitleTextsLeaveTheSurvivorsInView) {
    RegisterScreens(*engine, {});
    for (Vec2 size : {Vec2{540, 960}, Vec2{720, 1560}, Vec2{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
        engine->SetBackend(&backend);
        engine->LoadScene("StartScene");
        Advance(1);
        // The picture keeps its proportions inside its rectangle, as tall as the rectangle.
        Rect picture = engine->FindWidget("StartScene/title/picture")->WorldRect();
        ASSERT_GT(picture.h, 0);
        EXPECT_TRUE(player::Inside(player::VisibleCanvas(*engine), picture));
        float feet = picture.y + picture.h * kSurvivorsFeet;
        for (const char* text : {"gameTitle", "subtitle", "tapHint"}) {
            Rect r = engine->FindWidget(std::string("StartScene/title/") + text)->WorldRect();
            EXPECT_GE(r.y, feet - 0.5f) << text << " covers a survivor";
        }
        engine->SetBackend(nullptr);
    }
}

}  // namespace
