#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The reward panel on the modal stack: the reward's title and a picture and number per thing
// given (they go after 2 s, as the reward manager says); OK fades the panel away.
class RewardPanelView : public engine::Behaviour {
public:
    engine::Panel* rewardRoot = nullptr;
    engine::Widget* objects = nullptr;
    engine::Text* title = nullptr;

    void Update() override;

private:
    void Open();
    void FillObjects();
    size_t shownObjects_ = 0;
    bool okPressed_ = false;
};
