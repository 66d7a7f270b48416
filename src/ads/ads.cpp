/*
 * Runs two adverts with different ownership: the rewarded video is one object shared through the
 * engine, the interstitial belongs to this component. Start loads both and Update pumps their
 * events. Handlers on the shared video are subscribed only as ShowAd starts it and dropped after
 * it closes, so a video another component shows pays nothing here.
 */
#include "ads/ads.h"

#include "core/colony_model.h"
#include "core/colony_state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/interstitial_ad.h"
#include "platform/services/rewarded_video.h"
#include "ui/localization_manager.h"

using engine::InterstitialAd;
using engine::RewardedVideo;

Ads* Ads::Instance() { return engine::Instance<Ads>(); }

// Defined here, where InterstitialAd is a complete type, because the unique_ptr cannot delete one
// that is only declared.
Ads::Ads() = default;
Ads::~Ads() = default;

void Ads::Start() {
    interstitial_ = std::make_unique<InterstitialAd>(engine::E(), interstitialUnitId);
    interstitial_->LoadAd();
    video_ = &RewardedVideo::Shared(engine::E());
    video_->LoadAd(adUnitId);
    StartRoutine(WatchLoaded());
}

bool Ads::OnTestUnit() const {
    return adUnitId == ad_units::kSdkTestRewarded || interstitialUnitId == ad_units::kSdkTestInterstitial;
}

void Ads::Update() {
    // Said once per screen: a line every frame would bury the log.
    if (!testUnitLogged_ && OnTestUnit()) {
        testUnitLogged_ = true;
        engine::Log::Error("ТЕСТОВАЯ РЕКЛАМА!!!!");
    }
    if (video_) video_->Pump();
    if (interstitial_) interstitial_->Pump();
}

engine::Routine Ads::WatchLoaded() {
    for (;;) {
        if (video_) {
            video_->Pump();
            buttonShown = video_->IsLoaded() && !inShowAd;
        }
        co_await engine::WaitForSecondsRealtime(1);
    }
}

void Ads::ShowAd() {
    if (!video_ || inShowAd || !video_->IsLoaded()) return;
    Unsubscribe();
    tokens_.push_back(video_->Subscribe(RewardedVideo::Event::Rewarded, [] {
        engine::Log::Info("Ads: the coin video has paid");
        ColonyModel::Instance().GrantCoins(kCoins);
        if (auto* state = ColonyState::Instance()) state->SaveNow();
    }));
    tokens_.push_back(video_->Subscribe(RewardedVideo::Event::Closed, [this] { StartRoutine(AfterClose()); }));
    inShowAd = true;
    // Hidden at once; WatchLoaded might not look again for a second.
    buttonShown = false;
    video_->title = Loc("advert");
    video_->Show();
}

engine::Routine Ads::AfterClose() {
    // inShowAd and the handlers outlast the close by half a second, so a Rewarded event that comes
    // just after Closed is still paid.
    co_await engine::WaitForSecondsRealtime(0.5);
    inShowAd = false;
    Unsubscribe();
    if (video_) video_->LoadAd(adUnitId);
}

void Ads::ShowListAd(std::function<void()> leave) {
    if (leave_) return;  // already on show: the battle is left when it closes
    if (!interstitial_ || !interstitial_->IsLoaded()) {
        if (leave) leave();
        return;
    }
    leave_ = std::move(leave);
    interstitialToken_ = interstitial_->Subscribe(InterstitialAd::Event::Closed, [this] {
        interstitial_->Unsubscribe(interstitialToken_);
        interstitial_->LoadAd();
        auto leave = std::move(leave_);
        // A moved-from std::function may still test true, so it is emptied by hand before the
        // call; otherwise the next ShowListAd could take the advert for one still on show and
        // return without leaving.
        leave_ = nullptr;
        if (leave) leave();
    });
    interstitial_->title = Loc("advert");
    interstitial_->Show();
}

void Ads::Unsubscribe() {
    if (video_)
        for (int t : tokens_) video_->Unsubscribe(t);
    tokens_.clear();
}

void Ads::OnApplicationPause(bool paused) {
    if (paused) return;
    if (video_) video_->LoadAd(adUnitId);
    if (interstitial_) interstitial_->LoadAd();
}

void Ads::OnDestroy() {
    // The shared video must not keep handlers that capture this component; the interstitial's go
    // with the object itself.
    Unsubscribe();
    interstitial_.reset();
}

nlohmann::ordered_json Ads::Dump() const {
    return {{"inShowAd", inShowAd},
            {"buttonShown", buttonShown},
            {"adUnitId", adUnitId},
            {"interstitialUnitId", interstitialUnitId},
            {"interstitialLoaded", interstitial_ && interstitial_->IsLoaded()},
            {"interstitialShowing", interstitial_ && interstitial_->IsShowing()}};
}
