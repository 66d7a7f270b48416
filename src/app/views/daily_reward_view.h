#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The daily reward's panel: the day in the series, the drawn boost's card (its picture, its
// minutes and its name) and the accept button, open once the card is chosen. A dialog on the
// modal stack: it waits behind whatever dialog is up, and not over the loading cover.
class DailyRewardView : public engine::Behaviour {
public:
    static DailyRewardView* Instance();

    engine::Panel* rewardCanvas = nullptr;    // the dialog while it is open
    engine::Text* dayText = nullptr;          // "day N"
    engine::Button* boostRewardObj = nullptr; // the offered boost's card
    engine::Text* hintText = nullptr;         // asks for the card; once chosen, what the boost does
    engine::Button* acceptBt = nullptr;

    void Update() override;

private:
    void Open();
    void Refresh();
    unsigned shownRevision_ = 0;
    bool coverGone_ = false;
};
