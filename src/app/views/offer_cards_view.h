#pragma once
#include <string>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The first-start cards (the starter pack, the news after it, the tutorial offer), one at
// a time on the modal stack with the colony behind, and the social group's card that
// fades in now and then where it covers nothing the player needs.
class OfferCardsView : public engine::Behaviour {
public:
    engine::Panel* vkPanel = nullptr;
    engine::Widget* vkRewardMarker = nullptr;

    void Awake() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    // The card the manager wants shown next, or "" when none waits.
    std::string NextCard() const;
    void Open(const std::string& card);
    void PlaceSocialCard();
    engine::Panel* open_ = nullptr;
    std::string openName_;
    bool coverGone_ = false;  // the loading cover has gone (it does not come back)
};
