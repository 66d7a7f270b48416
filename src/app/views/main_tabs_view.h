#pragma once
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The colony screen's tab bar at the bottom: the colony and works tabs, then the buttons
// of the workshop and the equipment screens (the craft in progress shows over the first).
class MainTabsView : public engine::Behaviour {
public:
    static constexpr float kBarHeight = 180;  // at the UI scale of 1
    static float BarHeight();                 // at the theme's scale
    static constexpr float kMargin = 20;  // from the screen's sides and bottom (the colony's parts keep clear of it)
    static constexpr float kEntryWidth = 130;  // the workshop and equipment buttons

    engine::Panel* bar = nullptr;
    engine::Button* colonyTab = nullptr;
    engine::Button* worksTab = nullptr;
    engine::Button* workshopBt = nullptr;
    engine::Button* equipmentBt = nullptr;
    std::vector<std::pair<engine::Widget*, engine::Button*>> tabs;  // each tab's screen part and button
    int current = 0;

    void Awake() override;
    void Start() override { Show(current); }
    void Update() override;  // follows the colony's current tab
    void Show(int index);
    nlohmann::ordered_json Dump() const override { return {{"current", current}}; }
};
