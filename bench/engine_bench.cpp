// The cost of the engine's own frame work: an empty frame, and resuming many waiting routines.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/log.h"

using namespace engine;

namespace {

struct Idle : Behaviour {};

struct Ticker : Behaviour {
    long resumes = 0;
    // Loops without end, so a started routine stays waiting for the whole run; counting after the
    // await means a resume is counted, not the start.
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    }
};

Engine::Config Config() {
    Engine::Config c;
    c.dataPath = "/tmp";
    return c;
}

void BM_EmptyFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(Config());
    engine.RegisterScene("Empty", [](Scene& s) { s.Add<Idle>(); });
    engine.LoadScene("Empty");
    // Runs one frame untimed, keeping first-frame work after the load out of the measurement.
    engine.RunFrame(1.0 / 60.0);
    for (auto _ : state) engine.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

void BM_Resume10000Routines(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(Config());
    Ticker* ticker = nullptr;
    engine.RegisterScene("Busy", [&](Scene& s) { ticker = s.Add<Ticker>(); });
    engine.LoadScene("Busy");
    engine.RunFrame(1.0 / 60.0);
    // All 10,000 routines belong to one Ticker and add to its single counter.
    for (int i = 0; i < 10000; ++i) ticker->StartRoutine(ticker->EveryFrame());
    for (auto _ : state) engine.RunFrame(1.0 / 60.0);  // every routine resumes once per frame
    // With one resume per routine per frame, 50 iterations give 500,000 / 50 = 10,000; a lower
    // figure means routines missed frames.
    state.counters["resumes_per_frame"] = static_cast<double>(ticker->resumes) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(ticker->resumes);
}
BENCHMARK(BM_Resume10000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
