#pragma once
#include <string>

#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

// The top message manager's notices (a chest received, a new skill, what a colony level opened),
// one at a time at the top of the screen, each for a few seconds, in the order they came.
class TopMessageView : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 3.0f;  // real seconds a message stays
    static constexpr float kWidth = 900;

    engine::Panel* panel = nullptr;
    engine::Text* text = nullptr;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void ShowNext();
    engine::Connection queued_;
    double shownAt_ = -1;
};
