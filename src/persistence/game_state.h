#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/game_time.h"
#include "core/threat.h"
#include "platform/date_time.h"
#include "quests/quest.h"
#include "quests/reward.h"
#include "quests/task.h"

// Classes, chosen skills and skill levels of the three characters.
struct SkillState {
    std::vector<int> skillLvls = std::vector<int>(30);
    std::vector<int> charClasses = std::vector<int>(3);
    std::vector<std::optional<std::vector<int>>> charSkillsId = std::vector<std::optional<std::vector<int>>>(3);
};

// One running boost.
struct BoostState {
    int boostId = 0;
    float time = 0;  // seconds left
};

// The travelling trader.
struct MarketState {
    float traiderCd = 0;
    std::optional<std::vector<int>> itemList;
    float goneTime = 0;
    bool traderIsHere = false;
    std::vector<int> itemsPriceList = std::vector<int>(3);
    std::vector<bool> hasBought = std::vector<bool>(4);
};

// Play-time statistics.
struct Statistic {
    int gameTime = 0;
    int overallTime = 0;
};

// The whole game as it is saved, carried between screens and delivered back.
// Members are in the order of the file; "absent" members are optional or null.
struct GameState {
    static constexpr int kWarehouseSlots = 100;

    std::vector<int> charactersWeapon = std::vector<int>(3);
    std::vector<int> charactersArmor = std::vector<int>(3);
    std::vector<int> charactersTools = std::vector<int>(6);
    std::vector<int> charLvls = std::vector<int>(3);
    std::vector<int> warehouseInvent = std::vector<int>(kWarehouseSlots);
    std::vector<int> resoures = std::vector<int>(11);
    std::vector<int> buildsLevels = std::vector<int>(6);
    std::vector<bool> buildsState = std::vector<bool>(6);
    std::vector<float> bildsTime = std::vector<float>(6);
    std::vector<bool> worksState = std::vector<bool>(20);
    std::vector<float> worksTime = std::vector<float>(20);
    std::string timeOfSave;
    std::string timeOfStart;
    std::vector<std::optional<EventState>> events;  // an item may be absent
    int health = 0;
    std::optional<std::vector<int>> craftItemCode;
    int craftItemTime = 0;
    int colonyLvl = 0;
    int colonyExp = 0;
    std::vector<int> char1Skills = std::vector<int>(2);
    std::vector<int> char2Skills = std::vector<int>(2);
    std::vector<int> char3Skills = std::vector<int>(2);
    std::vector<int> charClasses = std::vector<int>(3);
    float healthTimer = 0;
    std::vector<float> resTimer = std::vector<float>(10);
    std::shared_ptr<Quest> quest;
    int lastCompletedLvl = 0;
    GameTime attackTime;
    bool eventGeneratorIsEnable = false;
    bool timeSkip = false;
    GameTime gameTime;
    int coinCount = 0;
    int speedBoost = 0;
    engine::DateTime speedBoostStart;
    std::vector<bool> evAtBtEnable = std::vector<bool>(2);
    std::vector<GameTime> attacksTimer = std::vector<GameTime>(25);
    int takenDamage = 0;
    int attackInd = -1;
    GameTime leaveEventTime;
    std::optional<std::vector<std::shared_ptr<Attack>>> dailyEvents;
    std::optional<std::vector<std::shared_ptr<Attack>>> levels;
    std::optional<std::vector<int>> dailyComplete;
    bool workFirstTap = false;
    bool audioState = false;
    bool wkReward = false;
    std::optional<std::vector<int>> buildMaxLvl;
    std::shared_ptr<SkillState> skillState;
    bool essenceBonusTaken = false;
    int healthBonus = 0;
    int minDamageBonus = 0;
    int maxDamageBonus = 0;
    int workCountBonus = 0;
    int workTapBonus = 0;
    int buildSpeedBonus = 0;
    int craftSpeedBonus = 0;
    int toolIncomeBonus = 0;
    int speedBonus = 0;
    int defenceBonus = 0;
    int damageBonus = 0;
    int towerDamageBonus = 0;
    int wallHealthBonus = 0;
    int colonyFreePoints = 0;
    int colonySpendPoints = 0;
    int dailyRewardRow = 0;
    std::optional<std::vector<int>> chestCount;
    std::vector<bool> mineCaveCompleted = std::vector<bool>(5);
    int workBoostCd = 0;
    std::vector<std::optional<BoostState>> boostStates;  // an item may be absent
    std::optional<std::string> vers;
    std::shared_ptr<MarketState> marketState;
    std::shared_ptr<Statistic> statistic;
    // The latest wall-clock moment the colony has seen, at or after every save so far: a
    // clock set back and then right again credits only the time beyond it. Older files
    // have none (absent, left out).
    std::optional<engine::DateTime> latestSeenTime;
    // Item codes a reward paid into a full warehouse, stored when there is room, in order.
    // Absent (left out) when none waits; older files have none.
    std::optional<std::vector<int>> waitingItems;
};

// The XML file form of the record ("save.txt", "reserveSave.txt"). One descriptor table per
// record drives the writer, the reader, the report's JSON and the capture's clean-up.
namespace GameStateFile {
// Writes the document. False with `error` when the record holds what the file cannot
// carry (a chest reward, text XML cannot hold, an enumeration value outside its names).
bool Write(const GameState& state, std::string& out, std::string& error);
// Reads a document. Unknown elements are skipped, missing ones keep the constructor's
// values; values that are not what their element holds (text for a number, a number out
// of range, an unknown name) make the whole read fail with a message naming the element;
// only a quest's task or reward of an unknown kind is left out (logged), its flags fitted.
bool Read(const std::string& text, GameState& out, std::string& error);
// The record as JSON for error reports: members under their file names, absent ones null.
nlohmann::ordered_json ToJson(const GameState& state);
// Replaces what the file cannot carry (characters XML 1.0 refuses, invalid UTF-8, an
// enumeration value outside its names) and says what was replaced, one line each.
std::vector<std::string> Clean(GameState& state);
// The record's members in the order of the file.
std::vector<std::string> MemberNames();
// A quest of its own: its tasks, rewards and a task's event copied, not shared, and one flag per
// task when it has flags (missing ones false). With `leftOut`, entries the file cannot hold (a
// chest reward) are left out of the copy, with their flags, and named there, one line each.
std::shared_ptr<Quest> CopyQuest(const Quest& quest, std::vector<std::string>* leftOut = nullptr);
// Checks every member against the bounds of its row, in the order of the file; throws
// GameStateCheck::OutOfBounds naming the first value out of them (GameStateCheck::FirstProblem).
void CheckBounds(const GameState& state);
// Files larger than this are refused before they are parsed.
inline constexpr size_t kMaxFileBytes = 4u << 20;
}  // namespace GameStateFile
