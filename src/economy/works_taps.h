#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/signal.h"
#include "core/misc_func.h"
#include "platform/date_time.h"

class LocalizationManager;
class IEconomyBonusSource;
class Works;
struct Work;

// The works screen's rules: taps with streaks, the advert that triples tap yield for
// 30 s, the first-tap advice, the lock of each work and the cave that guards it. The
// works view (src/app/views) draws them and calls the commands below.
class WorksGUIController : public engine::Behaviour {
public:
    // What one row shows; the view rewrites the row's texts only when it changes.
    struct RowKey {
        bool available = false, mineMet = false, caveCleared = false, caveHook = false, locReady = false;
        int workRate = 0, activeRate = 0, idleRate = 0, tapRate = 0, tapBoost = 0;
        int adBoostLeft = -1;  // whole seconds of the advert boost left, -1 when none runs
        bool operator==(const RowKey&) const = default;
    };
    // A tap's floating effect, for the view to show over its row.
    struct TapEffect {
        int row = 0;
        std::string text;
        bool boosted = false;  // tapped during the advert boost
    };

    static WorksGUIController* Instance();

    Works* works = nullptr;
    int streakCount = 0;
    int streakLvl = 0;
    std::array<int, 10> tapToStreaks{10, 30, 50, 80, 100, 130, 150, 180, 200, 250};
    std::array<float, 10> streaksPowers{1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f};
    float exitTime = 2.0f;
    float currentTime = 0;
    bool streakShown = false;  // the streak display shows from a tap until the streak ends
    int streakLevelUps = 0;    // counts the streak's level-ups (each one sets off a firework)
    bool inAdBoost = false;
    float adBoostTime = 0;
    float workBoostCd = 0;
    bool firstTapAdvice = false;  // the first-tap advice is up
    std::vector<TapEffect> tapEffects;  // shown by the view, which takes them; the oldest go past a few
    MiscFunc::AwayMark pauseTime;  // taken on going to the background
    IEconomyBonusSource* skillsAndBonusManager = nullptr;
    LocalizationManager* locManager = nullptr;
    bool ready = false;
    bool cameFromBattle = false;  // the screen was opened by a return from battle
    bool battleSaysBack = false;  // ... and the hand-over says the player came back

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    nlohmann::ordered_json Dump() const override;

    int GetTapPower(int ind) const;
    void OnWorkClick(int workCode);
    void OnExtraClick(Work& work, int rowIndex);
    // A tap on row i: yields only when its work is available.
    void OnRowTap(size_t i);
    void OnWorkAdClick();
    void OnWorkAd();
    void OnFirstTapObjCloseClick();
    void StartFromLoadedData(float time) { workBoostCd -= time; }
    // One tap's streak step and yield on material `resType`; returns true on a streak level-up.
    bool TapStep(int resType);

    // What row i shows now (all false when the works or the bonus source are absent).
    RowKey RowState(size_t i) const;
    // Row i's progress towards its next unit, 0..1.
    float RowProgress(size_t i) const;
    // The streak display: time left (0..1) and the progress to the next level (0..1).
    float StreakTimeLeft() const;
    float StreakProgress() const;
    // The advert button: whether it can be pressed and its fill level.
    bool AdAvailable() const { return workBoostCd <= 0; }
    float AdFill() const;
    // The loading cover fades unless a return from battle says otherwise.
    bool CoverMayFade() const { return !cameFromBattle || battleSaysBack; }

    // The row's active rate text, or empty to keep the one shown.
    static std::string ActiveRateText(int workRate, int activeRate);
    static std::string RateNumber(float perMinute);
    // A tap effect's text for `points` resource points: "+1.2" units, or "+6%" of the next unit.
    static std::string TapGainText(float points, const std::string& materialSprite);
    // The tap power label: the rate, and the boosts while they run (the advert's with its time left).
    std::string TapPowerText(int tapRate) const;
    // The lock's text for row i: the MINE level it waits for, or the cave that guards it.
    static std::string LockText(size_t i, const RowKey& key);
    static std::string IdleRateText(int idleRate);

    static constexpr size_t kMaxTapEffects = 16;

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void StartRoutineBody();
    engine::Connection startupStep_;
    engine::Routine AdBoost();
};
