#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/services/ad_events.h"

namespace engine {

class Engine;
class Panel;

// The advertising SDK's smart-size banner at the top of the screen, simulated: made for an
// advert unit, it shows once loaded, across the top of the screen. A tap opens the advert
// (a full-screen page with a close button) and closing that page comes back to the game.
// Every event is raised on the main loop.
class BannerView {
public:
    enum class Event { Loaded, FailedToLoad, Opening, Closed, LeavingApplication };
    using Handler = std::function<void()>;

    static constexpr float kHeight = 150;  // canvas units: a phone's smart banner
    double loadDelay = 1.5;                // real seconds a load takes
    std::string title = "AD";               // the banner's tag, in the player's language

    BannerView(Engine& engine, std::string adUnitId);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd();
    bool IsLoaded() const { return loaded_; }
    bool IsShown() const { return strip_ != nullptr; }
    bool IsOpen() const { return page_ != nullptr; }
    // Taps the banner or the page's close button as the player does (applied by the next pump).
    void Open();
    void ClosePage();
    // Hides the banner (an open page too); a later load shows it again.
    void Hide();
    int Subscribe(Event event, Handler handler) { return events_.Subscribe(event, std::move(handler)); }
    void Unsubscribe(int token) { events_.Unsubscribe(token); }
    // Moves loading on and applies taps; safe to call many times a frame.
    void Pump();
    const std::string& UnitId() const { return unitId_; }
    const std::string& LastError() const { return lastError_; }

private:
    void Raise(Event event) { events_.Raise(event); }
    void BuildStrip();
    void BuildPage();
    void RemoveStrip();
    void RemovePage();

    Engine& engine_;
    std::string unitId_;
    std::string lastError_;
    bool loading_ = false;
    bool loaded_ = false;
    bool openRequested_ = false;
    bool closeRequested_ = false;
    double readyAt_ = 0;
    long long lastFrame_ = -1;
    AdEvents<Event> events_;
    Panel* strip_ = nullptr;
    Panel* page_ = nullptr;
};

}  // namespace engine
