/*
 * Draws the camps of the level map and keeps them in step with the calendar day. Awake reads the
 * numbers that shape the list; the start step then creates it, draws it again or keeps the saved
 * one, and Update redraws it when the day changes. BuildLevels raises the power step by step while
 * MakeLevel fills each camp from random streams seeded by CampSeed. Between redraws, RebuildLevel
 * and EssencingLevel change single levels in place.
 */
#include "events/level_generator.h"

#include <cmath>

#include "battle/units_manager.h"
#include "core/colony_startup.h"
#include "core/colony_state.h"
#include "core/game_manager.h"
#include "economy/content.h"
#include "economy/resourses_manager.h"
#include "events/event_generator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "quests/reward.h"

LevelGenerator* LevelGenerator::Instance() { return engine::Instance<LevelGenerator>(); }

namespace {

constexpr uint64_t kWavesSalt = 0x57A7E5ULL;
constexpr uint64_t kRewardSalt = 0x4E3A4DULL;

// The SplitMix64 mixing step: inputs that differ by one come out far apart. It relies on unsigned
// overflow wrapping around, so the type must stay uint64_t.
uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

int64_t LevelGenerator::CalendarDay(const engine::DateTime& t) {
    constexpr int64_t kTicksPerDay = 86400 * engine::DateTime::kTicksPerSecond;
    return t.ticks / kTicksPerDay;
}

// Mixing after each part keeps day and index from cancelling out. A plain XOR would give day 4,
// camp 1 and day 5, camp 0 the same seed, 5.
uint64_t LevelGenerator::CampSeed(int64_t day, int ind, uint64_t salt) {
    return SplitMix(SplitMix(SplitMix(static_cast<uint64_t>(day)) ^ static_cast<uint64_t>(ind)) ^ salt);
}

int64_t LevelGenerator::Today() const { return CalendarDay(engine::E().Clock().Now()); }

bool LevelGenerator::SavedToday() const {
    auto* gm = GameManager::Instance();
    engine::DateTime saved;
    // A missing GameManager or a save time that cannot be read counts as not today, which leads
    // the start step to draw the levels again.
    return gm && engine::DateTime::TryParseGeneralText(gm->saveTime, engine::E().Clock().Now().offsetMinutes, saved) &&
           CalendarDay(saved) == Today();
}

bool LevelGenerator::LoadContent(const nlohmann::json& content, std::string& error) {
    bool ok = true;
    auto number = [&](const char* key, float fallback, float& out) {
        // The fallback is written first, so each early return leaves a usable value. A missing key
        // is no error; a value that is not a number, not above 0 or over 1e6 is reported.
        out = fallback;
        if (!content.is_object() || !content.contains(key)) return;
        const auto& v = content[key];
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0 || v.get<double>() > 1e6) {
            error += std::string(error.empty() ? "" : "; ") + key + " must be a positive number; " +
                     std::to_string(fallback) + " is used";
            ok = false;
            return;
        }
        out = v.get<float>();
    };
    number("startPower", kDefaultStartPower, startPower);
    number("powerDelta", kDefaultPowerDelta, powerDelta);
    // The upper limit matters for memory: MakeLevel writes to `powers`, which has kMaxLevelCount
    // slots, without a check of its own.
    levelCount = kDefaultLevelCount;
    if (content.is_object() && content.contains("levelCount")) {
        const auto& v = content["levelCount"];
        // Fewer levels break the start check on level 10; more do not fit the powers.
        if (!v.is_number_integer() || v.get<long long>() < kMinLevelCount || v.get<long long>() > kMaxLevelCount) {
            error += std::string(error.empty() ? "" : "; ") + "levelCount must be a whole number from " +
                     std::to_string(kMinLevelCount) + " to " + std::to_string(kMaxLevelCount) + ", not " + v.dump() +
                     "; " + std::to_string(kDefaultLevelCount) + " is used";
            ok = false;
        } else {
            levelCount = v.get<int>();
        }
    }
    return ok;
}

void LevelGenerator::Awake() {
    std::string error;
    if (!LoadContent(ReadContent("levels.json"), error)) engine::Log::Error("Levels: data/levels.json: " + error);
}

void LevelGenerator::Start() { startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Levels, [this] { StartRoutineBody(); }); }

void LevelGenerator::StartRoutineBody() {
    eventGenerator = EventGenerator::Instance();
    if (levels.empty()) {
        CreateLevels();
    } else {
        // The size and null tests come first, so levels[0] and its waves are read only when they
        // exist.
        bool broken = levels.size() < static_cast<size_t>(kMinLevelCount) || !levels[0] || levels[0]->stack.empty();
        for (const auto& l : levels) broken = broken || !l;
        if (broken) {
            engine::Log::Error("Levels: the saved list of " + std::to_string(levels.size()) +
                               " levels is short or has a gap; the day's levels are drawn again");
            DailyRebuild();
        } else if (!SavedToday()) {
            engine::Log::Info("Levels: a new calendar day since the last save; the day's levels are drawn");
            DailyRebuild();
        } else {
            // The saved camps are today's: they stay as previewed, won and given back.
            levelsDay = Today();
        }
    }
    // Update waits for this; otherwise the initial levelsDay of -1 would make it redraw before the
    // saved list had been judged.
    started = true;
}

void LevelGenerator::Update() {
    // Any difference counts, so a clock set back to an earlier day redraws the list too.
    if (started && levelsDay != Today()) {
        engine::Log::Info("Levels: a new calendar day; the day's levels are drawn");
        DailyRebuild();
    }
}

int LevelGenerator::LastCompletedLvl() const {
    auto* units = UnitsManager::Instance();
    // Without a UnitsManager the answer is -1, which BuildLevels takes as no level won.
    return units ? units->lastCompletedLvl : -1;
}

