#pragma once
#include <deque>
#include <string>

#include "platform/behaviour.h"
#include "platform/signal.h"

// The colony's short notices at the top of the screen ("chest received", what a new colony level
// opened). Any manager hands a text to StartMessage; the texts wait in the order they came and
// the top message view shows them one at a time. Holds no widget: the view reads the queue.
class TopMessageManager : public engine::Behaviour {
public:
    static TopMessageManager* Instance();

    std::deque<std::string> queue;  // waiting to be shown, oldest first
    engine::Signal<> queued;        // a text joined the queue

    // Queues a notice (lines separated by '\n'); an empty text is dropped.
    void StartMessage(const std::string& text);
    // The oldest waiting text, taken off the queue; empty when none waits.
    std::string TakeNext();

    nlohmann::ordered_json Dump() const override;
};
