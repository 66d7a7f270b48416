#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

// The top message manager's notices (a chest received, a new skill, what a colony level opened),
// one at a time: each slides in at the top of the screen as a panel of its lines, lives
// kLifeSeconds of real time, fades, goes, and the next one comes.
class TopMessageView : public engine::Behaviour {
public:
    static constexpr float kLifeSeconds = 3.0f;   // real seconds on show before the fade
    static constexpr float kFadeSeconds = 1.0f;   // the window's fade: 0.05 every 0.05 s from 1
    static constexpr float kShowSeconds = kLifeSeconds + kFadeSeconds;  // on the screen in all
    static constexpr double kSlideSeconds = 0.25;  // the slide in from above the screen

    engine::Widget* panel = nullptr;  // "topMessage": what lives and fades; null while none shows
    engine::Panel* frame = nullptr;   // its first child, the drawn frame
    std::vector<engine::Text*> lines; // "line<i>" in the frame (a long line of the notice takes two)
    std::vector<std::string> message; // the notice's lines as given

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void ShowNext();
    void Gone();
    engine::Connection queued_;
    bool next_ = false;  // the last one went: show what waits on the next frame
    double shownAt_ = 0;
    float restY_ = 0;
};
