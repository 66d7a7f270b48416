/*
 * Takes one advert unit through loading, loaded, showing and closed, using flags that Pump moves
 * on at most once a frame. LoadAd only sets a ready time and Close only leaves a request; their
 * results and events come out of Pump. Show uses up the loaded advert, so the next one needs a new
 * LoadAd.
 */
#include "platform/services/interstitial_ad.h"

#include <vector>

#include "platform/engine_ui.h"
#include "platform/log.h"
#include "platform/services/ad_network.h"
#include "platform/services/ad_page.h"

namespace engine {

InterstitialAd::InterstitialAd(Engine& engine, std::string adUnitId) : engine_(engine), unitId_(std::move(adUnitId)) {}

// Its owner goes with its screen; an interstitial on show goes with it.
InterstitialAd::~InterstitialAd() { RemoveOverlay(); }

void InterstitialAd::LoadAd() {
    if (loaded_ || loading_ || showing_) return;
    loading_ = true;
    readyAt_ = engine_.Time().unscaledTime + loadDelay;
}

void InterstitialAd::Show() {
    if (!loaded_ || showing_) return;
    loaded_ = false;
    showing_ = true;
    RemoveOverlay();
    overlay_ = BuildAdPage(engine_.Overlay(), "interstitial", title, {Color::Rgb(14, 18, 30), Color::Rgb(96, 110, 150)},
                           [this] { Close(); })
                   .panel;
    Raise(Event::Opening);
}

void InterstitialAd::Close() {
    // A request made while nothing is showing is dropped, or it would close the next advert as
    // soon as that opened.
    if (showing_) closeRequested_ = true;
}

void InterstitialAd::Pump() {
    long long frame = engine_.Time().frameCount;
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    if (loading_ && engine_.Time().unscaledTime >= readyAt_) {
        loading_ = false;
        if (AdNetwork::Of(engine_).noFill) {
            Log::Info("InterstitialAd: no fill for " + unitId_);
            Raise(Event::FailedToLoad);
        } else {
            loaded_ = true;
        }
    }
    if (showing_ && closeRequested_) {
        closeRequested_ = false;
        // The state is settled before the event goes out, so a Closed handler can call LoadAd at
        // once; with showing_ still true that call would be ignored.
        showing_ = false;
        RemoveOverlay();
        Raise(Event::Closed);
    }
}

void InterstitialAd::RemoveOverlay() {
    if (overlay_) engine_.Overlay().RemoveChild(overlay_);
    overlay_ = nullptr;
}

}  // namespace engine
