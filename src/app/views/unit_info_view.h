#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The enemy card on the modal stack, while UnitInfo is shown.
class UnitInfoView : public engine::Behaviour {
public:
    engine::Panel* root = nullptr;
    void Update() override;

private:
    void Open();
    unsigned shownRevision_ = 0;
};
