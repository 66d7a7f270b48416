#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/date_time.h"
#include "platform/widgets.h"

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

class BoostObject;

// The running boosts: their per-kind totals, countdown, catch-up and badges.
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
    engine::Widget* boostRoot = nullptr;
    std::vector<BoostObject*> boostObjs;
    engine::Panel* boostDiscDialog = nullptr;
    engine::Text* boostDiscName = nullptr;
    engine::Text* boostDiscText = nullptr;
    int craftBoost = 0;
    int tapBoost = 0;
    int expBoost = 0;
    int buildBoost = 0;
    engine::DateTime pauseTime = engine::DateTime::MinValue();
    bool pause = false;
    bool namesLocalized = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

    void UseBoost(int ind);
    void StartFromLoadedData(float timePassed);
    void ReduceTimeByIdle(int time);
    void OnBoostClick(int ind);
    void BuildBoostGui();
    void CalculateTotals();
    // "4:05": whole minutes, a colon and two-digit seconds.
    static std::string TimeText(float seconds);

private:
    engine::Routine StartRoutineBody();
    engine::Routine Countdown();
    engine::Routine LocalizeNames();
    bool started_ = false;
};

// One badge of a running boost.
class BoostObject : public engine::Behaviour {
public:
    BoostManager::BoostState* boostState = nullptr;
    size_t stateIndex = 0;
    engine::Button* button = nullptr;
    engine::Text* timeText = nullptr;

    void Update() override;
    void OnBoostClick();
};
