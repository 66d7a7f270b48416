/*
 * Turns taps on work rows into production points and runs two things that multiply them: a streak
 * that grows with quick tapping and an advert boost that triples the yield. A tap goes from
 * OnRowTap through OnExtraClick to TapStep, which pays the points into ColonyModel and restarts
 * the streak timer that Update counts down. OnWorkAd starts the boost, the AdBoost routine ends
 * it, and inAdBoost links it to tap power, labels and the cooldown. Update does nothing until the
 * start-up step has set ready. The row, streak and fill getters only read this state for display.
 */
#include "economy/works_taps.h"

#include <algorithm>
#include <cmath>

#include "core/colony_startup.h"
#include "economy/colony_links.h"
#include "core/colony_state.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "core/rewarded_ad.h"
#include "economy/boost_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/content.h"
#include "economy/economy_bonus_source.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

WorksGUIController* WorksGUIController::Instance() { return engine::Instance<WorksGUIController>(); }

void WorksGUIController::Awake() {
    nlohmann::json data = ReadContent("economy.json");
    exitTime = ContentValue<float>(data, "streakExitTime", exitTime);
}

void WorksGUIController::Start() { startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::WorkTaps, [this] { StartRoutineBody(); }); }

void WorksGUIController::StartRoutineBody() {
    locManager = LocalizationManager::instance;
    skillsAndBonusManager = engine::Instance<IEconomyBonusSource>();
    works = Works::Instance();
    // The passed time comes off the advert cooldown before ready lets Update count, so the wait
    // goes on between sessions.
    if (auto* gm = GameManager::Instance()) StartFromLoadedData(static_cast<float>(gm->timePassedTrue));
    ready = true;
}

// Points for one tap before the streak multiplier; 0 for an index outside 0..9 or without a bonus
// source. With workTapBonus 2, an incoming rate of 30 and tapBoost 50, base is (20 + 30) * 1.5 =
// 75, so a tap gives 375, or 1125 during the advert boost.
int WorksGUIController::GetTapPower(int ind) const {
    auto* bonus = engine::Instance<IEconomyBonusSource>();
    auto* colony = ColonyLvlManager::Instance();
    auto* boosts = BoostManager::Instance();
    if (!bonus || ind < 0 || ind >= 10) return 0;
    int m = inAdBoost ? 3 : 1;
    int tapBonus = colony ? colony->workTapBonus : 0;
    int boost = boosts ? boosts->tapBoost : 0;
    float base = static_cast<float>(tapBonus * 10 + bonus->ResTapIncoming(ind)) * static_cast<float>(boost + 100) / 100.f;
    // The fraction is dropped before multiplying, so the result is a multiple of 5.
    return 5 * m * static_cast<int>(base);
}

// The tap is paid at the level it was made on, and only then may the level rise. At level 0 the
// tenth tap still pays 1.1 times and moves the streak to level 1, so the eleventh pays 1.2 times.
// At level 9 counting stops, which keeps streakLvl inside both tables.
bool WorksGUIController::TapStep(int resType) {
    if (streakLvl < 9) streakCount += 1;
    // The tap's points go to the colony's production, which pays them out with the rest.
    if (engine::Instance<IEconomyBonusSource>() && resType >= 0 && resType < 10)
        ColonyModel::Instance().AddProduction(resType, streaksPowers[streakLvl] * static_cast<float>(GetTapPower(resType)));
    bool levelUp = false;
    if (streakLvl < 9 && streakCount >= tapToStreaks[streakLvl]) {
        streakCount = 0;
        streakLvl += 1;
        levelUp = true;
    }
    // Each tap restores the full time, so the streak lasts as long as the gaps between taps stay
    // short enough.
    currentTime = exitTime;
    return levelUp;
}

void WorksGUIController::OnWorkClick(int /*workCode*/) {
    Works* w = Works::Instance();
    // firstTap lives on Works and is cleared here, so the advice opens for one tap and later taps
    // return early.
    if (!w || !w->firstTap) return;
    firstTapAdvice = true;
    w->firstTap = false;
}

void WorksGUIController::OnExtraClick(Work& work, int rowIndex) {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeSoftClickSound();
    streakShown = true;
    // Power and multiplier are read before TapStep, which may raise streakLvl; read afterwards,
    // the label could show more than the tap paid.
    int before = GetTapPower(work.resType);
    float power = streaksPowers[streakLvl];
    if (TapStep(work.resType)) ++streakLevelUps;
    auto* res = ResoursesManager::Instance();
    std::string label =
        TapGainText(power * static_cast<float>(before), res ? res->GetResourseSprite(static_cast<int>(work.resType)) : "");
    // Dropping the oldest entry at kMaxTapEffects keeps the list bounded when the view does not
    // collect it.
    if (tapEffects.size() >= kMaxTapEffects) tapEffects.erase(tapEffects.begin());
    tapEffects.push_back({rowIndex, std::move(label), inAdBoost});
}

