#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/colony_model.h"
#include "core/colony_prompts.h"
#include "platform/behaviour.h"
#include "platform/signal.h"
#include "quests/quest.h"

// The chain of introductory quests: one active quest, its tasks checked when the colony changes,
// the hand-in that pays its rewards and starts the next, the guidance of the first quest, and the
// two threat buttons of the colony screen (events, attack) that the chain unlocks.
//
// A view shows the panel from these fields and calls the commands; it learns of every change
// through `changed`.
class QuestManager : public engine::Behaviour, public IQuestStarter {
public:
    static QuestManager* Instance();

    static constexpr int kChainLength = 7;      // quests 0..6; any later index is the placeholder
    static constexpr int kPlaceholderId = 999;  // no tasks, never completes, stays for good
    enum EvAtBt { EVENTS_BT = 0, ATTACK_BT = 1 };

    // The active quest (saved whole); null until the chain starts or a save brings one.
    std::shared_ptr<Quest> quest;
    // Whether the events button and the attack button are open to the player (saved).
    std::vector<bool> evAtBtEnable = std::vector<bool>(2, false);
    // Every flag of the active quest is set and it waits for the hand-in.
    bool questCompleted = false;
    // The guidance screen shown when the first quest is done (closed by the player).
    bool firstQuestDoneShown = false;
    // The notice of the quest's threat (closed by OnEventAlertBtClick).
    bool eventAlertShown = false;

    // Told after any change the panel shows: a new quest, a task met, found complete, handed in,
    // a button unlocked, a notice shown or closed.
    engine::Signal<> changed;

    void Awake() override;
    void Start() override;
    nlohmann::ordered_json Dump() const override;

    // Builds quest `ind` of the chain (the placeholder from kChainLength on) and makes it active.
    // Waits for the texts first when they are not ready yet.
    void StartQuest(int ind) override;
    // The hand-in button: pays every reward in order and starts the next quest. Refused (with the
    // reason) while the quest is not complete.
    ColonyResult OnGetRewardBtClick();
    void OnEventAlertBtClick();
    void CloseFirstQuestDone();

    // What the panel shows, in display order: each task's text, whether it is mandatory and done.
    struct TaskLine {
        std::string text;
        bool mandatory = true;
        bool done = false;
    };
    std::vector<TaskLine> TaskLines() const;
    std::string QuestName() const;
    // "Reward:\n" and the first reward's text; empty when the quest pays nothing (the placeholder).
    std::string RewardLine() const;
    // Whether a threat button is open, and when it is not, why (in the chosen language).
    bool ButtonEnabled(EvAtBt bt) const;
    std::string ButtonRequirement(EvAtBt bt) const;

    // Tests every task against the colony now and sets the flags of those met (a flag once set
    // stays set); finds the quest complete when every flag is. Run on each change the colony tells.
    void CheckTasks();

private:
    // The start-up step: listens to what the tasks read, checks them, starts the guidance.
    void StartSteps();
    void Listen();
    void BuildQuest(int ind);
    engine::Routine StartWhenTextsReady(int ind);
    engine::Routine ShowFirstQuestDone();
    // The first quest's guidance: the practice step that the quest's progress asks for, once each
    // (and again when the practice moves, which may have been elsewhere when it was asked).
    void Guide();
    engine::Connection startupStep_;
    std::vector<engine::Connection> sources_;
    engine::RoutineId startWait_ = 0;
    bool startWaiting_ = false;
    int guidedStep_ = -1;
    bool checking_ = false;
};
