#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The coin advert's round button in the colony's strip: shown while a video is loaded, a tap
// shows it and watching it to the end pays three coins.
class AdsView : public engine::Behaviour {
public:
    static constexpr float kButtonSide = 130;

    engine::Widget* host = nullptr;  // the row the button sits in (the colony's strip)
    engine::Button* button = nullptr;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;
};
