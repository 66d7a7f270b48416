#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/signal.h"

// The colony's short notices at the top of the screen ("chest received", what a new colony level
// opened, why a button says no). A notice is a few lines; they wait in the order they came and
// the top message view shows one at a time, each living and fading as a window does. Holds no
// widget: the view reads the queue and the panel's measures.
class TopMessageManager : public engine::Behaviour {
public:
    using Message = std::vector<std::string>;  // its lines, top to bottom

    // The panel's measures, in canvas units at the UI scale 1: a line's height, what the panel
    // adds to its lines, and the first line's centre below the panel's top edge.
    static constexpr float kLineHeight = 55;
    static constexpr float kPanelExtra = 30;
    static constexpr float kFirstLine = 40;
    static constexpr float kSideMargins = 180;  // the panel is this much narrower than the screen
    static constexpr double kCreateDelay = 3.0;  // real seconds before CreateMessage shows its notice

    static TopMessageManager* Instance();

    std::deque<Message> queue;  // waiting to be shown, oldest first
    Message onShow;             // the notice on the screen now (the view tells when it is gone)
    engine::Signal<> queued;    // a notice joined the queue

    // Shows a notice now, or after the ones already waiting; empty lines are dropped, and a
    // notice with none left is no notice.
    void StartMessage(Message messages);
    // The same after kCreateDelay seconds of real time.
    void CreateMessage(Message messages);
    // The oldest waiting notice, taken off the queue to be shown; empty when none waits.
    Message TakeNext();
    // The notice on show has gone.
    void ShownEnded() { onShow.clear(); }
    // Whether these lines are on show or waiting (a notice a repeated tap need not give twice).
    bool Has(const Message& messages) const;

    static float PanelHeight(size_t lines) { return kLineHeight * static_cast<float>(lines) + kPanelExtra; }
    static float LineCentre(size_t i) { return kLineHeight * static_cast<float>(i) + kFirstLine; }

    nlohmann::ordered_json Dump() const override;

private:
    engine::Routine ShowLater(Message messages);
};
