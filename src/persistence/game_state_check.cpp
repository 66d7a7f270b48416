#include "persistence/game_state_check.h"

#include "core/constants.h"
#include "core/counter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace GameStateCheck {
namespace {

// The first problem found ends the check.
struct Problem : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Indexed(const std::string& name, size_t i) { return name + "[" + std::to_string(i) + "]"; }

std::string FloatText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

void Int(const std::string& name, long long v, long long lo, long long hi) {
    if (v < lo || v > hi)
        throw Problem(name + " is " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." +
                      std::to_string(hi));
}

void Count(const std::string& name, int v) {
    if (v < 0) throw Problem(name + " is " + std::to_string(v) + ", a count below zero");
}

// A counter of the colony, or an amount paid into one: never beyond the counters' cap.
void Amount(const std::string& name, int v) { Int(name, v, 0, Counter::kCap); }

void Amounts(const std::string& name, const std::vector<int>& v) {
    for (size_t i = 0; i < v.size(); ++i) Amount(Indexed(name, i), v[i]);
}

// A timer that only grows until it pays out.
void Seconds(const std::string& name, float v) {
    if (!std::isfinite(v) || v < 0 || v > kMaxSeconds)
        throw Problem(name + " is " + FloatText(v) + ", not a time the game can count (0.." + FloatText(kMaxSeconds) +
                      " s)");
}

// A countdown: a long absence takes it far below zero, which only means it is over.
void Countdown(const std::string& name, float v) {
    if (!std::isfinite(v) || v > kMaxSeconds)
        throw Problem(name + " is " + FloatText(v) + ", not a time the game can count (at most " +
                      FloatText(kMaxSeconds) + " s)");
}

template <typename V>
void Length(const std::string& name, const V& v, size_t least, size_t most) {
    if (v.size() < least || v.size() > most)
        throw Problem(name + " has " + std::to_string(v.size()) + " entries, the game holds " + std::to_string(least) +
                      (least == most ? "" : ".." + std::to_string(most)));
}

// Arrays the managers copy by index: at least as many entries as they read, never a flood.
template <typename V>
void FixedArray(const std::string& name, const V& v, size_t least) { Length(name, v, least, kMaxArray); }

void Ints(const std::string& name, const std::vector<int>& v, long long lo, long long hi) {
    for (size_t i = 0; i < v.size(); ++i) Int(Indexed(name, i), v[i], lo, hi);
}

void Counts(const std::string& name, const std::vector<int>& v) {
    for (size_t i = 0; i < v.size(); ++i) Count(Indexed(name, i), v[i]);
}

// The highest level building `b` can reach: its caps rise with the colony level, which
// stops at 25 (the warehouse and the upper training grounds need 99).
int MaxBuildingLvl(size_t b) {
    if (b > 5) return kMaxBuildingLvl;
    const Constants::LvlReqTable& req = Constants::LvlReqOf(static_cast<int>(b));
    int most = 0;
    for (int j = 0; j < static_cast<int>(req.size()); ++j)
        if (req[static_cast<size_t>(j)] <= kMaxColonyLvl) most = j + 1;
    return most;
}

void BuildingLvls(const std::string& name, const std::vector<int>& v) {
    for (size_t i = 0; i < v.size(); ++i) Int(Indexed(name, i), v[i], 0, MaxBuildingLvl(i));
}

void Clock(const std::string& name, const GameTime& t) {
    // Fields may sit outside their usual range (the setters keep negatives), but the
    // absolute second count must stay far from the 32-bit edge the clock computes in.
    long long total = static_cast<long long>(t.Seconds()) + 60LL * t.Min() + 3600LL * t.Hour() + 86400LL * t.Day();
    if (total < -kMaxClockSeconds || total > kMaxClockSeconds)
        throw Problem(name + " is " + std::to_string(total) + " s from day 0, beyond what the clock holds");
}

void Waves(const std::string& name, const std::vector<std::vector<int>>& waves) {
    Length(name, waves, 0, kMaxWaves);
    for (size_t i = 0; i < waves.size(); ++i) {
        Length(Indexed(name, i), waves[i], 0, kMaxWaveEnemies);
        Counts(Indexed(name, i), waves[i]);
    }
}

void Reward(const std::string& name, const IReward* reward) {
    if (!reward) return;
    if (auto* r = dynamic_cast<const ResourseReward*>(reward)) {
        if (r->resCounts) {
            Length(name + ".resCounts", *r->resCounts, 0, kMaxArray);
            Amounts(name + ".resCounts", *r->resCounts);
        }
    } else if (auto* e = dynamic_cast<const ExpReward*>(reward)) {
        Amount(name + ".expCount", e->expCount);  // charInd is carried, never read
    } else if (auto* it = dynamic_cast<const ItemReward*>(reward)) {
        Count(name + ".itemId", it->itemId);
    }
}

void ThreatValues(const std::string& name, const Threat& t) {
    Waves(name + ".stack", t.stack);
    Count(name + ".power", t.power);
    Reward(name + ".Reward", t.reward.get());
}

void Attacks(const std::string& name, const std::optional<std::vector<std::shared_ptr<Attack>>>& list) {
    if (!list) return;
    Length(name, *list, 0, kMaxLevels);
    for (size_t i = 0; i < list->size(); ++i) {
        const Attack* a = (*list)[i].get();
        if (!a) continue;
        std::string at = Indexed(name, i);
        ThreatValues(at, *a);
        Count(at + ".enemyWallLvl", a->enemyWallLvl);  // walls above 10 count as 10
        Amount(at + ".essenceCount", a->essenceCount);
        Count(at + ".Ind", a->ind);
    }
}

void QuestValues(const Quest& q) {
    Count("quest.Id", q.id);
    Length("quest.Rewards", q.rewards, 0, kMaxQuestEntries);
    Length("quest.Tasks", q.tasks, 0, kMaxQuestEntries);
    if (q.tasksState) Length("quest.TasksState", *q.tasksState, 0, kMaxQuestEntries);
    for (size_t i = 0; i < q.rewards.size(); ++i) Reward(Indexed("quest.Rewards", i), q.rewards[i].get());
    for (size_t i = 0; i < q.tasks.size(); ++i) {
        const ITask* task = q.tasks[i].get();
        std::string at = Indexed("quest.Tasks", i);
        if (auto* b = dynamic_cast<const BuildTask*>(task)) {
            Int(at + ".buildingType", b->buildingType, 0, 5);
            Int(at + ".reqLvl", b->reqLvl, 0, kMaxBuildingLvl);
        } else if (auto* r = dynamic_cast<const ResourseTask*>(task)) {
            if (r->resCounts) {
                Length(at + ".resCounts", *r->resCounts, 0, kMaxArray);
                Counts(at + ".resCounts", *r->resCounts);
            }
        } else if (auto* e = dynamic_cast<const EventTask*>(task); e && e->event) {
            ThreatValues(at + ".event", *e->event);
            Clock(at + ".event.Time", e->event->time);
            Amount(at + ".event.essenceCount", e->event->essenceCount);
        } else if (auto* it = dynamic_cast<const ItemTask*>(task)) {
            Count(at + ".count", it->count);
        } else if (auto* eq = dynamic_cast<const EquipTask*>(task)) {
            Count(at + ".count", eq->count);
        } else if (auto* a = dynamic_cast<const AttackTask*>(task)) {
            Count(at + ".attackInd", a->attackInd);
        }
    }
}

void Check(const GameState& s) {
    // Equipment and the warehouse: item codes, 0 for none (-1 for an empty tool slot).
    FixedArray("charactersWeapon", s.charactersWeapon, 3);
    Counts("charactersWeapon", s.charactersWeapon);
    FixedArray("charactersArmor", s.charactersArmor, 3);
    Counts("charactersArmor", s.charactersArmor);
    FixedArray("charactersTools", s.charactersTools, 6);
    Ints("charactersTools", s.charactersTools, -1, 2147483647);  // -1 is an empty tool slot
    Length("charLvls", s.charLvls, 0, kMaxArray);
    Length("warehouseInvent", s.warehouseInvent, 0, GameState::kWarehouseSlots);
    Counts("warehouseInvent", s.warehouseInvent);

    FixedArray("resoures", s.resoures, 11);
    Amounts("resoures", s.resoures);

    FixedArray("buildsLevels", s.buildsLevels, 6);
    BuildingLvls("buildsLevels", s.buildsLevels);
    FixedArray("buildsState", s.buildsState, 6);
    if (!s.bildsTime.empty()) FixedArray("bildsTime", s.bildsTime, 6);
    for (size_t i = 0; i < s.bildsTime.size(); ++i) Countdown(Indexed("bildsTime", i), s.bildsTime[i]);
    if (s.buildMaxLvl) {
        Length("buildMaxLvl", *s.buildMaxLvl, 0, kMaxArray);
        BuildingLvls("buildMaxLvl", *s.buildMaxLvl);
    }
    Length("worksState", s.worksState, 0, kMaxArray);
    Length("worksTime", s.worksTime, 0, kMaxArray);
    for (size_t i = 0; i < s.worksTime.size(); ++i) Countdown(Indexed("worksTime", i), s.worksTime[i]);

    Length("events", s.events, 0, kMaxEvents);
    for (size_t i = 0; i < s.events.size(); ++i) {
        if (!s.events[i]) continue;  // an absent item is carried as it is
        const EventState& e = *s.events[i];
        std::string at = Indexed("events", i);
        Waves(at + ".enemies", e.enemies);
        Clock(at + ".time", e.time);
        Count(at + ".power", e.power);
    }

    // health needs no bound: the colony keeps it within 0..its maximum every frame, and a save
    // made between a hit and that frame may hold less than 0.
    if (s.craftItemCode) {
        Length("craftItemCode", *s.craftItemCode, 0, kMaxCraftQueue);
        Counts("craftItemCode", *s.craftItemCode);
    }
    Int("craftItemTime", s.craftItemTime, 0, static_cast<long long>(kMaxSeconds));
    Int("colonyLvl", s.colonyLvl, 0, kMaxColonyLvl);
    Amount("colonyExp", s.colonyExp);

    FixedArray("char1Skills", s.char1Skills, 2);
    Counts("char1Skills", s.char1Skills);
    FixedArray("char2Skills", s.char2Skills, 2);
    Counts("char2Skills", s.char2Skills);
    FixedArray("char3Skills", s.char3Skills, 2);
    Counts("char3Skills", s.char3Skills);
    FixedArray("charClasses", s.charClasses, 3);
    Ints("charClasses", s.charClasses, 0, kMaxClass);

    Seconds("healthTimer", s.healthTimer);
    if (!s.resTimer.empty()) FixedArray("resTimer", s.resTimer, 10);
    for (size_t i = 0; i < s.resTimer.size(); ++i) Seconds(Indexed("resTimer", i), s.resTimer[i]);

    if (s.quest) QuestValues(*s.quest);
    Int("lastCompletedLvl", s.lastCompletedLvl, -1, static_cast<long long>(kMaxLevels));
    Clock("attackTime", s.attackTime);
    Clock("gameTime", s.gameTime);
    Amount("coinCount", s.coinCount);
    Int("speedBoost", s.speedBoost, 0, kMaxSpeedBoost);
    FixedArray("evAtBtEnable", s.evAtBtEnable, 2);
    Length("attacksTimer", s.attacksTimer, 0, kMaxArray);
    for (size_t i = 0; i < s.attacksTimer.size(); ++i) Clock(Indexed("attacksTimer", i), s.attacksTimer[i]);
    Count("takenDamage", s.takenDamage);
    Int("attackInd", s.attackInd, -1, static_cast<long long>(kMaxEvents));
    Clock("leaveEventTime", s.leaveEventTime);
    Attacks("dailyEvents", s.dailyEvents);
    Attacks("levels", s.levels);
    if (s.dailyComplete) {
        Length("dailyComplete", *s.dailyComplete, 0, kMaxLevels);
        Counts("dailyComplete", *s.dailyComplete);
    }

    if (s.skillState) {
        const SkillState& k = *s.skillState;
        Length("skillState.skillLvls", k.skillLvls, 0, kMaxSkills);
        Ints("skillState.skillLvls", k.skillLvls, 0, kMaxSkillLvl);
        Length("skillState.charClasses", k.charClasses, 0, kMaxArray);
        Ints("skillState.charClasses", k.charClasses, 0, kMaxClass);
        Length("skillState.charSkillsId", k.charSkillsId, 0, kMaxArray);
        for (size_t i = 0; i < k.charSkillsId.size(); ++i)
            if (k.charSkillsId[i]) {
                Length(Indexed("skillState.charSkillsId", i), *k.charSkillsId[i], 0, kMaxArray);
                Counts(Indexed("skillState.charSkillsId", i), *k.charSkillsId[i]);
            }
    }

    // Colony bonus points: each speed point takes 5 % off, so twenty would leave no time at all.
    Int("buildSpeedBonus", s.buildSpeedBonus, 0, kMaxSpeedBonusPoints);
    Int("craftSpeedBonus", s.craftSpeedBonus, 0, kMaxSpeedBonusPoints);
    Int("healthBonus", s.healthBonus, 0, kMaxBonusPoints);
    Int("workCountBonus", s.workCountBonus, 0, kMaxBonusPoints);
    Int("workTapBonus", s.workTapBonus, 0, kMaxBonusPoints);
    Int("toolIncomeBonus", s.toolIncomeBonus, 0, kMaxBonusPoints);
    Count("colonyFreePoints", s.colonyFreePoints);
    Count("colonySpendPoints", s.colonySpendPoints);
    Count("dailyRewardRow", s.dailyRewardRow);
    if (s.chestCount) {
        Length("chestCount", *s.chestCount, 0, kMaxArray);
        Amounts("chestCount", *s.chestCount);
    }
    FixedArray("mineCaveCompleted", s.mineCaveCompleted, 5);
    // The work boost's cooldown keeps counting below zero once it is over.
    Int("workBoostCd", s.workBoostCd, INT32_MIN, static_cast<long long>(kMaxSeconds));

    Length("boostStates", s.boostStates, 0, kMaxBoosts);
    for (size_t i = 0; i < s.boostStates.size(); ++i) {
        if (!s.boostStates[i]) continue;
        Count(Indexed("boostStates", i) + ".boostId", s.boostStates[i]->boostId);
        Countdown(Indexed("boostStates", i) + ".time", s.boostStates[i]->time);
    }

    if (s.marketState) {
        const MarketState& m = *s.marketState;
        Countdown("marketState.traiderCd", m.traiderCd);
        Countdown("marketState.goneTime", m.goneTime);
        if (m.itemList) {
            Length("marketState.itemList", *m.itemList, 0, kMaxArray);
            Counts("marketState.itemList", *m.itemList);
        }
        Length("marketState.itemsPriceList", m.itemsPriceList, 0, kMaxArray);
        Counts("marketState.itemsPriceList", m.itemsPriceList);
        Length("marketState.hasBought", m.hasBought, 0, kMaxArray);
    }
    if (s.statistic) {
        Count("statistic.gameTime", s.statistic->gameTime);
        Count("statistic.overallTime", s.statistic->overallTime);
    }
    if (s.waitingItems) {
        Length("waitingItems", *s.waitingItems, 0, kMaxArray);
        Counts("waitingItems", *s.waitingItems);
    }
}

}  // namespace

std::string FirstProblem(const GameState& state) {
    try {
        Check(state);
    } catch (const Problem& p) {
        return p.what();
    }
    return "";
}

}  // namespace GameStateCheck
