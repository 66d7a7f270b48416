#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/colony_model.h"
#include "core/constants.h"
#include "platform/behaviour.h"
#include "platform/signal.h"
#include "ui/sound_factory.h"

class BuildingsLogic;
class BuildingsManager;
class IEconomyBonusSource;

// One of the colony's works: it produces its material over game time and on taps.
struct Work {
    std::string workName;  // a localization key until localization is ready
    int workCode = 0;
    Constants::ResourseType resType = Constants::SIMPLE;
    int mineLvlReq = 0;
    bool isAvailable = false;
    bool mineIsMeetRequirements = false;
    int baseSpeed = 0;
    int tapPower = 0;
    SoundFactory::WorkSoundType soundType = SoundFactory::WorkSoundType::NONE;
    std::string sprite;  // the row's picture
};

// The six works in display order, their availability and their power.
class Works : public engine::Behaviour {
public:
    static Works* Instance();

    std::vector<Work> works;
    std::vector<Work> tempWorks;
    std::array<bool, 5> mineCaveCompleted{};
    BuildingsLogic* buildingLogic = nullptr;
    BuildingsManager* buildingsManager = nullptr;
    IEconomyBonusSource* bonusLogic = nullptr;
    bool firstTap = true;
    // A work became available, or its mine requirement was met or lost.
    engine::Signal<> availabilityChanged;
    bool namesLocalized = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    int GetWorkPower(Constants::ResourseType r) const;
    int GetWorkTapPower(Constants::ResourseType r) const;
    void RecalculateReward() {}
    // The cave that guards work `work` (1..5) was cleared. Its entry is set and the works' next
    // Update opens the work (once the mine level allows); refused for another number.
    ColonyResult CompleteMineCave(int work);
    // Rebuilds `works` by ascending workCode; on equal codes the earlier entry wins.
    void OrderWorks();
    // True when the MINE level doubles the power of material r.
    static bool MineDoubles(int mineLvl, int r);

private:
    engine::Routine LocalizeNames();
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void StartRoutineBody();
    engine::Connection startupStep_;
};
