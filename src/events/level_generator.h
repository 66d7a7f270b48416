#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/colony_threats.h"
#include "core/threat.h"
#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/date_time.h"

class EventGenerator;
class IReward;
namespace engine {
class Random;
}

// The levels of the level map: their enemy waves, rewards, essence and enemy walls, built
// from a start power that grows by a step per level, and halved once a level is won.
// A camp's waves and reward are drawn from a generator of its own, seeded by the calendar
// day and the camp's index: the camp previewed is the camp fought, whatever the visits and
// restarts of that day, and building the list never moves the rules' stream.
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
    int64_t levelsDay = -1;  // the calendar day the list was drawn for; -1 until it is known

    // Takes startPower, powerDelta and levelCount from the content; a value it refuses keeps
    // the shipped default and is named in `error`.
    bool LoadContent(const nlohmann::json& content, std::string& error);

    void Awake() override;
    void Start() override;
    // A new calendar day while the colony is open (midnight, or a clock set forward) brings the
    // day's rebuild.
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // Every level for a new colony, drawn for today.
    void CreateLevels();
    // The day's rebuild: every level drawn again for today from the progress (won levels halved).
    // The start routine calls it on the first start of a calendar day, the colony at midnight, the
    // daily reward when it is given; within one day it draws the same camps again.
    void DailyRebuild() override;
    void RebuildLevel(int ind);
    void EssencingLevel(int ind) override;
    std::shared_ptr<IReward> GenerateReward(float power, engine::Random& rand);
    void SetNewDaily() override;
    void SaveLevels() {}
    int LastCompletedLvl() const override;

    // The level's essence when it has not been won: 20 on every fifth level, else 5.
    static int EssenceOf(int ind) { return ind != 0 && (ind + 1) % 5 == 0 ? 20 : 5; }
    // The local calendar day of a moment, counted in days from 0001-01-01.
    static int64_t CalendarDay(const engine::DateTime& t);
    // The seed of camp `ind`'s draws on calendar day `day` (`salt` keeps the waves and the
    // reward apart).
    static uint64_t CampSeed(int64_t day, int ind, uint64_t salt);

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void StartRoutineBody();
    engine::Connection startupStep_;
    std::shared_ptr<Attack> MakeLevel(int i, float power, bool won, int64_t day);
    void BuildLevels(int lastWon);
    int64_t Today() const;
    // The last save (or the capture the colony came back with) was made today.
    bool SavedToday() const;
    // The level at `ind`, or none with a logged reason.
    Attack* LevelAt(int ind, const char* who);
};
