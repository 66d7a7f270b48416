#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// Advice shown on the loading screen: a random one of "advice0".."advice7".
class LoadScreen : public engine::Behaviour {
public:
    engine::Text* adviceText = nullptr;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void DrawAdvice();
};
