#pragma once
#include <string>

#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

// Over the bottom of the colony's ground: the events button and the alert with the time left
// to the next event (or, for a few seconds after a tap on the button with no event pending,
// the button's note: when the next one comes); and the two notices of the event generator (events have begun, a surprise
// attack), on the modal stack.
class EventsAlertView : public engine::Behaviour {
public:
    engine::Widget* alertRow = nullptr;   // "MainScene/colony/ground/eventsAlert"
    engine::Button* alertObj = nullptr;    // the alert; a tap opens the defence dialog
    engine::Text* alertText = nullptr;
    engine::Image* alertIcon = nullptr;
    engine::Button* eventsBt = nullptr;
    engine::Panel* eventAlertCanvas = nullptr;  // the notice that events have begun, while open
    engine::Panel* suddenBanner = nullptr;

    static constexpr float kNoteSeconds = 3.0f;  // real seconds the events button's note stays

    void Start() override;
    void Update() override;

private:
    void OpenNotice(const char* name, const char* titleKey, const std::string& text, bool sudden);
    // Brings the widgets up to the managers' state; runs on the frame after they tell a change.
    void Sync();
    engine::Connection dialogs_, alert_, notices_, quests_;
    engine::Image* eventsIcon_ = nullptr;
    bool eventsLocked_ = false;  // as last shown
    bool dirty_ = true;
    bool coverShown_ = false;
    int shownSeconds_ = -1000000;  // the time left the alert's text was made for
    unsigned noteRevision_ = 0;
    double noteUntil_ = -1;        // unscaled time the note goes
    bool noteShown_ = false;
};
