// Every screen left alone draws next to nothing: the engine draws a frame only when something
// drawn changed, so a screen idles cheaply when nothing on it changes but what the player is
// meant to see move (a clock's second, a bar's next pixel, one small pulse). Each screen is
// reached by taps, then left alone for seconds on the virtual clock while the frames the
// window would draw, and what they repaint, are counted.
#include <filesystem>
#include <map>

#include "app/player_tap.h"
#include "app/screens.h"
#include "battle/victory_chance.h"
#include "quests/quest_manager.h"
#include "platform/engine_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"

using namespace engine;

namespace {

// Draws nothing, but asks for every frame a window would draw and keeps what it would repaint.
class FrameCounter : public HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    bool DrawsFrames() const override { return true; }
    void Present(Widget& scene, Widget& overlay) override {
        ++frames;
        float area = 0;
        for (Widget* root : {&scene, &overlay}) {
            std::vector<Rect> parts;
            LayoutPass::TakeDamage(*root, parts);
            for (const Rect& r : parts) area += r.w * r.h;
        }
        float share = area / (scene.size.x * scene.size.y);
        if (share > largest) largest = share;
    }
    int frames = 0;
    float largest = 0;  // the largest share of the screen one frame repaints
};

// What changed while the screen idled, by widget: the failure names the culprits.
class ChangeLog {
public:
    void Take(Widget& root) { Walk(root); }
    std::string Worst() const {
        std::vector<std::pair<int, std::string>> ranked;
        for (const auto& [w, n] : changes_) ranked.push_back({n, paths_.at(w)});
        std::sort(ranked.rbegin(), ranked.rend());
        std::string out;
        for (size_t i = 0; i < ranked.size() && i < 6; ++i)
            out += "\n  " + ranked[i].second + " changed " + std::to_string(ranked[i].first) + " times";
        return out;
    }

private:
    void Walk(const Widget& w) {
        if (!w.visible) return;
        uint64_t print = w.Fingerprint();
        auto [it, added] = prints_.emplace(&w, print);
        if (!added && it->second != print) {
            it->second = print;
            ++changes_[&w];
            paths_[&w] = w.Path();
        }
        for (const auto& c : w.Children()) Walk(*c);
    }
    std::map<const Widget*, uint64_t> prints_;
    std::map<const Widget*, int> changes_;
    std::map<const Widget*, std::string> paths_;
};

class IdleFramesTest : public EngineTest {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(InitSdl(false, error)) << error;
    }
    static void TearDownTestSuite() { QuitSdl(); }
    void TearDown() override {
        if (engine) engine->SetBackend(nullptr);
        backend.reset();
        EngineTest::TearDown();
    }

public:
    // A fresh game from the title screen.
    void StartFresh() {
        if (engine) engine->SetBackend(nullptr);
        backend.reset();
        engine.reset();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Engine::Config config;
        config.dataPath = dataDir.string();
        config.assetsPath = AssetsPath();
        engine = std::make_unique<Engine>(config);
        engine->GetDevice().openUrlsForReal = false;
        engine->GetDevice().languageOverride = "en";
        backend = std::make_unique<FrameCounter>(540, 960, AssetsPath());
        engine->SetBackend(backend.get());
        RegisterScreens(*engine, {});
        engine->LoadScene("StartScene");
        Advance(1);
    }
    ::testing::AssertionResult Tap(const std::string& path) {
        auto r = player::Tap(*engine, path);
        Advance(0.5);
        return r;
    }
    void ToColony() {
        ASSERT_TRUE(Tap("StartScene/title/tap"));
        Advance(2);
        player::DismissFirstStartCards(*engine);
        Advance(1);
        QuestManager::Instance()->StartQuest(3);  // past the first quests: the way to the map is open
    }
    void StartUpgrade() {
        ASSERT_TRUE(Tap("MainScene/colony/ground/plot2/plotBt"));
        ASSERT_TRUE(Tap("Overlay/modals/buildMenu/window/buttons/buildBt"));
    }
    void ToPlacement() {
        ASSERT_TRUE(Tap("MainScene/nav/attackBt"));
        Advance(1);
        ASSERT_TRUE(Tap("LevelScene/page/footer/buttons/attackBt"));
        Advance(1);
        ASSERT_EQ(engine->ActiveSceneName(), "TestBattleScene");
    }
    bool Opened(const std::string& path) { return engine->FindWidget(path) != nullptr; }
    bool Shown(const std::string& path) {
        Widget* w = engine->FindWidget(path);
        return w && w->VisibleInTree();
    }
    void Wait(double seconds) { Advance(seconds); }
    void Steps(double seconds) { engine->Advance(seconds, 0.1); }
    std::unique_ptr<FrameCounter> backend;
};

