#pragma once
#include <array>
#include <functional>
#include <memory>

#include "platform/signal.h"

// The colony screen's start-up, in one order, on the frame its saved state is delivered (or at
// once when the screen has no save pipeline). Each manager connects its start-up step here from
// its Start, keeping the connection as a member; the first manager Update that finds the state
// delivered runs every connected step in this order, absent managers skipped:
//
//   GameManager          the clock's catch-up for the time away, health within the hideout's maximum
//   BuildingsManager     the build-time tables, the levels
//   LevelGenerator       the day's camps
//   WorksGUIController   the tap streak's catch-up
//   Works                the references it reads
//   MainInventoryManager the warehouse from its saved codes
//   CharacterInventory   the worn items from their saved codes
//   CraftLogic           the craft queue's catch-up
//   BoostManager         the boosts' catch-up
//   BuildingsLogic       the upgrades' catch-up
//   EventManager         old threats cleared, a battle's result applied
//   SkillsAndBonusManager the bonuses, the income rates and the income of the time away
//
// (the order the waits of the earlier start-up gave them). So the first frame after delivery
// shows the colony whole: counters, income rates, upgrades and crafts caught up. Each connected
// step runs once; one connected after the others ran (a manager added later, the next screen's)
// runs at the next Update that finds the state delivered.
//
// One per engine, held as an engine service.
class ColonyStartup : public std::enable_shared_from_this<ColonyStartup> {
public:
    enum class Step {
        GameManager,
        Buildings,
        Levels,
        WorkTaps,
        Works,
        Warehouse,
        Equipment,
        Crafting,
        Boosts,
        Construction,
        Threats,
        Bonuses,
    };
    static constexpr size_t kSteps = 12;

    static ColonyStartup& Instance();

    [[nodiscard]] engine::Connection Connect(Step step, std::function<void()> run);
    // Runs the steps not run yet, in order, once the screen's state is there.
    void RunIfReady();

private:
    std::array<engine::Signal<>, kSteps> steps_;
    bool pending_ = false;
};
