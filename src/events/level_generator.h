#pragma once
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/colony_threats.h"
#include "core/threat.h"
#include "platform/behaviour.h"

class EventGenerator;
class IReward;

// The levels of the level map: their enemy waves, rewards, essence and enemy walls, built
// from a start power that grows by a step per level, and halved once a level is won.
class LevelGenerator : public engine::Behaviour, public IColonyLevels {
public:
    static LevelGenerator* Instance();

    static constexpr float kDefaultStartPower = 6.0f;
    static constexpr float kDefaultPowerDelta = 1.5f;
    static constexpr int kDefaultLevelCount = 120;
    static constexpr int kMinLevelCount = 120;
    static constexpr int kMaxLevelCount = 200;

    float powerDelta = kDefaultPowerDelta;
    float startPower = kDefaultStartPower;
    EventGenerator* eventGenerator = nullptr;
    int levelCount = kDefaultLevelCount;
    std::vector<std::shared_ptr<Attack>> levels;
    std::array<float, kMaxLevelCount> powers{};
    bool started = false;  // the start routine has run to its end

    // Takes startPower, powerDelta and levelCount from the content; a value it refuses keeps
    // the shipped default and is named in `error`.
    bool LoadContent(const nlohmann::json& content, std::string& error);

    void Awake() override;
    void Start() override;
    nlohmann::ordered_json Dump() const override;

    void CreateLevels();
    void DailyRebuild();
    void RebuildLevel(int ind);
    void EssencingLevel(int ind) override;
    std::shared_ptr<IReward> GenerateReward(float power);
    void SetNewDaily() override;
    void SaveLevels() {}
    int LastCompletedLvl() const override;

    // The level's essence when it has not been won: 20 on every fifth level, else 5.
    static int EssenceOf(int ind) { return ind != 0 && (ind + 1) % 5 == 0 ? 20 : 5; }

private:
    engine::Routine StartRoutineBody();
    std::shared_ptr<Attack> MakeLevel(int i, float power, bool won);
    // The level at `ind`, or none with a logged reason.
    Attack* LevelAt(int ind, const char* who);
};