void WorksGUIController::OnRowTap(size_t i) {
    Works* ws = Works::Instance();
    if (!ws || i >= ws->works.size() || !ws->works[i].isAvailable) return;
    OnWorkClick(ws->works[i].workCode);
    OnExtraClick(ws->works[i], static_cast<int>(i));
}

void WorksGUIController::OnWorkAdClick() {
    // Refused while the boost runs and for 60 s after it ends.
    if (workBoostCd > 0 || inAdBoost) return;
    // The click only asks for the advert; the boost itself starts in OnWorkAd.
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    if (auto* ads = engine::Instance<IRewardedAd>()) ads->ShowAd("w");
}

void WorksGUIController::OnWorkAd() {
    inAdBoost = true;
    adBoostTime = 0;
    // Set at the start of the boost, but Update holds it while inAdBoost is true, so the 60 s
    // begin after the 30 s have run.
    workBoostCd = 60;
    StartRoutine(AdBoost());
}

engine::Routine WorksGUIController::AdBoost() {
    while (adBoostTime < 30) {
        co_await engine::WaitForFixedUpdate();
        adBoostTime += static_cast<float>(engine::TimeState::kFixedDeltaTime);
    }
    adBoostTime = 0;
    // Clearing the flag returns GetTapPower to the single yield and lets Update count the
    // cooldown.
    inAdBoost = false;
}

void WorksGUIController::OnFirstTapObjCloseClick() { firstTapAdvice = false; }

std::string WorksGUIController::RateNumber(float v) { return MiscFunc::OneDecimal(v); }

std::string WorksGUIController::ActiveRateText(int workRate, int activeRate) {
    // Rates are shown per minute here: a work rate of 90 and an active rate of 30 become 1.5 and
    // 0.5. IdleRateText shows its rate undivided, per hour.
    float w = static_cast<float>(workRate) / 60.f;
    float a = static_cast<float>(activeRate) / 60.f;
    if (workRate != 0) {
        if (activeRate != 0) return RateNumber(w) + "+" + RateNumber(a) + " " + Loc("per_min");
        return RateNumber(w) + " " + Loc("per_min");
    }
    if (activeRate != 0) return "0+" + RateNumber(a) + " " + Loc("per_min");
    return "";
}

std::string WorksGUIController::TapGainText(float points, const std::string& sprite) {
    // What a tap brings in the material's own units: whole units with a decimal, or the
    // share of the next unit when a tap brings less than one.
    float units = points / 3600.f;
    // 3600 points make one unit, so 5400 points show as 1.5 units, while 900 points are 0.25 of a
    // unit and show as 25 percent.
    std::string text = units >= 1.f ? "+" + MiscFunc::OneDecimal(units) : "+" + MiscFunc::OneDecimal(units * 100.f) + "%";
    // Only sprites with the six-character "emoji:" prefix can be written as text; others are left
    // out of the label.
    if (sprite.rfind("emoji:", 0) == 0) text += " " + sprite.substr(6);
    return text;
}

std::string WorksGUIController::TapPowerText(int tapRate) const {
    std::string text = Loc("tap_power") + " " + std::to_string(tapRate);
    auto* boosts = BoostManager::Instance();
    if (boosts && boosts->tapBoost != 0) text += " +" + std::to_string(boosts->tapBoost) + "%";
    if (inAdBoost) text += " ×3 " + BoostManager::TimeText(std::max(0.f, 30.f - adBoostTime));
    return text;
}

// The mine requirement is reported before the cave, so a row blocked by both names the mine first.
// Row 3 waits for mine level 6.
std::string WorksGUIController::LockText(size_t i, const RowKey& key) {
    if (!key.mineMet) return Loc("mine") + " " + std::to_string(2 * i) + Loc("lvl");
    if (!key.caveCleared) return Loc("cave_guarded");
    return "";
}

std::string WorksGUIController::IdleRateText(int idleRate) {
    return idleRate != 0 ? std::to_string(idleRate) + " " + Loc("per_hour") + " (" + Loc("idle") + ")" : "";
}

