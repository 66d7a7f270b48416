#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The dialog of what came in while the game was away, on the modal stack: a card per
// material and two buttons that take it. It opens and closes with SkillsAndBonusManager's
// `idleIncomeDialogOpen`.
class IdleIncomeView : public engine::Behaviour {
public:
    static IdleIncomeView* Instance();

    engine::Panel* idleIncomeDialog = nullptr;  // open while the dialog shows; "window/items" holds the cards

    void Update() override;

private:
    void Open();
};
