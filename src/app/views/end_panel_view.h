#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

class SandboxBattleManager;

// The end of a wave, on the modal stack: victory or defeat, the experience, and the next
// wave, another try or the way back.
class EndPanelView : public engine::Behaviour {
public:
    SandboxBattleManager* manager = nullptr;
    engine::Panel* endDialog = nullptr;
    engine::Text* endTitle = nullptr;
    engine::Text* endText = nullptr;
    engine::Text* endExp = nullptr;
    engine::Button* nextBt = nullptr;
    engine::Button* retryBt = nullptr;
    engine::Button* backBt = nullptr;

    void Start() override;

private:
    void ShowEnd(bool win);
    void Close();
};
