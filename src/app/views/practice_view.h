#pragma once
#include <vector>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The guided practice's panels (PracticeLogic): a window on the modal stack whose parts fade in
// one after the other, a frame round the piece of the screen it explains, and its button. The
// window stands in the part of the screen the frame leaves free. On the colony, the level map
// and the battle screen.
class PracticeView : public engine::Behaviour {
public:
    engine::Panel* panel = nullptr;  // Overlay/modals/practice while a panel shows
    engine::Panel* window = nullptr;
    engine::Widget* ring = nullptr;  // round what the panel explains, when it is in sight
    engine::Button* button = nullptr;
    std::vector<engine::Widget*> parts;

    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // Whether nothing of the screen covers `w` (a full-screen panel drawn after it).
    static bool InSight(const engine::Widget* w);

private:
    void Open(int shown);
    void Close();
    void Lead(int was);
    void Place();
    unsigned revision_ = 0;
    int open_ = -1;
    bool leadPending_ = false;
    bool closing_ = false;
};