void WorksGUIController::Update() {
    if (!ready) return;
    // Streak timer: it ends the streak when it has run out at the start of a frame.
    if (currentTime <= 0) {
        streakCount = 0;
        streakLvl = 0;
        streakShown = false;
    }
    currentTime -= static_cast<float>(engine::TimeState::kFixedDeltaTime);
    // The cooldown may fall below zero without harm, because its readers only ask whether it is
    // above zero.
    if (!inAdBoost) workBoostCd -= static_cast<float>(engine::E().Time().deltaTime);
}

void WorksGUIController::OnApplicationPause(bool paused) {
    // The condition tests whether SecondsAway returned a value, not whether that value is
    // non-zero.
    if (auto away = MiscFunc::SecondsAway(paused, pauseTime)) workBoostCd -= static_cast<float>(*away);
}

WorksGUIController::RowKey WorksGUIController::RowState(size_t i) const {
    RowKey key;
    Works* w = Works::Instance();
    auto* bonus = engine::Instance<IEconomyBonusSource>();
    if (!w || !bonus || i >= w->works.size()) return key;
    const Work& work = w->works[i];
    int r = static_cast<int>(work.resType);
    auto* boosts = BoostManager::Instance();
    key.available = work.isAvailable;
    key.mineMet = work.mineIsMeetRequirements;
    // Row i is guarded by cave i - 1: row 3 reads entry 2. Row 0 has no cave, and a row beyond the
    // list counts as cleared, which also keeps the index in range.
    key.caveCleared = i == 0 || i > w->mineCaveCompleted.size() || w->mineCaveCompleted[i - 1];
    key.caveHook = engine::Instance<ICaveBattles>() != nullptr;
    key.locReady = LocalizationManager::instance && LocalizationManager::instance->isReady;
    key.workRate = bonus->ResWorkIncoming(r);
    key.activeRate = bonus->ResActiveIncoming(r);
    key.idleRate = bonus->ResIdleIncoming(r);
    key.tapRate = bonus->ResTapIncoming(r);
    key.tapBoost = boosts ? boosts->tapBoost : 0;
    // Cutting to whole seconds keeps the key equal within a second, so the view need not rewrite
    // the row each frame. The -1 tells no boost apart from a boost in its last second.
    key.adBoostLeft = inAdBoost ? static_cast<int>(std::max(0.f, 30.f - adBoostTime)) : -1;
    return key;
}

float WorksGUIController::RowProgress(size_t i) const {
    Works* w = Works::Instance();
    auto* bonus = engine::Instance<IEconomyBonusSource>();
    if (!w || !bonus || i >= w->works.size()) return 0;
    int r = static_cast<int>(w->works[i].resType);
    // Guards the index into ResTimer; a material outside the produced range shows no progress. A
    // timer of 1800 gives 0.5.
    if (r < 0 || r >= ColonyModel::kProduced) return 0;
    return std::clamp(ColonyModel::Instance().ResTimer()[static_cast<size_t>(r)] / 3600.f, 0.f, 1.f);
}

float WorksGUIController::StreakTimeLeft() const {
    // Full from a tap until 1.8 s are left, then running down to empty.
    if (currentTime >= 1.8f) return 1;
    // With the default exitTime of 2 the divisor is 1.8, so 0.9 s left gives 0.5. The clamp covers
    // the negative time Update can leave.
    return std::clamp(currentTime / (exitTime - 0.2f), 0.f, 1.f);
}

float WorksGUIController::StreakProgress() const {
    return std::clamp(static_cast<float>(streakCount) / static_cast<float>(tapToStreaks[streakLvl]), 0.f, 1.f);
}

float WorksGUIController::AdFill() const {
    // The fill rises from 0 to 1 during the boost, then falls back to 0 over the cooldown: 15 s
    // into the boost gives 0.5, and 45 s of cooldown left gives 0.75.
    if (inAdBoost) return adBoostTime / 30.f;
    return workBoostCd > 0 ? workBoostCd / 60.f : 0.f;
}

nlohmann::ordered_json WorksGUIController::Dump() const {
    return {{"streakCount", streakCount},
            {"streakLvl", streakLvl},
            {"streakPower", streaksPowers[streakLvl]},
            {"currentTime", currentTime},
            {"inAdBoost", inAdBoost},
            {"adBoostTime", adBoostTime},
            {"workBoostCd", static_cast<int>(workBoostCd)},
            {"firstTapAdvice", firstTapAdvice},
            {"tapPower", [this] {
                 std::vector<int> power;
                 for (int r = 0; r < 6; ++r) power.push_back(GetTapPower(r));
                 return power;
             }()}};
}

