/*
 * Plays one simulated video advert at a time on an overlay and raises the reward once its running
 * time is over. LoadAd and Show set deadlines in unscaled time, and Pump compares them with the
 * clock at most once a frame, so loading, countdown, reward and closing all stand still without
 * it. Closed is raised with or without a reward, so only Rewarded tells that the video was watched
 * to its end.
 */
#include "platform/services/rewarded_video.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine_ui.h"
#include "platform/log.h"
#include "platform/services/ad_network.h"
#include "platform/services/ad_page.h"

namespace engine {

RewardedVideo::RewardedVideo(Engine& engine) : engine_(engine) {}

// The overlay belongs to the engine's widget tree, which goes with the engine.
RewardedVideo::~RewardedVideo() = default;

RewardedVideo& RewardedVideo::Shared(Engine& engine) {
    if (auto* video = engine.Service<RewardedVideo>()) return *video;
    auto video = std::make_shared<RewardedVideo>(engine);
    engine.SetService<RewardedVideo>(video);
    return *video;
}

void RewardedVideo::LoadAd(const std::string& adUnitId) {
    // The unit is taken over even when the load is skipped, so a no-fill message names the unit
    // asked for last.
    unitId_ = adUnitId;
    if (loaded_ || loading_ || showing_) return;
    loading_ = true;
    readyAt_ = engine_.Time().unscaledTime + loadDelay;
}

bool RewardedVideo::IsLoaded() const { return loaded_; }

void RewardedVideo::Show() {
    if (!loaded_ || showing_) return;
    loaded_ = false;
    showing_ = true;
    // Cleared for each showing, this flag lets Pump raise Rewarded at most once per video.
    rewarded_ = false;
    endsAt_ = engine_.Time().unscaledTime + videoLength;
    BuildOverlay();
    Raise(Event::Opening);
    Raise(Event::Started);
}

void RewardedVideo::Close() {
    // Applied by the next pump: the close button must not remove itself mid-tap.
    if (showing_) closeRequested_ = true;
}

void RewardedVideo::Pump() {
    long long frame = engine_.Time().frameCount;
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    double now = engine_.Time().unscaledTime;
    if (loading_ && now >= readyAt_) {
        loading_ = false;
        if (AdNetwork::Of(engine_).noFill) {
            Log::Info("RewardedVideo: no fill for " + unitId_);
            Raise(Event::FailedToLoad);
        } else {
            loaded_ = true;
        }
    }
    if (!showing_) return;
    // A close is handled before the reward check: if it is pending in the first pump at or after
    // endsAt_, Closed is raised and Rewarded is not.
    if (closeRequested_) {
        closeRequested_ = false;
        showing_ = false;
        RemoveOverlay();
        Raise(Event::Closed);
        return;
    }
    double left = endsAt_ - now;
    if (left <= 0 && !rewarded_) {
        rewarded_ = true;
        Raise(Event::Rewarded);
    }
    // Rounding up keeps the count above zero until the time is over: 4.2 seconds left shows 5 and
    // 0.3 shows 1. Once left reaches zero, rewarded_ is set and the tick replaces the number.
    if (countdown_) countdown_->text = rewarded_ ? "✔" : std::to_string(static_cast<int>(std::ceil(left)));
}

void RewardedVideo::BuildOverlay() {
    RemoveOverlay();
    AdPage page = BuildAdPage(engine_.Overlay(), "rewardedVideo", "▶ " + title,
                              {Color::Rgb(6, 6, 10), Color::Rgb(120, 128, 150), 120, 0.4f}, [this] { Close(); });
    overlay_ = page.panel;
    closeBt_ = page.close;
    countdown_ = overlay_->Add<Text>("countdown", "");
    countdown_->anchor = countdown_->pivot = {0.5f, 0.55f};
    countdown_->size = {600, 160};
    countdown_->fontSize = 110;
    countdown_->color = Color::Rgb(232, 182, 56);
}

void RewardedVideo::RemoveOverlay() {
    // countdown_ lies inside the panel, so it is cleared along with it; Pump tests it for null
    // before writing the text.
    if (overlay_) engine_.Overlay().RemoveChild(overlay_);
    overlay_ = nullptr;
    countdown_ = nullptr;
    closeBt_ = nullptr;
}

}  // namespace engine
