#pragma once
#include <functional>
#include <memory>

#include "platform/behaviour.h"
#include "platform/widgets.h"

class Threat;

// The chance of victory against the camp the screen shows: the share of wins as a
// percentage, a small bar, and how many battles it rests on so far. It asks the screen
// for its camp every frame and starts an estimate when the camp changes.
class VictoryChanceView : public engine::Behaviour {
public:
    // Where the panel goes (the screen's root when none) and the camp to estimate.
    engine::Widget* parent = nullptr;
    std::function<std::shared_ptr<Threat>()> subject;

    engine::Panel* panel = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* percentText = nullptr;
    engine::Text* runsText = nullptr;
    engine::Image* chanceFill = nullptr;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void Show();
    int shownDone_ = -1;
    int shownWins_ = -1;
    bool shownComputing_ = false;
    unsigned shownRevision_ = 0;
};
