#pragma once
#include <string>
#include <vector>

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
class BoostManager : public engine::Behaviour {
public:
    struct BoostState {
        int boostId = 0;
        float time = 0;  // seconds left
        BoostState() = default;
        BoostState(int id, int minutes) : boostId(id), time(static_cast<float>(minutes) * 60.f) {}
    };

    static BoostManager* Instance();

    std::vector<BoostState> activeBoost;
    std::vector<Boost> boostList;
    int shownBoost = -1;  // the kind whose description is open, -1 for none
    int craftBoost = 0;
    int tapBoost = 0;
    int expBoost = 0;
    int buildBoost = 0;
    MiscFunc::AwayMark pauseTime;  // taken on going to the background
    bool pause = false;
    bool namesLocalized = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override { ColonyTicker::Instance().FixedStep(); }
    void Update() override;
    void OnApplicationPause(bool paused) override;
    nlohmann::ordered_json Dump() const override;

    void UseBoost(int ind);
    void StartFromLoadedData(float timePassed);
    void ReduceTimeByIdle(int time);
    void OnBoostClick(int ind);
    void CloseDescription();
    void CalculateTotals();
    // "4:05": whole minutes, a colon and two-digit seconds.
    static std::string TimeText(float seconds);

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void StartRoutineBody();
    engine::Connection startupStep_;
    // The ticker's boosts stage.
    void Countdown(float seconds);
    bool counting_ = false;
    engine::Connection boostsStage_;
    engine::Routine LocalizeNames();
};
