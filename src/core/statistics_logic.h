#pragma once
#include <optional>

#include "platform/behaviour.h"
#include "platform/signal.h"

// How long the player has played this colony and how old it is. The play time counts a second
// of real time at a time while the colony screen runs in the foreground: the background stops
// every clock, and other screens have no counter. The panel is a view that reads the fields.
class StatisticsLogic : public engine::Behaviour {
public:
    static StatisticsLogic* Instance();

    // Saved as `statistic` of the game state.
    struct Statistic {
        int gameTime = 0;     // seconds of real time played
        int overallTime = 0;  // kept as the save brings it; no rule changes it
    };
    Statistic statistic;
    bool panelShown = false;  // the statistics panel is open

    void Start() override;
    nlohmann::ordered_json Dump() const override;

    void OnStatsBtClick();
    void OnStatBgClick();
    // Seconds from the colony's founding (the game manager's startTime) to now; none while the
    // colony has no start time it can read.
    std::optional<int> ColonyAge() const;

private:
    engine::Routine Counter();
    engine::Connection startupStep_;
};
