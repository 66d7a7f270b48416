#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/services/ad_events.h"

namespace engine {

class Engine;
class Panel;
class Button;

// The advertising SDK's full-screen interstitial, simulated: made for an advert unit, it loads
// a short while after it is asked for and shows as a full-screen overlay until the player
// closes it. Nothing is paid. Every event is raised on the main loop.
class InterstitialAd {
public:
    enum class Event { FailedToLoad, Opening, Closed, LeavingApplication };
    using Handler = std::function<void()>;

    double loadDelay = 1.5;  // real seconds a load takes
    std::string title = "AD";  // the overlay's caption, in the player's language

    InterstitialAd(Engine& engine, std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void LoadAd();
    bool IsLoaded() const { return loaded_; }
    bool IsShowing() const { return showing_; }
    void Show();
    // Closes the overlay as the player's close button does (applied by the next pump).
    void Close();
    int Subscribe(Event event, Handler handler) { return events_.Subscribe(event, std::move(handler)); }
    void Unsubscribe(int token) { events_.Unsubscribe(token); }
    // Moves loading on and applies a close; safe to call many times a frame.
    void Pump();
    const std::string& UnitId() const { return unitId_; }

private:
    void Raise(Event event) { events_.Raise(event); }
    void RemoveOverlay();

    Engine& engine_;
    std::string unitId_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool closeRequested_ = false;
    double readyAt_ = 0;
    long long lastFrame_ = -1;
    AdEvents<Event> events_;
    Panel* overlay_ = nullptr;
};

}  // namespace engine
