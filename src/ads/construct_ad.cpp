/*
 * Shows the shared rewarded video for several kinds of request and pays by the request's id. The
 * video's events only set reward and closed; Update reads them after pumping and does the work
 * outside the handlers. A paid video takes two updates: the first delivers and clears reward, the
 * second finds closed alone, frees the component and loads again.
 */
#include "ads/construct_ad.h"

#include "ads/ad_rewards.h"
#include "economy/colony_links.h"
#include "core/colony_state.h"
#include "economy/buildings_logic.h"
#include "economy/works_taps.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/rewarded_video.h"
#include "ui/localization_manager.h"

using engine::RewardedVideo;

ConstructAd* ConstructAd::Instance() { return engine::Instance<ConstructAd>(); }

void ConstructAd::Start() {
    video_ = &RewardedVideo::Shared(engine::E());
    video_->LoadAd(adUnitId);
}

void ConstructAd::Update() {
    if (!video_) return;
    video_->Pump();
    adIsReady = video_->IsLoaded();
    // Nothing is paid while the video is still open, even with reward set. A video closed without
    // reward goes straight to the else branch.
    if (!closed) return;
    if (reward) {
        Deliver();
    } else {
        closed = false;
        inShowAd = false;
        Unsubscribe();
        video_->LoadAd(adUnitId);
    }
}

void ConstructAd::Deliver() {
    engine::Log::Info("ConstructAd: reward for \"" + constructId + "\"");
    // Only the first letter chooses the receiver: RandomAd's "r" ends at IRandomAdReward. An empty
    // or unknown id pays nobody, yet the load, the save and the clearing of reward still follow.
    char kind = constructId.empty() ? '\0' : constructId[0];
    switch (kind) {
        case 'b':
            if (auto* logic = BuildingsLogic::Instance()) logic->OnAdCompleted(constructId);
            break;
        case 'c':
            if (auto* craft = engine::Instance<IWorkshopCrafting>()) craft->OnAdCompleted();
            break;
        case 'w':
            if (auto* works = WorksGUIController::Instance()) works->OnWorkAd();
            break;
        case 'm':
            if (auto* market = engine::Instance<IMarketAdReward>()) market->OnAdComplete();
            break;
        case 'r':
            if (auto* random = engine::Instance<IRandomAdReward>()) random->OnAdComplete();
            break;
        default: break;
    }
    video_->LoadAd(adUnitId);
    if (auto* state = ColonyState::Instance()) state->SaveNow();
    // Cleared last, with closed and inShowAd still set: a receiver that calls ShowAd during its
    // payout is refused, and the next Update takes the else branch.
    reward = false;
}

void ConstructAd::ShowAd(const std::string& id) {
    constructId = id;
    if (!video_ || inShowAd || !video_->IsLoaded()) return;
    Unsubscribe();
    tokens_.push_back(video_->Subscribe(RewardedVideo::Event::Rewarded, [this] { reward = true; }));
    tokens_.push_back(video_->Subscribe(RewardedVideo::Event::Closed, [this] { closed = true; }));
    inShowAd = true;
    video_->title = Loc("advert");
    video_->Show();
}

void ConstructAd::Unsubscribe() {
    if (video_)
        for (int t : tokens_) video_->Unsubscribe(t);
    tokens_.clear();
}

void ConstructAd::OnApplicationPause(bool paused) {
    if (!paused && video_) video_->LoadAd(adUnitId);
}

void ConstructAd::OnDestroy() { Unsubscribe(); }

nlohmann::ordered_json ConstructAd::Dump() const {
    return {{"adIsReady", adIsReady}, {"inShowAd", inShowAd}, {"reward", reward},
            {"closed", closed},       {"adUnitId", adUnitId}, {"constructId", constructId}};
}
