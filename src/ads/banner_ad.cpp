/*
 * Owns one banner and turns its events into stops and starts of game time. Start subscribes before
 * it loads, Update pumps the events, and Opening and Closed then switch the time scale. HideAd and
 * OnDestroy both give time back before the banner is gone.
 */
#include "ads/banner_ad.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/banner_view.h"
#include "ui/localization_manager.h"

using engine::BannerView;

BannerAd* BannerAd::Instance() { return engine::Instance<BannerAd>(); }

BannerAd::BannerAd() = default;
BannerAd::~BannerAd() = default;

void BannerAd::Start() {
    banner_ = std::make_unique<BannerView>(engine::E(), adUnitId);
    banner_->Subscribe(BannerView::Event::Loaded, [] { engine::Log::Info("BannerAd: loaded"); });
    banner_->Subscribe(BannerView::Event::FailedToLoad,
                       [this] { engine::Log::Info("BannerAd: failed to load: " + banner_->LastError()); });
    banner_->Subscribe(BannerView::Event::LeavingApplication, [] { engine::Log::Info("BannerAd: leaving the game"); });
    banner_->Subscribe(BannerView::Event::Opening, [this] {
        // A second Opening would save the stopped scale: with the game at 2, the first stores 2
        // and sets 0, the next would store 0 and Resume would leave time standing.
        if (open) return;
        open = true;
        timeScaleBefore_ = engine::E().TimeScale();
        engine::E().SetTimeScale(0);
    });
    banner_->Subscribe(BannerView::Event::Closed, [this] { Resume(); });
    banner_->LoadAd();
}

void BannerAd::Resume() {
    if (!open) return;
    open = false;
    // The scale it had: a colony's doubled speed is not lost to a banner.
    engine::E().SetTimeScale(timeScaleBefore_);
}

void BannerAd::Update() {
    if (!banner_) return;
    banner_->title = Loc("advert");  // the texts may come after the start
    banner_->Pump();
}

void BannerAd::HideAd() {
    if (!banner_) return;
    banner_->Hide();  // an open banner closes, and time runs again
    banner_.reset();
}

void BannerAd::OnDestroy() {
    // Called directly, so time runs again without waiting for a Closed event; with nothing open it
    // does nothing.
    Resume();
    banner_.reset();
}

nlohmann::ordered_json BannerAd::Dump() const {
    return {{"adUnitId", adUnitId},
            {"open", open},
            {"shown", banner_ && banner_->IsShown()},
            {"loaded", banner_ && banner_->IsLoaded()}};
}
