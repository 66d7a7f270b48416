#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/colony_model.h"
#include "core/colony_ticker.h"
#include "platform/behaviour.h"
#include "core/misc_func.h"
#include "platform/date_time.h"

// One kind of boost the colony can run.
struct Boost {
    enum BoostType : int { TAP_BOOST = 0, CRAFT_BOOST = 1, BUILD_BOOST = 2, EXP_BOOST = 3 };
    std::string name;   // localization key until localized
    std::string discr;  // likewise
    int time = 0;       // minutes
    int power = 0;      // percent
    BoostType type = TAP_BOOST;
    std::string sprite;
};

// The running boosts: their per-kind totals, countdown and catch-up. The boost
// strip shows a badge per running boost and the description asked for.
//
// The running list and the totals are read-only faces: a boost starts (UseBoost), comes with a
// save (Deliver) or ends (its countdown, the time away), and each of these derives the totals
// once and tells `totalsChanged` when they moved, so the build times and the like follow the
// change instead of reading the list every frame.
class BoostManager : public engine::Behaviour {
public:
    struct BoostState {
        int boostId = 0;
        float time = 0;  // seconds left
        BoostState() = default;
        BoostState(int id, int minutes) : boostId(id), time(static_cast<float>(minutes) * 60.f) {}
    };

    static BoostManager* Instance();

private:
    // Before the faces that read them.
    std::vector<BoostState> active_;
    std::array<int, 4> totals_{};  // by Boost::BoostType

public:
    const std::vector<BoostState>& activeBoost = active_;
    std::vector<Boost> boostList;
    int shownBoost = -1;  // the kind whose description is open, -1 for none
    const int& craftBoost = totals_[Boost::CRAFT_BOOST];
    const int& tapBoost = totals_[Boost::TAP_BOOST];
    const int& expBoost = totals_[Boost::EXP_BOOST];
    const int& buildBoost = totals_[Boost::BUILD_BOOST];
    MiscFunc::AwayMark pauseTime;  // taken on going to the background
    bool pause = false;
    bool namesLocalized = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override { ColonyTicker::Instance().FixedStep(); }
    void OnApplicationPause(bool paused) override;
    nlohmann::ordered_json Dump() const override;

    // Starts a boost of kind `ind` for its full time.
    ColonyResult UseBoost(int ind);
    // The running boosts become `states`, as a save brought them (kinds and times kept as read;
    // a kind the content lacks counts towards no total, a time run out ends at the next step).
    void Deliver(std::vector<BoostState> states);
    void StartFromLoadedData(float timePassed);
    void ReduceTimeByIdle(int time);
    void OnBoostClick(int ind);
    void CloseDescription();
    // Told after a change of the running boosts moved a total.
    engine::Signal<> totalsChanged;
    // How many times the totals were derived, for the tests and the dump.
    int totalsCalculations = 0;
    // "4:05": whole minutes, a colon and two-digit seconds.
    static std::string TimeText(float seconds);

private:
    // The totals from the running list, once per change of it; tells when they moved.
    void CalculateTotals();
    // Ends the boosts whose time ran out; true when any did.
    bool DropEnded();
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void StartRoutineBody();
    engine::Connection startupStep_;
    // The ticker's boosts stage.
    void Countdown(float seconds);
    bool counting_ = false;
    engine::Connection boostsStage_;
    engine::Routine LocalizeNames();
};
