#pragma once
#include <vector>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The strip of running boosts beside the colony's plots: a badge per boost with its
// picture and the time left; a tap opens the boost's description. With no boost
// running the strip is hidden and takes no room, so the plots stay centred.
class BoostStripView : public engine::Behaviour {
public:
    static BoostStripView* Instance();

    engine::Widget* boostRoot = nullptr;
    std::vector<engine::Button*> boostObjs;  // the badges, in the order of the running boosts
    engine::Panel* boostDiscDialog = nullptr;
    engine::Text* boostDiscName = nullptr;
    engine::Text* boostDiscText = nullptr;

    void Start() override;
    void Update() override;

private:
    void Rebuild();
    void OpenDescription(int boostKind);
    std::vector<int> shownKinds_;  // the boosts the badges were built for
};
