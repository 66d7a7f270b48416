#include "platform/services/interstitial_ad.h"

#include <vector>

#include "platform/engine_ui.h"
#include "platform/log.h"
#include "platform/services/ad_network.h"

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
    Panel& root = engine_.Overlay();
    overlay_ = root.Add<Panel>("interstitial");
    overlay_->anchor = overlay_->pivot = {0, 0};
    overlay_->Fill();
    overlay_->color = Color::Rgb(14, 18, 30);
    overlay_->radius = 0;
    overlay_->raycastTarget = true;
    Text* caption = overlay_->Add<Text>("title", title);
    caption->anchor = caption->pivot = {0.5f, 0.45f};
    caption->size = {900, 260};
    caption->fontSize = 180;
    caption->bold = true;
    caption->color = Color::Rgb(96, 110, 150);
    Button* close = overlay_->Add<Button>("close");
    close->anchor = close->pivot = {1, 0};
    close->pos = {-30, 30};
    close->size = {120, 120};
    close->color = Color::Rgb(54, 60, 77);
    close->radius = 60;
    Image* x = close->Add<Image>("icon", "emoji:✖️");
    x->size = {64, 64};
    close->picture = x;
    close->onClick.AddListener([this] { Close(); });
    Raise(Event::Opening);
}

void InterstitialAd::Close() {
    if (showing_) closeRequested_ = true;
}

int InterstitialAd::Subscribe(Event event, Handler handler) {
    int token = nextToken_++;
    handlers_[token] = {event, std::move(handler)};
    return token;
}

void InterstitialAd::Unsubscribe(int token) { handlers_.erase(token); }

void InterstitialAd::Raise(Event event) {
    std::vector<Handler> calls;
    for (auto& [token, entry] : handlers_)
        if (entry.first == event) calls.push_back(entry.second);
    for (auto& h : calls) h();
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
