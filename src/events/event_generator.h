#pragma once
#include <memory>
#include <vector>

#include "core/colony_threats.h"
#include "core/game_time.h"
#include "core/threat.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

class UnitsManager;
namespace engine {
class Random;
}
class EventManager;
class GameManager;

// Brings events to the colony on its clock once the first half hour of a new game has passed,
// one 600 s ahead at a time, and composes the enemy waves of every kind of threat.
class EventGenerator : public engine::Behaviour, public ISuddenAttack {
public:
    static EventGenerator* Instance();

    static constexpr int kStartThreshold = 1820;  // in-game seconds after day 1, 12:00:00
    static constexpr int kEventLead = 600;
    static constexpr int kRegenerationMargin = 60;
    static constexpr int kEventEssence = 2;  // what an event pays, fought won or lost

    UnitsManager* unitsManager = nullptr;
    bool isEnable = false;
    GameManager* gameManager = nullptr;
    EventManager* eventManager = nullptr;
    GameTime attackEventTime;
    // What the screen shows (the views read these).
    bool eventAlertShown = false;  // the alert that events have begun
    bool eventsBtEnabled = false;
    bool suddenBannerShown = false;
    engine::Signal<> noticesChanged;  // one of the three above changed

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // The strength of events: lastCompletedLvl * 1.35 + 6.
    static float EventStrength();
    std::shared_ptr<Event> GenerateEvent();
    // In-game seconds until the next event arrives, for a colony with none pending: it is made
    // a margin after the last one's time and set a lead ahead of then.
    int SecondsToNextEvent() const;
    std::vector<std::vector<int>> GenerateStacksByPower(float power, Threat::ThreatType type);
    std::vector<std::vector<int>> GenerateCustomStacksByPower(float startPower, float powerDelta, int waveCount);
    // The same waves from a stream of the caller's (the caves draw theirs at every colony start
    // and leave the rules' stream where it was).
    static std::vector<std::vector<int>> CustomStacksByPower(float startPower, float powerDelta, int waveCount,
                                                             const UnitsManager* units, engine::Random& rand);
    void SetSuddenAttack(int power, int seconds) override;
    void SetTest();
    void OnDebugBtClick();
    void CloseEventAlert();
    void CloseSuddenBanner();

    // The composer on the catalogue there is (none: every id is an empty record).
    static std::vector<std::vector<int>> StacksByPower(float power, Threat::ThreatType type, const UnitsManager* units);
    // The same, drawn from `rand` (a camp's own generator) instead of the rules' stream.
    static std::vector<std::vector<int>> StacksByPower(float power, Threat::ThreatType type, const UnitsManager* units,
                                                       engine::Random& rand);

private:
    engine::Routine SwitchOnRoutine();
    engine::Connection startupStep_;
    engine::Routine SuddenAttackRoutine(int seconds);
    bool PastStartThreshold() const;
    void AddToEvents(std::shared_ptr<Event> ev);
};
