/*
 * Lends the shared rewarded video to the battle screen. The handlers set by ShowAd only raise
 * flags; Update pumps the video and settles the outcome once closed is up, calling IExpAdReceiver
 * if reward is up too. WatchLoaded runs beside it once a second to refresh the flag for the
 * buttons.
 */
#include "ads/exp_ad.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/rewarded_video.h"
#include "ui/localization_manager.h"

using engine::RewardedVideo;

ExpAd* ExpAd::Instance() { return engine::Instance<ExpAd>(); }

void ExpAd::Start() {
    video_ = &RewardedVideo::Shared(engine::E());
    video_->LoadAd(adUnitId);
    StartRoutine(WatchLoaded());
}

engine::Routine ExpAd::WatchLoaded() {
    for (;;) {
        if (video_) {
            video_->Pump();
            rewardBtEnabled = video_->IsLoaded() && !inShowAd;
        }
        co_await engine::WaitForSecondsRealtime(1);
    }
}

void ExpAd::Update() {
    if (!video_) return;
    video_->Pump();
    if (!closed) return;
    if (reward) {
        // The flags and handlers are cleared before the receiver is called, so OnAdEnded finds the
        // component idle and is called at most once for a paid video.
        reward = false;
        closed = false;
        inShowAd = false;
        Unsubscribe();
        engine::Log::Info("ExpAd: the battle's video has paid");
        if (auto* receiver = engine::Instance<IExpAdReceiver>()) receiver->OnAdEnded();
    } else if (inShowAd) {
        // Closed before the end: nothing is paid, and the next video is made ready.
        closed = false;
        inShowAd = false;
        Unsubscribe();
        video_->LoadAd(adUnitId);
    }
}

void ExpAd::ShowAd() {
    // A press that comes while nothing is loaded (or a video runs) would show nothing.
    if (!video_ || inShowAd || !video_->IsLoaded()) return;
    Unsubscribe();
    // A flag left from an earlier video would settle this one at the next Update, before it has
    // been watched.
    reward = closed = false;
    tokens_.push_back(video_->Subscribe(RewardedVideo::Event::Rewarded, [this] { reward = true; }));
    tokens_.push_back(video_->Subscribe(RewardedVideo::Event::Closed, [this] { closed = true; }));
    inShowAd = true;
    rewardBtEnabled = false;
    video_->title = Loc("advert");
    video_->Show();
}

void ExpAd::Unsubscribe() {
    if (video_)
        for (int t : tokens_) video_->Unsubscribe(t);
    tokens_.clear();
}

void ExpAd::OnDestroy() { Unsubscribe(); }

nlohmann::ordered_json ExpAd::Dump() const {
    return {{"rewardBtEnabled", rewardBtEnabled}, {"inShowAd", inShowAd}, {"reward", reward},
            {"closed", closed},                   {"adUnitId", adUnitId}};
}
