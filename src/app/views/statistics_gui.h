#pragma once
#include "core/statistics_logic.h"
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The statistics panel, on the modal stack while StatisticsLogic says it is shown: the time
// played and the colony's age as clock texts, kept current every frame while open.
class StatisticsGUI : public engine::Behaviour {
public:
    engine::Panel* root = nullptr;  // open while shown
    engine::Text* gameTime = nullptr;
    engine::Text* overallTime = nullptr;
    bool isOpen = false;

    void Update() override;
    nlohmann::ordered_json Dump() const override;

    void ShowDialog();
    void HideDialog();
    void SetValues(const StatisticsLogic::Statistic& statistics);
};
