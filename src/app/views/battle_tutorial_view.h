#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The battle screen's tutorial card, the first time a battle opens while the colony's
// tutorial runs; its button closes it for good.
class BattleTutorialView : public engine::Behaviour {
public:
    engine::Panel* battle = nullptr;
    void Update() override;
};