struct IdleCase {
    const char* screen;
    std::function<void(IdleFramesTest&)> reach;
    int changesPerSecond;  // frames that change the picture, at most, while left alone
    float largestShare;    // of the screen one drawn frame may repaint
};

TEST_F(IdleFramesTest, EveryScreenLeftAloneRepaintsOnlyWhatMoves) {
    // Live figures (the clock's seconds, a bar's next pixel) redraw now and then; the works
    // tab's advert caption pulses, a few times a second and only over itself.
    const IdleCase cases[] = {
        {"title", [](IdleFramesTest&) {}, 0, 0},
        // A new colony's trader comes within the hour: the market button's time ticks once a second.
        {"colony", [](IdleFramesTest& t) { t.ToColony(); }, 1, 0.1f},
        {"colony with an upgrade under way", [](IdleFramesTest& t) { t.ToColony(); t.StartUpgrade(); }, 4, 0.1f},
        {"works", [](IdleFramesTest& t) { t.ToColony(); ASSERT_TRUE(t.Tap("MainScene/tabs/worksTab")); }, 10, 0.05f},
        {"workshop over an upgrade", [](IdleFramesTest& t) { t.ToColony(); t.StartUpgrade(); ASSERT_TRUE(t.Tap("MainScene/tabs/workshopBt")); }, 1, 0.1f},
        {"equipment over an upgrade", [](IdleFramesTest& t) { t.ToColony(); t.StartUpgrade(); ASSERT_TRUE(t.Tap("MainScene/tabs/equipmentBt")); }, 1, 0.1f},
        {"survivors over an upgrade", [](IdleFramesTest& t) { t.ToColony(); t.StartUpgrade(); ASSERT_TRUE(t.Tap("MainScene/nav/colonyBts/charactersBt")); }, 1, 0.1f},
        {"a build menu over an upgrade", [](IdleFramesTest& t) { t.ToColony(); t.StartUpgrade(); ASSERT_TRUE(t.Tap("MainScene/colony/ground/plot4/plotBt")); }, 4, 0.1f},
        {"level map", [](IdleFramesTest& t) {
             t.ToColony();
             ASSERT_TRUE(t.Tap("MainScene/nav/attackBt"));
             t.Wait(1);
             // The chance of victory is worked out a few milliseconds of processor time a
             // frame, so a slow build (the sanitizers) needs more frames: the map is left
             // alone once it is known.
             for (int s = 0; s < 600; ++s) {
                 VictoryChance* chance = VictoryChance::Instance();
                 if (!chance || !chance->computing) break;
                 t.Wait(1);
             }
         }, 0, 0},
        {"placement", [](IdleFramesTest& t) { t.ToColony(); t.ToPlacement(); }, 0, 0},
        {"battle end panel", [](IdleFramesTest& t) {
             t.ToColony();
             t.ToPlacement();
             // Every wave placed at random and fought to the end (in steps of a tenth of a
             // second, to be quick).
             const std::string random = "TestBattleScene/placer/buttons/random";
             for (int s = 0; s < 600 && !t.Opened("Overlay/modals/battleEnd"); ++s) {
                 if (t.Shown(random)) ASSERT_TRUE(t.Tap(random));
                 t.Steps(1);
             }
             ASSERT_TRUE(t.Opened("Overlay/modals/battleEnd"));
         }, 0, 0},
    };
    constexpr double kIdle = 5;
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.screen);
        StartFresh();
        c.reach(*this);
        if (HasFatalFailure()) return;
        Advance(2);  // what opened settles
        backend->frames = 0;
        backend->largest = 0;
        int64_t changed = engine->ChangedFrames();
        ChangeLog log;
        for (int f = 0; f < static_cast<int>(kIdle * 60); ++f) {
            Frame();
            log.Take(engine->ActiveScene()->Root());
            log.Take(engine->Overlay());
        }
        EXPECT_LE(engine->ChangedFrames() - changed, c.changesPerSecond * kIdle) << log.Worst();
        EXPECT_LE(backend->largest, c.largestShare) << log.Worst();
        // Lone changes are drawn together, a few times a second.
        EXPECT_LE(backend->frames, Engine::kQuietDrawsPerSecond * kIdle + 1) << log.Worst();
    }
}

}  // namespace
