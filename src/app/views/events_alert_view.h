#pragma once
#include <string>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// Over the bottom of the colony's ground: the events button and the alert with the time left
// to the next event; and the two notices of the event generator (events have begun, a surprise
// attack), on the modal stack.
class EventsAlertView : public engine::Behaviour {
public:
    engine::Widget* alertRow = nullptr;   // "MainScene/colony/ground/eventsAlert"
    engine::Button* alertObj = nullptr;    // the alert; a tap opens the defence dialog
    engine::Text* alertText = nullptr;
    engine::Button* eventsBt = nullptr;
    engine::Panel* eventAlertCanvas = nullptr;  // the notice that events have begun, while open
    engine::Panel* suddenBanner = nullptr;

    void Start() override;
    void Update() override;

private:
    void OpenNotice(const char* name, const char* titleKey, const std::string& text, bool sudden);
    bool coverShown_ = false;
    int shownSeconds_ = -1000000;  // the time left the alert's text was made for
};
