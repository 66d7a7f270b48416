#pragma once

// Managers above core that the game manager and the workshop and equipment rules call: the
// quests, the review prompt and the guided practice. Each implements its interface beside
// Behaviour; callers find it through engine::Instance<...>() and skip it when absent.

// QuestManager: starts quest `ind` (the first start's quest is 0).
class IQuestStarter {
public:
    virtual ~IQuestStarter() = default;
    virtual void StartQuest(int ind) = 0;
};

// RewiewManager: the prompt asking for a review.
class IReviewPrompt {
public:
    virtual ~IReviewPrompt() = default;
    virtual void OpenReviewDialog() = 0;
};

// PracticeLogic: the guided practice's step `ind` (0 the welcome, 5 the workshop's tab, 8 the
// second character's slot).
class IPracticeSteps {
public:
    virtual ~IPracticeSteps() = default;
    virtual void StartPractice(int ind) = 0;
};
