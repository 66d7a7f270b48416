#pragma once
#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/signal.h"

// A command's answer: applied, or why not (and then nothing changed).
struct ColonyResult {
    bool ok = true;
    std::string reason;

    static ColonyResult Done() { return {}; }
    static ColonyResult No(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
    // For a save's delivery: a refused command fails the row, as a short list does.
    void OrThrow() const {
        if (!ok) throw std::runtime_error(reason);
    }
};

// The colony's state in one place: the eleven counters, coins, health, experience and level,
// production points and income rates, building levels and build times. Every change is a
// command that checks, then applies, and says why not; after each applied change `changed`
// tells what changed. The managers (GameManager, ResoursesManager, BuildingsManager,
// SkillsAndBonusManager) keep their fields as read-only views into it, so the save rows, the
// automation dumps and the tests read the same names as before.
//
// One per engine, held as an engine service: a test's engine gets a fresh one, and so does a
// battle world. A colony screen's managers reset their share when they are made, as their
// fields did, and the screen's delivery then brings the saved state.
class ColonyModel : public std::enable_shared_from_this<ColonyModel> {
public:
    static constexpr int kCounters = 11;   // materials 0..5, counters 6..9, essence 10
    static constexpr int kEssence = 10;
    static constexpr int kProduced = 10;   // production points run for 0..9
    static constexpr int kBuildings = 6;
    static constexpr float kPointsPerUnit = 3600;

    enum class Change { Resourses, Coins, Health, Experience, Level, Production, Income, BuildingLevels, BuildTimes };
    enum class Income { Work, Active, Idle, Tap };

    using Amounts = std::array<int, kCounters>;
    using Rates = std::array<int, kProduced>;

    // The six materials of a price row (a building's level, an item), the rest left at zero; a
    // share (a refund's third) divides each part.
    template <typename Row>
    static Amounts Materials(const Row& row, int share = 1) {
        Amounts a{};
        size_t i = 0;
        for (auto v : row) {
            if (i >= 6) break;
            a[i++] = static_cast<int>(v) / share;
        }
        return a;
    }

    // The engine's model, made with it on first use.
    static ColonyModel& Instance();

    // ---- reading ----
    const Amounts& Resourses() const { return resourses_; }
    int Resourse(int ind) const { return ind >= 0 && ind < kCounters ? resourses_[static_cast<size_t>(ind)] : 0; }
    const int& Coins() const { return coins_; }
    const int& Health() const { return health_; }
    const int& MaxHealth() const { return maxHealth_; }
    const int& Exp() const { return exp_; }
    const int& Lvl() const { return lvl_; }
    const std::vector<float>& ResTimer() const { return resTimer_; }
    const float& HealthTimer() const { return healthTimer_; }
    const Rates& Rate(Income kind) const { return rates_[static_cast<size_t>(kind)]; }
    const std::array<int, kBuildings>& BuildLvls() const { return buildLvls_; }
    const std::vector<float>& BuildTimes() const { return buildTimes_; }

    // The one affordability rule: every counter in `cost` is at least what it asks (a part of
    // zero or less asks nothing).
    ColonyResult CanPay(const Amounts& cost) const;
    ColonyResult CanPayCoins(int coins) const;

    // ---- counters and coins ----
    // Takes `cost` when every part is there; when short, nothing changes.
    ColonyResult Pay(const Amounts& cost);
    ColonyResult PayCoins(int coins);
    // Adds `amounts`, each counter stopping at Counter::kCap. Negative parts are refused.
    ColonyResult Grant(const Amounts& amounts);
    ColonyResult Grant(int ind, long long amount);
    ColonyResult GrantCoins(long long coins);
    // The counter `ind` becomes `value` (a save's delivery, a new game's pack, a test's setting):
    // values outside -kCap..kCap are refused.
    ColonyResult SetResourse(int ind, int value);
    ColonyResult SetCoins(int value);

    // ---- health ----
    // Health up by `points`, stopping at the maximum.
    ColonyResult Heal(int points);
    // Health down by `points`, stopping at zero.
    ColonyResult Hurt(int points);
    // Health becomes `value` (delivery, a new game, the rescale when the maximum grows). A saved
    // value beyond the maximum is kept until the game manager has the hideout's maximum and says so.
    ColonyResult SetHealth(int value);
    // The maximum follows the hideout; health above a lower maximum comes down to it.
    ColonyResult SetMaxHealth(int value);

    // ---- experience and level ----
    ColonyResult GrantExp(long long exp);
    ColonyResult SetExp(int value);
    ColonyResult SetLvl(int value);
    // One level up when the experience reaches the level's need (`need` > 0): the need is taken
    // from the experience.
    ColonyResult LevelUp(int need);

    // ---- production ----
    // Production points towards the next unit of `r` (0..9); a tap adds through here.
    ColonyResult AddProduction(int r, float points);
    ColonyResult SetResTimer(int r, float points);
    // A saved list of points (at least kProduced entries; a longer one is kept as it came).
    ColonyResult SetResTimers(const std::vector<float>& points);
    // `seconds` of production at the active and works rates (points per hour per second of play).
    void AdvanceProduction(float seconds);
    // Whole units of the six materials' points into their counters; the rest stays as points.
    void CollectProduction();
    ColonyResult AddHealthPoints(float points);
    ColonyResult SetHealthTimer(float points);
    // Whole health points out of the recovery points, up to the maximum; the rest stays.
    void CollectHealth();
    ColonyResult SetRates(Income kind, const Rates& rates);

    // ---- buildings ----
    ColonyResult SetBuildLvl(int building, int lvl);
    // A finished upgrade: one level up, and its timer cleared.
    ColonyResult RaiseBuildLvl(int building);
    ColonyResult SetBuildTime(int building, float seconds);
    // A saved list of timers (at least kBuildings entries; a longer one is kept as it came).
    ColonyResult SetBuildTimes(const std::vector<float>& seconds);
    // The build timer moves by `seconds` (negative: the time that passed).
    ColonyResult MoveBuildTime(int building, float seconds);

    // ---- a colony screen's managers reset their share when they are made ----
    void ResetCore();                          // coins, health, experience, level
    void ResetResourses(const Amounts& start);
    void ResetProduction();                    // points, health points, rates
    void ResetBuildings(const std::array<int, kBuildings>& lvls);

    // What changed, after each applied command.
    engine::Signal<Change> changed;

    // A save's delivery brings the state as a whole: while one runs, readers that act on a change
    // (a level-up, health rescaled to a new maximum) leave the delivered figures as they came,
    // and the start-up takes them from there.
    class Delivery {
    public:
        explicit Delivery(ColonyModel& model) : model_(model) { ++model_.deliveries_; }
        ~Delivery() { --model_.deliveries_; }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        ColonyModel& model_;
    };
    bool Delivering() const { return deliveries_ > 0; }

private:
    static bool IsCounter(int ind) { return ind >= 0 && ind < kCounters; }
    static bool Produced(int r) { return r >= 0 && r < kProduced; }
    static bool BuildingIndex(int b) { return b >= 0 && b < kBuildings; }

    int deliveries_ = 0;

    Amounts resourses_{};
    int coins_ = 0;
    int health_ = 0;
    int maxHealth_ = 50;
    int exp_ = 0;
    int lvl_ = 0;
    std::vector<float> resTimer_ = std::vector<float>(kProduced, 0.f);
    float healthTimer_ = 0;
    std::array<Rates, 4> rates_{};
    std::array<int, kBuildings> buildLvls_{};
    std::vector<float> buildTimes_ = std::vector<float>(kBuildings, 0.f);
};
