#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The review prompt, on the modal stack while RewiewManager shows it: the title, the text and
// the three answers (rate, later, no). The back key answers "later".
class ReviewView : public engine::Behaviour {
public:
    engine::Panel* reviewDialog = nullptr;  // open while shown

    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void Open();
};
