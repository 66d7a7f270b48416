// The interface's cost on the colony screen: the layout pass alone, a full drawing with
// the software renderer (as a screenshot or a new screen does), and what an idle colony draws.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <unistd.h>

#include <filesystem>

#include "app/screens.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/widget_renderer.h"

using namespace engine;

namespace {

Engine::Config Config() {
    Engine::Config c;
    c.dataPath = (std::filesystem::temp_directory_path() / ("colony-layout-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(c.dataPath);
    std::filesystem::create_directories(c.dataPath);
    return c;
}

// Draws every frame it is asked to into memory with the software renderer, as a window would.
class MemoryWindow : public Backend {
public:
    MemoryWindow(int w, int h, const std::string& assets) : w_(w), h_(h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        widgets_ = std::make_unique<WidgetRenderer>(renderer_, assets);
    }
    ~MemoryWindow() override {
        widgets_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    void PollEvents(Engine&) override {}
    void Present(Widget& root, Widget& overlay) override {
        widgets_->Draw(root, overlay, w_, h_);
        ++draws;
        repainted += widgets_->LastFrame().redrawnShare;
    }
    bool SaveScreenshot(const std::string&, std::string&) override { return false; }
    AudioOut& Audio() override { return audio_; }
    Vec2 ScreenSize() const override { return {static_cast<float>(w_), static_cast<float>(h_)}; }
    double WaitForNextFrame() override { return 1.0 / 60.0; }
    WidgetRenderer& Renderer() { return *widgets_; }
    int draws = 0;
    double repainted = 0;  // screens' worth of pixels repainted

private:
    int w_, h_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<WidgetRenderer> widgets_;
    SilentAudio audio_;
};

struct Sdl {
    Sdl() {
        std::string error;
        InitSdl(false, error);
    }
    ~Sdl() { QuitSdl(); }
};

int CountWidgets(const Widget& w) {
    int n = 1;
    for (auto& c : w.Children()) n += CountWidgets(*c);
    return n;
}

void OpenColony(Engine& engine) {
    RegisterMainScene(engine);
    engine.LoadScene("MainScene");
    engine.Advance(3.0);
}

void BM_ColonyLayoutPass(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(Config());
    OpenColony(engine);
    Widget& root = engine.ActiveScene()->Root();
    for (auto _ : state) {
        LayoutPass::Run(root);
        LayoutPass::Run(engine.Overlay());
    }
    state.counters["widgets"] = CountWidgets(root);
}
BENCHMARK(BM_ColonyLayoutPass)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ColonyFullDrawSoftware(benchmark::State& state) {
    Log::SetQuiet(true);
    Sdl sdl;
    Engine engine(Config());
    MemoryWindow window(540, 960, engine.Files().AssetsPath());
    engine.SetBackend(&window);
    OpenColony(engine);
    for (auto _ : state) window.Renderer().Draw(engine.ActiveScene()->Root(), engine.Overlay(), 540, 960, true);
    const auto& s = window.Renderer().LastFrame();
    state.counters["geometry"] = s.geometry;
    state.counters["copies"] = s.copies;
    state.counters["text_layouts"] = s.textLayouts;
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_ColonyFullDrawSoftware)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Ten seconds of an idle colony at 60 frames a second: how many were drawn, what share
// of the screen each repainted, and the cost with its layout passes and drawings.
void BM_ColonyIdleTenSeconds(benchmark::State& state) {
    Log::SetQuiet(true);
    Sdl sdl;
    Engine engine(Config());
    MemoryWindow window(540, 960, engine.Files().AssetsPath());
    engine.SetBackend(&window);
    OpenColony(engine);
    engine.Advance(2.0);
    int draws = 0;
    window.repainted = 0;
    for (auto _ : state) {
        int before = window.draws;
        for (int i = 0; i < 600; ++i) engine.RunFrame(1.0 / 60.0);
        draws += window.draws - before;
    }
    state.counters["drawn_per_second"] = static_cast<double>(draws) / 10.0 / static_cast<double>(state.iterations());
    state.counters["share_repainted"] = draws > 0 ? window.repainted / draws : 0;
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_ColonyIdleTenSeconds)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
