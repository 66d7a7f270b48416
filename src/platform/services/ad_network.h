#pragma once

namespace engine {

class Engine;

// How the simulated advertising network behaves this run, shared by the rewarded video, the
// interstitial and the banner. With no fill every load fails after its delay, as when the
// network has no advert to give, so each offer can be seen to stand down.
struct AdNetwork {
    bool noFill = false;

    // The engine's settings, made on first use.
    static AdNetwork& Of(Engine& engine);
};

}  // namespace engine
