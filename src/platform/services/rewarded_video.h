#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/services/ad_events.h"

namespace engine {

class Engine;
class Panel;
class Text;
class Button;

// The advertising SDK's one shared rewarded video, simulated: a video loads a short
// while after it is asked for and plays as a full-screen overlay with a countdown
// and a close button. Watching to the end pays; closing early pays nothing. With the
// network's no-fill setting a load fails instead (FailedToLoad). Every event is raised
// on the main loop.
class RewardedVideo {
public:
    enum class Event { FailedToLoad, Opening, Started, Rewarded, Closed, LeavingApplication };
    using Handler = std::function<void()>;

    // Real seconds a load takes and a video lasts (settings of the simulation).
    double loadDelay = 1.5;
    double videoLength = 15.0;
    std::string title = "AD";  // the overlay's caption, in the player's language

    explicit RewardedVideo(Engine& engine);
    ~RewardedVideo();
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    // The engine's shared video, made on first use.
    static RewardedVideo& Shared(Engine& engine);

    void LoadAd(const std::string& adUnitId);
    bool IsLoaded() const;
    bool IsShowing() const { return showing_; }
    void Show();
    // Closes the overlay as the player's close button does.
    void Close();
    int Subscribe(Event event, Handler handler) { return events_.Subscribe(event, std::move(handler)); }
    void Unsubscribe(int token) { events_.Unsubscribe(token); }
    // Moves loading and the countdown on; safe to call many times a frame.
    void Pump();
    const std::string& UnitId() const { return unitId_; }

private:
    void Raise(Event event) { events_.Raise(event); }
    void BuildOverlay();
    void RemoveOverlay();

    Engine& engine_;
    std::string unitId_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool rewarded_ = false;
    bool closeRequested_ = false;
    double readyAt_ = 0;
    double endsAt_ = 0;
    long long lastFrame_ = -1;
    AdEvents<Event> events_;
    Panel* overlay_ = nullptr;
    Text* countdown_ = nullptr;
    Button* closeBt_ = nullptr;
};

}  // namespace engine
