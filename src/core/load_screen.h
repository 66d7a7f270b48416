#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// Advice shown on the loading screen: a random one of "advice0".."advice7", chosen when
// the loading screen shows and the texts are ready.
class LoadScreen : public engine::Behaviour {
public:
    engine::Text* adviceText = nullptr;
    engine::Widget* loadingScreen = nullptr;  // the advice's screen; none: it counts as shown

    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void DrawAdvice();
    bool chosen_ = false;
};
