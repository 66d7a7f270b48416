#pragma once
#include <array>
#include <functional>
#include <memory>

#include "platform/signal.h"

// The colony screen's start-up, in one order, on the call that delivers its saved state. Each
// manager connects its start-up step here from its Start, keeping the connection as a member.
// The save pipeline calls Run once the delivery has applied every row or a new game has begun
// (a delivery that failed reopens the screen, whose pipeline delivers the next best); a screen
// with no pipeline runs it on its first frame, once its objects have started. Every connected
// step runs then, in this order, absent managers skipped:
//
//   GameManager          the clock's catch-up for the time away, health within the hideout's maximum
//   BuildingsManager     the build-time tables, the levels
//   LevelGenerator       the day's camps
//   WorksGUIController   the tap streak's catch-up
//   SkillManager         the characters' class panels
//   ToolItemsManager     the tools' power and income factor, before any copy of a tool is made
//   Works                the references it reads
//   MainInventoryManager the warehouse from its saved codes
//   CharacterInventory   the worn items from their saved codes
//   CraftLogic           the craft queue's catch-up
//   BoostManager         the boosts' catch-up
//   BuildingsLogic       the upgrades' catch-up
//   EventManager         old threats cleared, a battle's result applied
//   SkillsAndBonusManager the bonuses, the income rates and the income of the time away
//   EventGenerator       its rule starts: the first threat once the colony's clock is past the start
//   QuestManager         the active quest's tasks checked against the whole colony
//   DailyRewardController the day's test against the last save's time
//   MarketController     the saved offer looked up, the trader's catch-up for the time away
//   CaveController       a cave's result applied, the caves' waves drawn
//   StatisticsLogic      the play time's counter
//   Notifications        the reminders' cadence, over the colony as it now stands
//
// (the order the waits of the earlier start-up gave them; the event generator comes after the
// colony's own steps so its first threat meets a whole colony). So the first frame after delivery shows the colony whole:
// counters, income rates, upgrades and crafts caught up. Each connected step runs once. One
// connected once its screen's state is there (a manager added later) runs on that frame, after
// the objects' starts; the next screen's run with that screen's delivery.
//
// One per engine, held as an engine service.
class ColonyStartup : public std::enable_shared_from_this<ColonyStartup> {
public:
    enum class Step {
        GameManager,
        Buildings,
        Levels,
        WorkTaps,
        Skills,
        Tools,
        Works,
        Warehouse,
        Equipment,
        Crafting,
        Boosts,
        Construction,
        Threats,
        Bonuses,
        Events,
        Quests,
        DailyReward,
        Market,
        Caves,
        Statistics,
        Reminders,
    };
    static constexpr size_t kSteps = 21;

    static ColonyStartup& Instance();

    [[nodiscard]] engine::Connection Connect(Step step, std::function<void()> run);
    // Runs the steps not run yet, in order: the save pipeline's call once the state is delivered.
    void Run();

private:
    // The start-up of a screen whose state needs no delivery (or is there already) runs once the
    // frame's objects have started: one run for every step connected before it.
    void RunAfterStarts();
    std::array<engine::Signal<>, kSteps> steps_;
    std::weak_ptr<int> cue_;  // a run waiting for the starts (gone with its screen if that closes first)
};
