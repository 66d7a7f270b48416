/*
 * Runs the colony's clock, health and level-ups on top of counters that live in ColonyModel. Start
 * only connects: StartRoutineBody does the work when ColonyStartup reaches this step, applying the
 * absence, then starting the clock and save routines and setting ready. A return from the
 * background goes through the same catch-up, StartFromLoadedData. Once ready, model changes drive
 * the health and level checks, and Update handles the review prompt. Optional neighbours are
 * looked up when needed, and a missing one is skipped.
 */
#include "core/game_manager.h"

#include <algorithm>
#include <cmath>

#include "core/colony_economy.h"
#include "core/colony_prompts.h"
#include "core/colony_startup.h"
#include "core/colony_state.h"
#include "core/colony_threats.h"
#include "core/counter.h"
#include "core/threat.h"
#include "core/constants.h"
#include "core/misc_func.h"
#include "core/practice_logic.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_manager.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"

GameManager* GameManager::Instance() { return engine::Instance<GameManager>(); }

// A colony screen's game manager starts from nothing, as a new game does; delivery brings the rest.
GameManager::GameManager() { ColonyModel::Instance().ResetCore(); }

int GameManager::MaxHealthNow() {
    auto* cap = engine::Instance<IColonyHealthCap>();
    return cap ? cap->MaxColonyHealth() : kNoHideoutMaxHealth;
}

void GameManager::Start() {
    modelChanged_ = ColonyModel::Instance().changed.Connect([this](ColonyModel::Change c) {
        // The start-up takes a delivered state as a whole.
        if (!ready || ColonyModel::Instance().Delivering()) return;
        if (c == ColonyModel::Change::BuildingLevels) FollowMaxHealth();
        if (c == ColonyModel::Change::Experience || c == ColonyModel::Change::Level) CheckForLvlUp();
    });
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::GameManager, [this] { StartRoutineBody(); });
}

void GameManager::StartRoutineBody() {
    LatestSeen();  // a new game's reckoning starts with the colony
    loc = LocalizationManager::instance;
    // With no save pipeline, or when it found no save, there is nothing to continue: a new game.
    if (auto* state = ColonyState::Instance(); !state || state->IsNewGame()) isNewGame = true;
    // timePassed goes in as the full absence and comes back as the seconds credited, while
    // timePassedTrue keeps the full figure. For a new game, the clock moved here is set to the
    // start time just below.
    StartFromLoadedData(static_cast<float>(timePassed));
    if (isNewGame) {
        DestroyAttackTranslators();
        mainGameTime = GameTime::GetStartTime();
        ShowFirstStartPanels();
        StartFirstQuest();
        ColonyModel::Instance().SetHealth(5);
        if (startTime.empty()) startTime = engine::E().Clock().Now().ToGeneralText();
        offerBetaReward = true;
    }
    // Compared before SetMaxHealth, which would clamp the value and leave nothing to report.
    int newMax = MaxHealthNow();
    if (health < 0 || health > newMax) {
        // Health keeps within its bounds; a value from the save beyond them is told.
        int repaired = std::clamp(health, 0, newMax);
        engine::Log::Error("Game manager: health " + std::to_string(health) + " from the save is outside 0.." +
                           std::to_string(newMax) + "; the colony has " + std::to_string(repaired));
    }
    ColonyModel::Instance().SetMaxHealth(newMax);  // brings health within 0..maximum
    maxHealthTemp = maxHealth;
    StartRoutine(ClockStep());
    timeMove = 1;
    StartRoutine(SaveTimer());
    // Set after the start-up's own model changes, so the listener in Start ignores them; Update
    // waits for it too.
    ready = true;
    if (!vkReward) StartRoutine(VkPrompt());
    CheckForLvlUp();  // a save may bring the experience of a level not yet taken
}

