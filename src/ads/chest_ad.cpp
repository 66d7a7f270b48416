/*
 * Offers the shared rewarded video for a chest. Update pumps it and refreshes the button's flag
 * each frame; ShowAd subscribes to the one showing it starts, Pay runs straight from the Rewarded
 * event, and AfterClose frees the component for the next video. Until Start has set video_, ShowAd
 * does nothing.
 */
#include "ads/chest_ad.h"

#include "core/colony_state.h"
#include "core/top_message_manager.h"
#include "economy/colony_links.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/rewarded_video.h"
#include "ui/localization_manager.h"

using engine::RewardedVideo;

ChestAD* ChestAD::Instance() { return engine::Instance<ChestAD>(); }

void ChestAD::Start() {
    video_ = &RewardedVideo::Shared(engine::E());
    video_->LoadAd(adUnitId);
}

void ChestAD::Update() {
    if (!video_) return;
    video_->Pump();
    chestBtShown = video_->IsLoaded() && !inShowAd;
}

void ChestAD::ShowAd() {
    if (!video_ || inShowAd || !video_->IsLoaded()) return;
    Unsubscribe();
    tokens_.push_back(video_->Subscribe(RewardedVideo::Event::Rewarded, [this] { Pay(); }));
    tokens_.push_back(video_->Subscribe(RewardedVideo::Event::Closed, [this] { StartRoutine(AfterClose()); }));
    inShowAd = true;
    chestBtShown = false;
    video_->title = Loc("advert");
    video_->Show();
}

// The chests, the notices and the state are each looked up and skipped when absent; the save comes
// last so that it holds the new chest.
void ChestAD::Pay() {
    engine::Log::Info("ChestAD: the chest video has paid");
    if (auto* chests = engine::Instance<IColonyChests>()) {
        chests->AddChest(0);
        chests->CloseMenu();
    }
    if (auto* notices = TopMessageManager::Instance()) notices->StartMessage({Loc("chest_received")});
    if (auto* state = ColonyState::Instance()) state->SaveNow();
}

engine::Routine ChestAD::AfterClose() {
    co_await engine::WaitForSecondsRealtime(0.5);
    // Kept true until now, so Update cannot offer the button again within half a second of the
    // close.
    inShowAd = false;
    Unsubscribe();
    if (video_) video_->LoadAd(adUnitId);
}

void ChestAD::Unsubscribe() {
    if (video_)
        for (int t : tokens_) video_->Unsubscribe(t);
    tokens_.clear();
}

void ChestAD::OnApplicationPause(bool paused) {
    if (!paused && video_) video_->LoadAd(adUnitId);
}

void ChestAD::OnDestroy() { Unsubscribe(); }

nlohmann::ordered_json ChestAD::Dump() const {
    return {{"chestBtShown", chestBtShown}, {"inShowAd", inShowAd}, {"adUnitId", adUnitId}};
}
