#pragma once
#include <array>
#include <vector>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The squad's skill screen: two slots (closed above what the training ground opens), the
// active skills opened so far as cards with their name, the colony's level of each and the
// essence its next level costs, and the detail of the one tapped.
class SkillsScreenView : public engine::Behaviour {
public:
    static constexpr float kIcon = 130;
    static constexpr float kCardIcon = 96;

    engine::Panel* root = nullptr;
    std::array<engine::Button*, 2> slotBts{};
    engine::Widget* list = nullptr;
    engine::Text* detailName = nullptr;
    engine::Text* detailDisc = nullptr;
    engine::Image* detailIcon = nullptr;
    engine::Text* hint = nullptr;

    void Update() override;

private:
    void Open();
    std::vector<engine::Button*> skillBts_;
    std::vector<engine::Text*> skillMetas_;  // each card's level and price
};