// Moves the game clock over an absence of t seconds but stops short of the nearest event. With an
// event 600 s ahead and t = 1000, the clock moves 480 s and the event is marked delayed. If the
// player then leaves for 300 s, the delayed event is 120 s ahead and the clock moves 120 s, right
// up to it. With no event pending, the limit is one day.
void GameManager::StartFromLoadedData(float t) {
    // A wall clock set back between save and load gives no catch-up rather than a rewound clock.
    if (t < 0) t = 0;
    auto* events = engine::Instance<IColonyEvents>();
    Event* closest = events ? events->GetClosestEvent() : nullptr;
    timePassed = timePassedTrue = static_cast<int>(t);
    if (closest) {
        float d = MiscFunc::GameTimeDifference(closest->time, mainGameTime);
        if (closest->delayed) {
            if (t > d) timePassed = static_cast<int>(d);
        } else if (t > d - 120) {
            closest->delayed = true;
            timePassed = static_cast<int>(d - 120);
        }
    } else if (t > 86400) {
        timePassed = 86400;
    }
    // An event already due holds the clock where it is: the catch-up never winds it back.
    if (timePassed < 0) timePassed = 0;
    // Taken before the move, so that the comparison below sees a change of day. Several days
    // crossed still give one call.
    oldTime = mainGameTime;
    mainGameTime.AddSeconds(timePassed);
    if (oldTime.Day() != mainGameTime.Day()) OnNewDay();
}

int GameManager::SecondsAway(const std::string& timeOfSave, const std::optional<engine::DateTime>& latestSeen,
                             const engine::DateTime& now, engine::DateTime& seen) {
    MiscFunc::AwayMark mark;
    if (!engine::DateTime::TryParseGeneralText(timeOfSave, now.offsetMinutes, mark.wall)) {
        // MinValue stands for a missing wall time; the reckoning alone then decides, if there is
        // one.
        mark.wall = engine::DateTime::MinValue();
        if (!latestSeen) {
            // Another locale's form, or none at all: the colony is worth more than the catch-up.
            engine::Log::Error("Game manager: the save time \"" + timeOfSave.substr(0, 40) +
                               "\" cannot be read; no time passed");
            seen = now;
            return 0;
        }
    }
    if (latestSeen) mark.seen = *latestSeen;
    MiscFunc::AwayCredit credit = MiscFunc::CreditAway(now, mark);
    seen = credit.seen;
    const double nowMs = now.ToUniversalMs();
    // How far the earlier of the two moments lies ahead of now, in milliseconds; a missing one is
    // replaced by the other. Saved at 10:00 with a reckoning of 10:05, a clock at 9:50 gives
    // 600000 and is reported, while 10:02 gives a negative value because one moment already lies
    // behind. This decides the log line, not the credit.
    const double behind = std::min(mark.wall.IsMinValue() ? mark.seen.ToUniversalMs() : mark.wall.ToUniversalMs(),
                                   mark.seen.IsMinValue() ? mark.wall.ToUniversalMs() : mark.seen.ToUniversalMs()) -
                          nowMs;
    if (behind > 0) {
        // The device clock was set back: no time has passed, rather than time running backwards.
        engine::Log::Error("Game manager: the save is " + std::to_string(static_cast<long long>(behind / 1000.0)) +
                           " s in the future; no time passed");
    }
    if (credit.seconds >= 2147483647.0) {
        // A save dated a century ago or more: such a gap is the one day of catch-up.
        engine::Log::Error("Game manager: the save is " + std::to_string(static_cast<long long>(credit.seconds)) +
                           " s old; one day of catch-up");
    }
    return MiscFunc::WholeSecondsAway(credit.seconds);
}

engine::DateTime GameManager::LatestSeen() {
    if (latestSeenTime.IsMinValue()) SetLatestSeen(engine::E().Clock().Now());
    if (latestSeenHeld) return latestSeenTime;
    // A moment of 12:00:00 stored at running second 100 reads as 12:01:00 at second 160.
    return latestSeenTime.AddSeconds(engine::E().Clock().RunningSeconds() - latestSeenAt);
}

