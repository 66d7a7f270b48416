#pragma once
#include <string>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The reward panel on the modal stack: the reward's title and a picture and number for each
// thing paid, on show until the player closes it; OK (or the back key) closes it at once.
class RewardPanelView : public engine::Behaviour {
public:
    engine::Panel* rewardRoot = nullptr;
    engine::Widget* objects = nullptr;
    engine::Text* title = nullptr;

    void Update() override;

private:
    void Open();
    void FillObjects();
    std::string shownObjects_;  // what the cells show, to rebuild them when it changes
    unsigned shownRevision_ = 0;
};
