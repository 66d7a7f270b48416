#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The coin advert's button beside the colony's coins: shown while a video is loaded, a tap
// shows it and watching it to the end pays three coins.
class AdsView : public engine::Behaviour {
public:
    engine::Widget* host = nullptr;  // the slot the button sits in (beside the coins)
    engine::Button* button = nullptr;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;
};