// The moment and the running clock's reading must be stored together, since LatestSeen adds the
// time run since that reading. Clearing the hold lets the reckoning move again.
void GameManager::SetLatestSeen(const engine::DateTime& moment) {
    latestSeenTime = moment;
    latestSeenAt = engine::E().Clock().RunningSeconds();
    latestSeenHeld = false;
}

engine::Routine GameManager::ClockStep() {
    oldTime = mainGameTime;
    while (true) {
        co_await engine::WaitForSeconds(1.0);
        mainGameTime.SetSeconds(mainGameTime.Seconds() + timeMove);
        if (oldTime.Day() != mainGameTime.Day()) OnNewDay();
    }
}

void GameManager::OnNewDay() {
    if (auto* levels = engine::Instance<IColonyLevels>()) levels->SetNewDaily();
}

namespace {
int LastCompletedLvl() {
    auto* levels = engine::Instance<IColonyLevels>();
    return levels ? levels->LastCompletedLvl() : -1;
}
}  // namespace

void GameManager::Update() {
    if (!ready) return;
    if (auto* settings = SettingsManager::Instance()) {
        int lastLvl = LastCompletedLvl();
        // Levels count from 0, so this waits for the fourth level to be won. The flag is set even
        // when no prompt object exists, so the branch does not repeat every frame.
        if (lastLvl > 2 && !settings->settingsState.reviewFirst) {
            if (auto* review = engine::Instance<IReviewPrompt>()) review->OpenReviewDialog();
            settings->settingsState.reviewFirst = true;
        }
        // trigger stays false while a ReviewTimer waits, which keeps Update from starting another
        // each frame.
        if (settings->settingsState.reviewLater && trigger) StartRoutine(ReviewTimer());
    }
}

void GameManager::FollowMaxHealth() {
    ++maxHealthFollows;
    ColonyModel& model = ColonyModel::Instance();
    // Health never leaves 0..maximum (the commands saturate), so only the maximum is followed.
    int newMax = MaxHealthNow();
    if (newMax != maxHealth) model.SetMaxHealth(newMax);
    if (maxHealthTemp < maxHealth) {
        // maxHealth already shows the new value while maxHealthTemp still holds the old one, so
        // the share is taken of the old maximum. Health 5 of 10 with a new maximum of 20 becomes 5
        // / 10 * 20 = 10. Updating maxHealthTemp first would lose that share.
        model.SetHealth(static_cast<int>(std::floor(GetFloathHealth() * static_cast<float>(maxHealth))));
        maxHealthTemp = maxHealth;
    }
}

float GameManager::GetFloathHealth() const {
    return maxHealthTemp != 0 ? static_cast<float>(health) / static_cast<float>(maxHealthTemp) : 0.f;
}

void GameManager::CheckForLvlUp() {
    ++lvlUpChecks;
    // expForLvl has entries for 0..24, so a colony at level 25 stops here before the lookup.
    if (colonyLvl > 24 || colonyLvl < 0) return;
    if (colonyExp < Constants::expForLvl[colonyLvl]) return;
    const int64_t frame = engine::E().Time().frameCount;
    if (frame == lvlUpFrame_) {
        // This frame took its level (the step's own change lands here too): the surplus waits.
        if (!lvlUpQueued_) StartRoutine(NextLvlUp());
        return;
    }
    // Recorded before LevelUp, because a change it signals calls this method again through the
    // listener in Start. That inner call must find the frame taken, or one frame could climb
    // several levels.
    lvlUpFrame_ = frame;
    if (ColonyModel::Instance().LevelUp(Constants::expForLvl[colonyLvl])) {
        if (auto* colony = engine::Instance<IColonyLevelUp>()) colony->OnGetLevel(colonyLvl);
    }
}

