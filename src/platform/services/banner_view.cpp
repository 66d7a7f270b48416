/*
 * Simulates a banner whose changes are mostly queued and then applied by `Pump`. `LoadAd` sets a
 * ready time, and `Open` and `ClosePage` set request flags. `Pump` acts on them at most once a
 * frame, building or removing widgets in the engine's overlay before raising the matching event.
 * `Hide` acts at once.
 */
#include "platform/services/banner_view.h"

#include <vector>

#include "platform/engine_ui.h"
#include "platform/log.h"
#include "platform/services/ad_network.h"
#include "platform/services/ad_page.h"

namespace engine {

BannerView::BannerView(Engine& engine, std::string adUnitId) : engine_(engine), unitId_(std::move(adUnitId)) {}

// The SDK's destroy: its owner goes with its screen, and the banner with it.
BannerView::~BannerView() {
    RemovePage();
    RemoveStrip();
}

void BannerView::LoadAd() {
    if (loading_) return;
    // An advert that was loaded before comes back at once, with no delay and no second Loaded
    // event.
    if (loaded_) {
        BuildStrip();
        return;
    }
    loading_ = true;
    // Real time, so a paused game still loads: asked at 10.0 with a delay of 1.5, it is ready at
    // 11.5.
    readyAt_ = engine_.Time().unscaledTime + loadDelay;
}

void BannerView::Open() {
    if (strip_ && !page_) openRequested_ = true;
}

// Only a request: this runs inside the close button's own click, and removing the page here would
// take that button away under its listener.
void BannerView::ClosePage() {
    if (page_) closeRequested_ = true;
}

void BannerView::Hide() {
    openRequested_ = closeRequested_ = false;
    bool wasOpen = page_ != nullptr;
    RemovePage();
    RemoveStrip();
    // Raised last, so a handler already finds the page and the strip gone.
    if (wasOpen) Raise(Event::Closed);
}

void BannerView::Pump() {
    long long frame = engine_.Time().frameCount;
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    if (loading_ && engine_.Time().unscaledTime >= readyAt_) {
        loading_ = false;
        if (AdNetwork::Of(engine_).noFill) {
            lastError_ = "No fill";
            Raise(Event::FailedToLoad);
        } else {
            loaded_ = true;
            BuildStrip();
            Raise(Event::Loaded);
        }
    }
    if (openRequested_) {
        // Cleared before the event, so a request made by a handler is not lost. A handler of
        // Opening that calls `ClosePage` gets its close in this same pump.
        openRequested_ = false;
        BuildPage();
        Raise(Event::Opening);
    }
    if (closeRequested_) {
        closeRequested_ = false;
        RemovePage();
        Raise(Event::Closed);
    }
}

void BannerView::BuildStrip() {
    if (strip_) return;
    Panel& root = engine_.Overlay();
    strip_ = root.Add<Panel>("adBanner");
    strip_->anchor = strip_->pivot = {0.5f, 0};
    strip_->Pin(kHorizontal);
    strip_->size.y = kHeight;
    strip_->color = Color::Rgb(236, 238, 244);
    strip_->radius = 0;
    Button* tap = strip_->Add<Button>("open");
    tap->Fill();
    tap->color = Color::Rgb(236, 238, 244);
    tap->radius = 0;
    tap->onClick.AddListener([this] { Open(); });
    Panel* tag = strip_->Add<Panel>("tag");
    tag->anchor = tag->pivot = {0, 0};
    tag->pos = {12, 12};
    tag->size = {200, 44};
    tag->color = Color::Rgb(232, 182, 56);
    tag->radius = 8;
    Text* ad = tag->Add<Text>("text", title);
    ad->Fill();
    ad->fontSize = 30;
    ad->bold = true;
    ad->color = Color::Rgb(30, 30, 36);
    Text* line = strip_->Add<Text>("line", "▶ ▶ ▶");
    line->Fill();
    line->fontSize = 60;
    line->color = Color::Rgb(90, 100, 130);
}

void BannerView::BuildPage() {
    RemovePage();
    page_ = BuildAdPage(engine_.Overlay(), "adBannerPage", title, {Color::Rgb(236, 238, 244), Color::Rgb(90, 100, 130)},
                        [this] { ClosePage(); })
                .panel;
}

void BannerView::RemoveStrip() {
    if (strip_) engine_.Overlay().RemoveChild(strip_);
    strip_ = nullptr;
}

void BannerView::RemovePage() {
    if (page_) engine_.Overlay().RemoveChild(page_);
    // With the pointer null, a repeated removal does nothing and `IsOpen` turns false.
    page_ = nullptr;
}

}  // namespace engine