std::shared_ptr<IReward> LevelGenerator::GenerateReward(float power, engine::Random& rand) {
    // A draw above 0.2 pays resources. A lower one, or a missing ResoursesManager, pays experience
    // of twice the power rounded up: 7.5 gives 15.
    if (static_cast<double>(rand.Value()) > 0.2) {
        std::vector<int> counts(10, 0);
        if (auto* res = ResoursesManager::Instance()) {
            auto [ind, count] = res->GenerateResourseByPower(power, rand);
            // One slot of the ten gets the whole count; an index outside them is dropped and the
            // counts stay zero.
            if (ind >= 0 && ind < 10) counts[static_cast<size_t>(ind)] = count;
            return std::make_shared<ResourseReward>(std::move(counts), "");
        }
    }
    return std::make_shared<ExpReward>(static_cast<int>(std::ceil(2 * power)), "");
}

std::shared_ptr<Attack> LevelGenerator::MakeLevel(int i, float power, bool won, int64_t day) {
    auto level = std::make_shared<Attack>();
    // A won level of power 7.5 pays by 3.75 and shows a power of 4, while its waves are still
    // drawn for 7.5.
    float paid = won ? power * 0.5f : power;
    powers[static_cast<size_t>(i)] = paid;
    engine::Random rewardRand(CampSeed(day, i, kRewardSalt));
    level->reward = GenerateReward(paid, rewardRand);
    level->essenceCount = won ? 0 : 5;
    // The waves keep the level's full strength after it is won, and their own draws: the same
    // camp whether it has been won or not.
    engine::Random wavesRand(CampSeed(day, i, kWavesSalt));
    level->stack = EventGenerator::StacksByPower(power, Threat::ThreatType::ATTACK, UnitsManager::Instance(), wavesRand);
    level->power = static_cast<int>(std::ceil(paid));
    level->type = Threat::ThreatType::ATTACK;
    // Every fifth level has a wall and more essence. The wall's level is i / 5 held between 1 and
    // 10: index 4 gives 1, index 14 gives 2, index 54 and beyond give 10.
    if (i != 0 && (i + 1) % 5 == 0) {
        level->enemyWallLvl = std::clamp(i / 5, 1, 10);
        if (!won) level->essenceCount = 20;
    }
    return level;
}

void LevelGenerator::BuildLevels(int lastWon) {
    // Read once, so a build that runs across midnight seeds all its camps with the same day.
    int64_t day = Today();
    levels.clear();
    float power = startPower;
    for (int i = 0; i < levelCount; ++i) {
        // Levels up to and including `lastWon` are built as won. With the default numbers the
        // powers run 6, 7.5, 9 and so on.
        levels.push_back(MakeLevel(i, power, i <= lastWon, day));
        power += powerDelta;
    }
    levelsDay = day;
}

void LevelGenerator::CreateLevels() { BuildLevels(-1); }

void LevelGenerator::DailyRebuild() {
    eventGenerator = EventGenerator::Instance();
    BuildLevels(LastCompletedLvl());
}

// The pointer belongs to `levels` and must not be kept across a rebuild, which clears the list.
Attack* LevelGenerator::LevelAt(int ind, const char* who) {
    if (ind >= 0 && static_cast<size_t>(ind) < levels.size() && levels[static_cast<size_t>(ind)])
        return levels[static_cast<size_t>(ind)].get();
    engine::Log::Error(std::string("Levels: ") + who + "(" + std::to_string(ind) + ") names no level of the " +
                       std::to_string(levels.size()) + "; nothing changes");
    return nullptr;
}

void LevelGenerator::RebuildLevel(int ind) {
    Attack* level = LevelAt(ind, "RebuildLevel");
    if (!level) return;
    // Halves a level once: index 2 by default has 1.5 * 2 + 6 = 9, becomes 4, and a second win
    // finds 4 instead of 9 and stops here.
    if (level->power != static_cast<int>(std::ceil(powerDelta * static_cast<float>(ind) + startPower))) return;
    level->power = level->power / 2;
    // Uses the day the list was drawn for, so a win applied just after midnight still draws from
    // that list's seed.
    engine::Random rewardRand(CampSeed(levelsDay >= 0 ? levelsDay : Today(), ind, kRewardSalt));
    level->reward = GenerateReward(static_cast<float>(level->power), rewardRand);
    level->essenceCount = 0;
}

void LevelGenerator::EssencingLevel(int ind) {
    Attack* level = LevelAt(ind, "EssencingLevel");
    if (!level) return;
    // Refills a level whose essence is used up, for example 20 at index 4; a level that still has
    // some is left alone.
    if (level->essenceCount == 0) level->essenceCount = EssenceOf(ind);
}

void LevelGenerator::SetNewDaily() { eventGenerator = EventGenerator::Instance(); }

nlohmann::ordered_json LevelGenerator::Dump() const {
    nlohmann::ordered_json j;
    j["startPower"] = startPower;
    j["powerDelta"] = powerDelta;
    j["levelCount"] = levelCount;
    j["started"] = started;
    j["levelsDay"] = levelsDay;
    j["levelsCount"] = levels.size();
    auto first = nlohmann::ordered_json::array();
    // Ten levels at most, and a gap is skipped, so after one the positions no longer equal level
    // indexes.
    for (size_t i = 0; i < levels.size() && i < 10; ++i)
        if (levels[i])
            first.push_back({{"power", levels[i]->power},
                             {"essenceCount", levels[i]->essenceCount},
                             {"enemyWallLvl", levels[i]->enemyWallLvl},
                             {"waves", levels[i]->stack.size()}});
    j["levels"] = first;
    return j;
}