engine::Routine GameManager::NextLvlUp() {
    lvlUpQueued_ = true;
    co_await engine::NextFrame();
    // Cleared before the check: the level-up inside it may need to queue the next step, and a flag
    // still set would end the chain with experience left over.
    lvlUpQueued_ = false;
    CheckForLvlUp();
}

float GameManager::GetLevelProgress() const {
    if (colonyLvl < 0 || colonyLvl > 24) return 0;
    return static_cast<float>(colonyExp) / static_cast<float>(Constants::expForLvl[colonyLvl]);
}

engine::Routine GameManager::SaveTimer() {
    while (true) {
        // Real seconds, so a stopped or doubled time scale does not change the interval.
        co_await engine::WaitForSecondsRealtime(60.0);
        if (auto* state = ColonyState::Instance()) {
            state->SaveNow();
            state->SaveSettingsNow();
        }
    }
}

engine::Routine GameManager::ReviewTimer() {
    trigger = false;
    co_await engine::WaitForSeconds(300.0);
    trigger = true;
    // Checked again after the wait, since the settings may have changed in those 300 s.
    if (auto* settings = SettingsManager::Instance())
        if (!settings->settingsState.reviewed && settings->settingsState.reviewLater)
            if (auto* review = engine::Instance<IReviewPrompt>()) review->OpenReviewDialog();
}

// Cycles the card until the reward is taken: 90 s hidden, 5.1 s for fading in and staying, 0.1 s
// for fading out, then hidden again at the top. The flags tell the view what to draw.
engine::Routine GameManager::VkPrompt() {
    while (true) {
        if (vkReward) {
            vkCardShown = false;
            co_return;
        }
        // Hidden while it waits, so that it catches no taps meanwhile.
        vkCardShown = false;
        vkCardLeaving = false;
        co_await engine::WaitForSecondsRealtime(90.0);
        if (vkReward) continue;
        vkCardShown = true;
        co_await engine::WaitForSecondsRealtime(kVkCardFadeSeconds + kVkCardHoldSeconds);
        // OnVkBtClick may have closed the card during the wait; going on would mark a hidden card
        // as leaving.
        if (!vkCardShown) continue;
        vkCardLeaving = true;
        co_await engine::WaitForSecondsRealtime(kVkCardFadeSeconds);
    }
}

void GameManager::OnVkBtClick() {
    if (!vkReward) {
        vkReward = true;
        ColonyModel::Instance().GrantCoins(50);
        if (auto* sound = SoundFactory::Instance()) sound->InvokeCoinSound();
    }
    vkCardShown = false;
    engine::E().GetDevice().OpenURL(vkGroupUrl);
}

// Resuming takes both values back, for a restored time scale with timeMove at 0 still adds nothing
// to the game clock.
void GameManager::StopTime() {
    timeMove = 0;
    engine::E().SetTimeScale(0);
}

void GameManager::ChangeTimeScale() {
    engine::E().SetTimeScale(2);
    timeScale = 1;
    boostTime = engine::E().Clock().Now();
}

std::string GameManager::ExpText() const {
    int need = colonyLvl >= 0 && colonyLvl <= 24 ? Constants::expForLvl[colonyLvl] : 0;
    return std::to_string(colonyExp) + "/" + std::to_string(need);
}

void GameManager::OnWelcomeBtClick(bool response) {
    // The practice keeps its own flags (and the settings' copy); without it the settings alone.
    if (auto* practice = PracticeLogic::Instance()) {
        practice->Welcome(response);
    } else {
        if (auto* settings = SettingsManager::Instance()) {
            settings->settingsState.practiceMode = response;
            settings->settingsState.battlePractice = false;
            if (response) settings->settingsState.practiceInd = 0;
        }
        if (response)
            if (auto* steps = engine::Instance<IPracticeSteps>()) steps->StartPractice(0);
    }
    showWelcome = false;
}

void GameManager::DestroyAttackTranslators() {
    for (engine::Behaviour* b : engine::E().FindObjectsWithTag("AttackTranslator")) b->Destroy();
}

