#pragma once
#include <string>

#include "platform/behaviour.h"

// Advice shown on the loading screen: a random one of "advice0".."advice7", chosen when
// the loading screen shows and the texts are ready.
class LoadScreen : public engine::Behaviour {
public:
    std::string adviceText;   // what the loading screen's advice line reads
    bool screenShown = true;  // the view tells whether its loading screen is on view

    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void DrawAdvice();
    bool chosen_ = false;
};
