#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

// The active quest: a strip over the top of the colony's ground with its title and how many
// tasks are met (lit and pulsing once it can be handed in); a tap opens the quest dialog with
// each task in its colour, the reward line and the hand-in button. Also the two notices the
// quest manager raises: the first quest done, and the coming attack of the third quest.
class QuestPanelView : public engine::Behaviour {
public:
    // The colours of a task line: met, still to do, optional.
    static constexpr engine::Color kDone{0.3f, 0.9f, 0.3f, 1};
    static constexpr engine::Color kToDo{0.9f, 0.3f, 0.3f, 1};
    static constexpr engine::Color kOptional{0.5f, 0.45f, 0.9f, 1};

    engine::Button* questStrip = nullptr;  // "MainScene/colony/ground/questStrip"
    engine::Text* stripName = nullptr;
    engine::Text* stripProgress = nullptr;
    engine::Image* stripIcon = nullptr;

    engine::Panel* questCanvas = nullptr;  // the quest dialog, while open
    engine::Text* questNameText = nullptr;
    engine::Widget* textsList = nullptr;   // one line per task
    engine::Text* questRewardText = nullptr;
    engine::Button* questCompleteBt = nullptr;
    engine::Panel* firstQuestDoneCanvas = nullptr;
    engine::Panel* eventAlertCanvas = nullptr;

    void Start() override;
    void Update() override;
    // Opens the quest dialog, as a tap on the strip does.
    void OpenQuest();

private:
    void Sync();
    void ShowStrip();
    void FillQuest();
    void OpenFirstQuestDone();
    void OpenEventAlert();
    engine::Connection changed_;
    bool dirty_ = true;
    std::string shownLines_;  // what the dialog's lines show, to rebuild them when it changes
};
