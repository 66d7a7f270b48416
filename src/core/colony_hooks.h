#pragma once
#include <functional>
#include <string>

#include "core/game_time.h"

// Calls from the colony's managers into managers the colony screen does not have
// yet (quests, the tutorial, the review prompt, the top messages, crafting, chests). Each is empty until its
// manager arrives and sets it; an empty hook is skipped, as an absent manager is.
namespace ColonyHooks {

inline std::function<void(int)> startQuest;                     // QuestManager.StartQuest
inline std::function<void()> openReviewDialog;                  // RewiewManager.OpenReviewDialog
inline std::function<void(int)> startPractice;                  // PracticeLogic.StartPractice
inline std::function<void(const std::string&)> topMessage;      // TopMessageManager.StartMessage
inline std::function<void()> rebuildCraftList;                  // CraftLogic: a new workshop level
inline std::function<void()> onCraftAdCompleted;                // CraftLogic.OnAdCompleted
inline std::function<void()> endCraftByAd;                      // the crafting advert button's last dot
inline std::function<void()> onMarketAdComplete;                // MarketController.OnAdComplete
inline std::function<void()> onRandomAdComplete;                // RandomAd.OnAdComplete
inline std::function<void(int)> startCaveBattle;                // caves: the cave that guards work i
inline std::function<void()> announceNewSkills;                 // SkillManager: a new training ground level
inline std::function<void(int)> addChest;                       // ChestManager: one more chest of a kind

// Empties every hook (a test's engine goes, and with it whatever set them).
inline void Reset() {
    startQuest = nullptr;
    openReviewDialog = nullptr;
    startPractice = nullptr;
    topMessage = nullptr;
    rebuildCraftList = nullptr;
    onCraftAdCompleted = nullptr;
    endCraftByAd = nullptr;
    onMarketAdComplete = nullptr;
    onRandomAdComplete = nullptr;
    startCaveBattle = nullptr;
    announceNewSkills = nullptr;
    addChest = nullptr;
}

template <typename F, typename... Args>
void Call(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace ColonyHooks
