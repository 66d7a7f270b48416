/*
 * Applies each change to the colony's state in one pattern: test the arguments, refuse with a
 * reason while nothing has been touched, write the fields, then emit `changed`. Signals go out
 * after the writes, so a listener reads finished state. Production runs in two stages: points
 * gather in timers through AdvanceProduction and AddProduction, and CollectProduction later turns
 * whole units into counters; health points follow the same path through CollectHealth and Heal.
 * The Reset methods skip the tests and signal even when the values were already there. Nothing
 * here holds signals back during a Delivery, so listeners must ask Delivering() themselves.
 */
#include "core/colony_model.h"

#include <cmath>
#include <memory>

#include "core/counter.h"
#include "core/colony_service.h"
#include "platform/engine.h"

namespace {

// Both ends count as inside and negative values pass. Commands that need a floor of zero, such as
// SetMaxHealth, test for it themselves.
bool InRange(long long v) { return v >= -Counter::kCap && v <= Counter::kCap; }
// A NaN or an infinity let into a timer would stay there, since no later addition brings it back
// to a finite number.
bool Finite(float v) { return std::isfinite(v); }

}  // namespace

ColonyModel& ColonyModel::Instance() { return ColonyService<ColonyModel>(); }

// Stops at the first short counter in index order, so the reason names that one even when others
// are short too.
ColonyResult ColonyModel::CanPay(const Amounts& cost) const {
    for (int i = 0; i < kCounters; ++i) {
        int need = cost[static_cast<size_t>(i)];
        if (need > 0 && resourses_[static_cast<size_t>(i)] < need)
            return ColonyResult::No("counter " + std::to_string(i) + ": " + std::to_string(need) + " needed, " +
                                    std::to_string(resourses_[static_cast<size_t>(i)]) + " held");
    }
    return ColonyResult::Done();
}

ColonyResult ColonyModel::CanPayCoins(int coins) const {
    // PayCoins subtracts the price, so -5 would otherwise hand out 5 coins.
    if (coins < 0) return ColonyResult::No("a negative price");
    if (coins_ < coins)
        return ColonyResult::No("coins: " + std::to_string(coins) + " needed, " + std::to_string(coins_) + " held");
    return ColonyResult::Done();
}

// The whole cost is tested before the first subtraction, so a price short in its last part takes
// nothing from the earlier ones.
ColonyResult ColonyModel::Pay(const Amounts& cost) {
    ColonyResult can = CanPay(cost);
    if (!can) return can;
    bool any = false;
    // CanPay lets negative parts through, and subtracting one would raise the counter, so they are
    // skipped here. A cost with no positive part succeeds without a signal.
    for (size_t i = 0; i < cost.size(); ++i)
        if (cost[i] > 0) {
            resourses_[i] -= cost[i];
            any = true;
        }
    if (any) changed.Emit(Change::Resourses);
    return can;
}

ColonyResult ColonyModel::PayCoins(int coins) {
    ColonyResult can = CanPayCoins(coins);
    if (!can) return can;
    coins_ -= coins;
    if (coins) changed.Emit(Change::Coins);
    return can;
}