void GameManager::ShowFirstStartPanels() {
    showWelcome = true;
}

void GameManager::StartFirstQuest() {
    if (auto* quests = engine::Instance<IQuestStarter>()) quests->StartQuest(0);
}

void GameManager::GetBetaReward() {
    DestroyAttackTranslators();
    mainGameTime = GameTime::GetStartTime();
    ShowFirstStartPanels();
    StartFirstQuest();
    showNews = true;
    static constexpr int kPack[10] = {1000, 1000, 650, 200, 800, 400, 400, 200, 200, 250};
    if (engine::Instance<IColonyResourses>())
        for (int i = 0; i < 10; ++i) ColonyModel::Instance().SetResourse(i, kPack[i]);
    ColonyModel::Instance().SetHealth(5);
    isNewGame = false;
    offerBetaReward = false;
}

void GameManager::GetEssenceBonus() {
    int last = LastCompletedLvl();
    auto* res = engine::Instance<IColonyResourses>();
    auto* levels = engine::Instance<IColonyLevels>();
    for (int i = 0; i < 100; ++i) {
        if (i > last) {
            if (levels) levels->EssencingLevel(i);
        } else if (res) {
            // Every fifth level pays 20 and the others 5. With levels 0..4 won that is 4 * 5 + 20
            // = 40 essence, while levels 5..99 go through EssencingLevel instead.
            ColonyModel::Instance().Grant(ColonyModel::kEssence, (i != 0 && (i + 1) % 5 == 0) ? 20 : 5);
        }
    }
}

void GameManager::OnNewGameClick() {
    engine::E().SetTimeScale(1);
    newGameAsked = true;
}

void GameManager::OnCloseNewGameDialog() { newGameAsked = false; }
void GameManager::OnCloseNewGame() { OnCloseNewGameDialog(); }

void GameManager::OnAcceptNewGame() {
    // A confirmed new game starts one: the old saves are kept aside, never deleted.
    newGameAsked = false;
    if (auto* state = ColonyState::Instance()) state->StartNewGame();
}

void GameManager::OnGetResClick(int ind, int amount) {
    if (ind >= 0 && ind <= 9) {
        if (engine::Instance<IColonyResourses>()) ColonyModel::Instance().Grant(ind, amount);
    } else if (ind == 10) {
        ColonyModel::Instance().GrantCoins(amount);
    }
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        MiscFunc::SecondsAway(true, pauseTime);
        // The reckoning waits at the moment of leaving: a save made in the background (on
        // quit) must not take the time away for time lived.
        latestSeenTime = LatestSeen();
        // Held only after the moment is taken; a second pause in a row then gets the same moment
        // back.
        latestSeenHeld = true;
        return;
    }
    engine::DateTime seen;
    std::optional<int> away = MiscFunc::SecondsAway(false, pauseTime, &seen);
    // The reckoning restarts before the catch-up. When no absence can be told, it goes on from the
    // held moment and the game clock is not moved.
    SetLatestSeen(away ? seen : LatestSeen());
    if (away) StartFromLoadedData(static_cast<float>(*away));
}

nlohmann::ordered_json GameManager::Dump() const {
    return {{"colonyExp", colonyExp},
            {"colonyLvl", colonyLvl},
            {"coinCount", coinCount},
            {"timePassed", timePassed},
            {"timePassedTrue", timePassedTrue},
            {"startTime", startTime},
            {"isNewGame", isNewGame},
            {"maxHealth", maxHealth},
            {"health", health},
            {"vkReward", vkReward},
            {"mainGameTime",
             {{"Day", mainGameTime.Day()},
              {"Hour", mainGameTime.Hour()},
              {"Min", mainGameTime.Min()},
              {"Seconds", mainGameTime.Seconds()},
              {"GetSeconds", mainGameTime.GetSeconds()}}},
            {"timeScale", timeScale},
            {"timeMove", timeMove},
            {"ready", ready}};
}
