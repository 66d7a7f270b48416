#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The top bar's health recovery: the bar of the point being gathered and the timer to the
// next point ("full" at full health). It reads SkillsAndBonusManager; the top bar's builder
// makes the widgets and hands them over.
class HealthTimerView : public engine::Behaviour {
public:
    engine::Text* healthTimerText = nullptr;
    engine::Text* healthTimerLabel = nullptr;  // "next point in" or, at full health, "full"
    engine::Widget* healthAlertCanvas = nullptr;
    engine::Image* healthIcone = nullptr;

    void Update() override;
};