// Two passes: a negative part found midway through adding would leave the earlier counters already
// raised.
ColonyResult ColonyModel::Grant(const Amounts& amounts) {
    for (size_t i = 0; i < amounts.size(); ++i)
        if (amounts[i] < 0) return ColonyResult::No("a negative grant of counter " + std::to_string(i));
    bool any = false;
    for (size_t i = 0; i < amounts.size(); ++i)
        if (amounts[i] > 0) {
            Counter::Add(resourses_[i], amounts[i]);
            any = true;
        }
    if (any) changed.Emit(Change::Resourses);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::Grant(int ind, long long amount) {
    if (!IsCounter(ind)) return ColonyResult::No("no counter " + std::to_string(ind));
    if (amount < 0) return ColonyResult::No("a negative grant");
    if (amount == 0) return ColonyResult::Done();
    Counter::Add(resourses_[static_cast<size_t>(ind)], amount);
    changed.Emit(Change::Resourses);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::GrantCoins(long long coins) {
    if (coins < 0) return ColonyResult::No("a negative grant");
    if (coins == 0) return ColonyResult::Done();
    Counter::Add(coins_, coins);
    changed.Emit(Change::Coins);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::SetResourse(int ind, int value) {
    if (!IsCounter(ind)) return ColonyResult::No("no counter " + std::to_string(ind));
    if (!InRange(value)) return ColonyResult::No("beyond the counters' cap");
    // An unchanged value counts as success but stays silent, so a listener that writes the same
    // value back does not set off another round of signals.
    if (resourses_[static_cast<size_t>(ind)] == value) return ColonyResult::Done();
    resourses_[static_cast<size_t>(ind)] = value;
    changed.Emit(Change::Resourses);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::SetCoins(int value) {
    if (!InRange(value)) return ColonyResult::No("beyond the counters' cap");
    if (coins_ == value) return ColonyResult::Done();
    coins_ = value;
    changed.Emit(Change::Coins);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::Heal(int points) {
    if (points < 0) return ColonyResult::No("a negative healing");
    // Full health is a refusal even for zero points, whereas Hurt accepts zero points as done.
    if (health_ >= maxHealth_) return ColonyResult::No("health is full");
    // Added in 64 bits so a huge `points` cannot overflow int before the cut: 45 + 20 with a
    // maximum of 50 gives 65, stored as 50.
    long long next = static_cast<long long>(health_) + points;
    health_ = static_cast<int>(std::min<long long>(next, maxHealth_));
    changed.Emit(Change::Health);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::Hurt(int points) {
    if (points < 0) return ColonyResult::No("a negative damage");
    if (points == 0) return ColonyResult::Done();
    long long next = static_cast<long long>(health_) - points;
    health_ = static_cast<int>(std::max<long long>(next, 0));
    changed.Emit(Change::Health);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::SetHealth(int value) {
    if (!InRange(value)) return ColonyResult::No("beyond the counters' cap");
    if (health_ == value) return ColonyResult::Done();
    health_ = value;
    changed.Emit(Change::Health);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::SetMaxHealth(int value) {
    if (value < 0) return ColonyResult::No("a negative maximum");
    // The same maximum is only a no-op when health already fits. SetHealth may have left 80 over a
    // maximum of 50, and setting 50 again must still bring it down to 50.
    if (maxHealth_ == value && health_ >= 0 && health_ <= value) return ColonyResult::Done();
    maxHealth_ = value;
    health_ = std::clamp(health_, 0, maxHealth_);
    // The maximum has no change kind of its own; Health stands for both figures.
    changed.Emit(Change::Health);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::GrantExp(long long exp) {
    if (exp < 0) return ColonyResult::No("a negative grant");
    if (exp == 0) return ColonyResult::Done();
    Counter::Add(exp_, exp);
    changed.Emit(Change::Experience);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::SetExp(int value) {
    if (!InRange(value)) return ColonyResult::No("beyond the counters' cap");
    if (exp_ == value) return ColonyResult::Done();
    exp_ = value;
    changed.Emit(Change::Experience);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::SetLvl(int value) {
    if (!InRange(value)) return ColonyResult::No("beyond the counters' cap");
    if (lvl_ == value) return ColonyResult::Done();
    lvl_ = value;
    changed.Emit(Change::Level);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::LevelUp(int need) {
    // A need of zero would succeed on every call with non-negative experience, so a caller
    // repeating until refusal would never stop.
    if (need <= 0) return ColonyResult::No("no need for the level");
    if (exp_ < need) return ColonyResult::No("experience short of the level's need");
    // Takes one level per call and keeps the surplus: 250 experience with a need of 100 leaves
    // 150, which may pay for the next call. Both fields are written before either signal, so an
    // Experience listener already sees the new level.
    exp_ -= need;
    lvl_ += 1;
    changed.Emit(Change::Experience);
    changed.Emit(Change::Level);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::AddProduction(int r, float points) {
    if (!Produced(r)) return ColonyResult::No("no production of " + std::to_string(r));
    if (!Finite(points) || points < 0) return ColonyResult::No("not a gain of points");
    resTimer_[static_cast<size_t>(r)] += points;
    changed.Emit(Change::Production);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::SetResTimer(int r, float points) {
    if (!Produced(r)) return ColonyResult::No("no production of " + std::to_string(r));
    if (!Finite(points)) return ColonyResult::No("not a number of points");
    resTimer_[static_cast<size_t>(r)] = points;
    changed.Emit(Change::Production);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::SetResTimers(const std::vector<float>& points) {
    // The loops over the timers index the first ten entries without a bounds check, so a shorter
    // list must not get in.
    if (points.size() < static_cast<size_t>(kProduced))
        return ColonyResult::No("resTimer has " + std::to_string(points.size()) + " entries, fewer than " +
                                std::to_string(kProduced));
    resTimer_ = points;
    changed.Emit(Change::Production);
    return ColonyResult::Done();
}

void ColonyModel::AdvanceProduction(float seconds) {
    // Written as a negated test so that NaN is turned away too; `seconds <= 0` would let it
    // through.
    if (!(seconds > 0)) return;
    const Rates& active = Rate(Income::Active);
    const Rates& work = Rate(Income::Work);
    // Idle and Tap rates play no part here. With an active rate of 120 and a work rate of 60, 20
    // seconds add 3600 points, one unit.
    for (size_t k = 0; k < kProduced; ++k) resTimer_[k] += seconds * static_cast<float>(active[k] + work[k]);
    changed.Emit(Change::Production);
}

void ColonyModel::CollectProduction() {
    // Timers 6..9 never pay out.
    bool any = false;
    for (size_t k = 0; k < 6; ++k) {
        // 7500 points give 2 units, and the fmod below leaves 300 for the next call.
        long long units = Counter::Whole(resTimer_[k] / static_cast<double>(kPointsPerUnit));
        if (units > 0) {
            Counter::Add(resourses_[k], units);
            any = true;
        }
        resTimer_[k] = std::fmod(resTimer_[k], kPointsPerUnit);
    }
    // Only the counters are announced; the timers' drop to their remainders sends no Production
    // signal.
    if (any) changed.Emit(Change::Resourses);
}

ColonyResult ColonyModel::AddHealthPoints(float points) {
    if (!Finite(points) || points < 0) return ColonyResult::No("not a gain of points");
    // Recovery points have no change kind; listeners hear of them only once CollectHealth heals.
    healthTimer_ += points;
    return ColonyResult::Done();
}

ColonyResult ColonyModel::SetHealthTimer(float points) {
    if (!Finite(points)) return ColonyResult::No("not a number of points");
    healthTimer_ = points;
    return ColonyResult::Done();
}

void ColonyModel::CollectHealth() {
    // The comparison is strict: exactly 3600 points wait for more, while 7300 heal 2 and leave
    // 100.
    if (healthTimer_ > kPointsPerUnit) {
        // The answer is ignored on purpose of the flow: at full health Heal refuses, yet the
        // remainder is still taken below, so whole points do not pile up.
        Heal(static_cast<int>(healthTimer_) / static_cast<int>(kPointsPerUnit));
        healthTimer_ = std::fmod(healthTimer_, kPointsPerUnit);
    }
    if (healthTimer_ < 0) healthTimer_ = 0;
}

ColonyResult ColonyModel::SetRates(Income kind, const Rates& rates) {
    Rates& mine = rates_[static_cast<size_t>(kind)];
    // Managers can hand in recomputed rates freely; Income is signalled only when a figure
    // differs.
    if (mine == rates) return ColonyResult::Done();
    mine = rates;
    changed.Emit(Change::Income);
    return ColonyResult::Done();
}

// Leaves the build timer alone, unlike RaiseBuildLvl.
ColonyResult ColonyModel::SetBuildLvl(int building, int lvl) {
    if (!BuildingIndex(building)) return ColonyResult::No("no building " + std::to_string(building));
    if (lvl < 0 || lvl > 10) return ColonyResult::No("a level outside 0..10");
    if (buildLvls_[static_cast<size_t>(building)] == lvl) return ColonyResult::Done();
    buildLvls_[static_cast<size_t>(building)] = lvl;
    changed.Emit(Change::BuildingLevels);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::RaiseBuildLvl(int building) {
    if (!BuildingIndex(building)) return ColonyResult::No("no building " + std::to_string(building));
    if (buildLvls_[static_cast<size_t>(building)] >= 10) return ColonyResult::No("at the top level");
    // Level and timer change together before the signals, so a BuildTimes listener already reads
    // the raised level beside the cleared timer.
    buildLvls_[static_cast<size_t>(building)] += 1;
    buildTimes_[static_cast<size_t>(building)] = 0;
    changed.Emit(Change::BuildTimes);
    changed.Emit(Change::BuildingLevels);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::SetBuildTime(int building, float seconds) {
    if (!BuildingIndex(building)) return ColonyResult::No("no building " + std::to_string(building));
    if (!Finite(seconds)) return ColonyResult::No("not a number of seconds");
    buildTimes_[static_cast<size_t>(building)] = seconds;
    changed.Emit(Change::BuildTimes);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::SetBuildTimes(const std::vector<float>& seconds) {
    if (seconds.size() < static_cast<size_t>(kBuildings))
        return ColonyResult::No("bildsTime has " + std::to_string(seconds.size()) + " entries, fewer than " +
                                std::to_string(kBuildings));
    buildTimes_ = seconds;
    changed.Emit(Change::BuildTimes);
    return ColonyResult::Done();
}

ColonyResult ColonyModel::MoveBuildTime(int building, float seconds) {
    if (!BuildingIndex(building)) return ColonyResult::No("no building " + std::to_string(building));
    if (!Finite(seconds)) return ColonyResult::No("not a number of seconds");
    // There is no floor at zero: 5 seconds moved by -8 become -3, and it is for the caller to
    // notice that the time has run out.
    buildTimes_[static_cast<size_t>(building)] += seconds;
    changed.Emit(Change::BuildTimes);
    return ColonyResult::Done();
}

// All fields are written before the first signal, so a Coins listener never meets the old level.
// The maximum of 50 matches the member's initial value.
void ColonyModel::ResetCore() {
    coins_ = health_ = exp_ = lvl_ = 0;
    maxHealth_ = 50;
    changed.Emit(Change::Coins);
    changed.Emit(Change::Health);
    changed.Emit(Change::Experience);
    changed.Emit(Change::Level);
}

void ColonyModel::ResetResourses(const Amounts& start) {
    resourses_ = start;
    changed.Emit(Change::Resourses);
}

void ColonyModel::ResetProduction() {
    // `assign` also restores the length to ten after a longer saved list.
    resTimer_.assign(kProduced, 0.f);
    healthTimer_ = 0;
    // Clears all four kinds of income, so the managers must set their rates again afterwards.
    rates_ = {};
    changed.Emit(Change::Production);
    changed.Emit(Change::Income);
}

// Levels are taken as given, without SetBuildLvl's 0..10 test, and the timers return to exactly
// six zeros.
void ColonyModel::ResetBuildings(const std::array<int, kBuildings>& lvls) {
    buildLvls_ = lvls;
    buildTimes_.assign(kBuildings, 0.f);
    changed.Emit(Change::BuildingLevels);
    changed.Emit(Change::BuildTimes);
}
