/*
 * Carries an event from its place in listOfEvents to the outcome of its fight. Update measures
 * event times against the game clock and opens the defence dialog through DoEvent; DoManualBttle
 * then puts the threat on an AttackTranslator carrier and leaves for the battle scene. On return
 * StartRoutineBody finds that carrier and passes its threat to OnResultManualBattle, which applies
 * the result, destroys the carrier and saves. Update handles no event until that routine has set
 * `started`, or once `leaving` is set. Views read the public fields and are told of changes by
 * dialogsChanged and alertChanged.
 */
#include "events/event_manager.h"

#include <algorithm>
#include <cmath>

#include "battle/attack_translator.h"
#include "battle/units_manager.h"
#include "characters/skill_manager.h"
#include "core/colony_startup.h"
#include "core/counter.h"
#include "core/colony_state.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "economy/boost_manager.h"
#include "economy/buildings_manager.h"
#include "economy/resourses_manager.h"
#include "events/event_generator.h"
#include "events/level_generator.h"
#include "persistence/save_load_logic.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "quests/chest_manager.h"
#include "quests/reward.h"
#include "quests/reward_manager.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

EventManager* EventManager::Instance() { return engine::Instance<EventManager>(); }

namespace {

constexpr int kEssence = 10;

// Positive while the event is ahead, negative once it is past. Without a GameManager it gives 0,
// which counts neither as due nor as old.
float SecondsUntil(const Event& ev) {
    auto* gm = GameManager::Instance();
    return gm ? MiscFunc::GameTimeDifference(ev.time, gm->mainGameTime) : 0.f;
}

void AddEssence(int count) {
    if (ResoursesManager::Instance()) ColonyModel::Instance().Grant(kEssence, count);
}

// A battle's result goes to the disk as soon as it is applied: the writer thread has it before
// anything else can happen, so a kill right after the way home keeps it.
void SaveResult() {
    if (auto* state = ColonyState::Instance()) state->SaveNow();
}

// What a won fight paid beside the level's own reward, on the reward panel with it: the
// essence, the fight's experience and the advert's chest.
void ShowPaid(bool event, int essence, int exp, bool chest) {
    // Display alone: the caller grants the amounts. A zero amount or a missing chest leaves its
    // picture off the panel.
    auto* rm = RewardManager::Instance();
    if (!rm) return;
    rm->Open(Loc(event ? "event_repelled" : "camp_destroyed"));
    if (essence > 0) rm->SetResourseRewardObject(RewardManager::kEssence, essence);
    if (exp > 0) rm->SetExpRewardObject(RewardManager::kColonyExpPicture, exp);
    if (chest) rm->SetChestRewardObject(0, 1);
}

void DestroyAttackTranslators() {
    for (engine::Behaviour* b : engine::E().FindObjectsWithTag(AttackTranslator::kTag)) b->Destroy();
}

// The three characters as the battle needs them: portraits, classes and chosen skills.
std::array<CharacterStatsData, 3> CharData() {
    if (auto* skills = SkillManager::Instance()) return skills->GetCharDatas();
    return {};
}

}  // namespace

// The body runs when ColonyStartup reaches the Threats step, not here, because it needs the loaded
// colony.
void EventManager::Start() { startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Threats, [this] { StartRoutineBody(); }); }

void EventManager::StartRoutineBody() {
    now = engine::E().Clock().Now();
    ClearOldEvents();
    // A damage still standing at start belongs to a battle that was left without a result. It is
    // charged before any carrier is looked at.
    if (takenDamage > 0) OnLeaveBattle();
    if (auto* carrier = AttackTranslator::Instance()) {
        // `isBack` tells a battle that was fought from one still to be fought; in both cases the
        // carrier holds the threat.
        if (carrier->isBack) {
            OnResultManualBattle(carrier->threat);
        } else if (carrier->threat) {
            // The battle it holds starts again.
            DoManualBttle(carrier->threat);
        } else {
            // A trip to the level map that chose no level: nothing to fight.
            engine::Log::Error("EventManager: a battle carrier without a threat; it is dropped");
            carrier->Destroy();
        }
    }
    // Comes before `started` is set, so Update never opens a dialog for a loaded event that has no
    // waves to fight.
    KillNullEvents();
    started = true;
}

// The pointer is borrowed from the shared entry in listOfEvents, so it must not be kept past that
// entry's removal. The result is null when the list holds no event.
Event* EventManager::GetClosestEvent() {
    Event* best = nullptr;
    float bestD = 0;
    for (const auto& ev : listOfEvents) {
        if (!ev) continue;
        float d = SecondsUntil(*ev);
        // The first event stands whatever its state; a later one replaces it only when pending and nearer.
        if (!best) {
            best = ev.get();
            bestD = d;
        } else if (!ev->completed && d < bestD) {
            best = ev.get();
            bestD = d;
        }
    }
    return best;
}

void EventManager::Update() {
    now = engine::E().Clock().Now();
    auto* gm = GameManager::Instance();
    // Arrivals wait for the start routine: a fight just fought is applied and removed first.
    if (!gm || !gm->ready || leaving || !started) return;
    // A copy: the defence dialog may lead out of the screen.
    auto events = listOfEvents;
    bool anyDue = false;
    bool dialogs = false;
    // Last frame's values, kept so that alertChanged goes out only when something a view shows has
    // changed.
    const bool alertWas = alertShown;
    const int alertSecondsWas = alertSeconds, defenceSecondsWas = defenceSeconds;
    for (const auto& ev : events) {
        if (!ev) continue;
        float d = SecondsUntil(*ev);
        // Due means strictly past. DoEvent sets defenceIsOpened, so when two events are due in one
        // frame the first in the list gets the dialog and the other waits.
        if (d < 0 && !ev->completed) {
            anyDue = true;
            if (!defenceIsOpened)
                DoEvent(ev, false);
            else if (ev == defenceEvent && defenceByAlert) {
                defenceByAlert = false;  // opened early from the alert, it now holds a due event
                dialogs = true;
            }
        }
        // With kWarning at 120, an event 119 seconds away is marked and one exactly 120 seconds
        // away is not. The mark is not taken back here.
        if (d < kWarning) ev->delayed = true;
    }
    // The clock stays stopped while an event is due and not fought, however its dialog was
    // opened: one opened early for another event waits, with the clock, until it is closed.
    if (anyDue && (gm->timeMove != 0 || engine::E().TimeScale() != 0)) gm->StopTime();
    if (defenceIsOpened && defenceEvent) defenceSeconds = static_cast<int>(SecondsUntil(*defenceEvent));
    // In minutes: the alert test below multiplies by 60, so the alert shows under 3600 seconds. It
    // is set on every pass, so a value written from elsewhere does not last.
    detectTime = 60;
    bool anyPending = std::any_of(listOfEvents.begin(), listOfEvents.end(),
                                  [](const auto& ev) { return ev && !ev->completed; });
    std::shared_ptr<Event> chosen;
    if (anyPending) {
        // The last non-empty entry is the starting candidate, and the loop below replaces it with
        // any nearer event still ahead. With events 500, 200 and 900 seconds away it starts at
        // 900, moves to 500 and ends at 200.
        for (auto it = listOfEvents.rbegin(); it != listOfEvents.rend() && !chosen; ++it) chosen = *it;
        float chosenD = chosen ? SecondsUntil(*chosen) : 0;
        for (const auto& ev : listOfEvents) {
            if (!ev) continue;
            float d = SecondsUntil(*ev);
            if (d > 0 && d < chosenD) {
                chosen = ev;
                chosenD = d;
            }
        }
    }
    if (chosen && SecondsUntil(*chosen) < static_cast<float>(detectTime * 60)) {
        alertShown = true;
        alertSeconds = static_cast<int>(SecondsUntil(*chosen));
        alertText = MiscFunc::TimeToString(alertSeconds);
    } else {
        alertShown = false;
    }
    // Sent after the alert and defence fields are set, so a listener reads the values of one and
    // the same frame.
    if (dialogs) dialogsChanged.Emit();
    // The times are compared as whole seconds, so a running countdown does not wake the views on
    // every frame. A hidden alert's seconds are ignored.
    if (alertShown != alertWas || (alertShown && alertSeconds != alertSecondsWas) || defenceSeconds != defenceSecondsWas)
        alertChanged.Emit();
}

// `battleMusic` is recorded even when there is no SoundFactory to play it.
void EventManager::StartBattleMusic(bool on) {
    battleMusic = on;
    if (auto* sound = SoundFactory::Instance()) {
        if (on)
            sound->InvokeBattleSound();
        else
            sound->StopBattleSound();
    }
}

// Opens the defence dialog for an event that fell due (from Update) or one the player chose ahead
// of time (`byAlert`). The second kind leaves the clock running, so the event can still fall due
// behind its open dialog; Update then clears defenceByAlert.
void EventManager::DoEvent(std::shared_ptr<Event> ev, bool byAlert) {
    if (!ev) return;
    // An event already due keeps its dialog until the fight, however it was opened.
    if (byAlert && SecondsUntil(*ev) < 0) byAlert = false;
    StartBattleMusic(true);
    defenceIsOpened = true;
    defenceEvent = ev;
    defenceByAlert = byAlert;
    defenceSeconds = static_cast<int>(SecondsUntil(*ev));
    // The colony's expected loss, as a negative number.
    defenceText = std::to_string(ev->power / -7);
    if (!byAlert)
        if (auto* gm = GameManager::Instance()) gm->StopTime();
    dialogsChanged.Emit();
}

void EventManager::OnAttackAlertClick() {
    if (auto ev = NearestPending()) DoEvent(ev, true);
}

// The smallest time wins, and overdue events have negative times, so one 30 seconds late comes
// before one 10 seconds ahead. Empty and completed entries are passed over.
std::shared_ptr<Event> EventManager::NearestPending() const {
    std::shared_ptr<Event> best;
    float bestD = 0;
    for (const auto& ev : listOfEvents) {
        if (!ev || ev->completed) continue;
        float d = SecondsUntil(*ev);
        if (!best || d < bestD) {
            best = ev;
            bestD = d;
        }
    }
    return best;
}

void EventManager::OnEventsBtClick() {
    if (defenceIsOpened || leaving) return;
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    if (auto ev = NearestPending()) {
        DoEvent(ev, true);
        return;
    }
    auto* eg = EventGenerator::Instance();
    // The countdown is shown only when a generator exists and is enabled; otherwise the note says
    // that no event is coming yet.
    if (eg && eg->isEnable)
        eventsNote = Loc("events_next_in") + " " + MiscFunc::TimeToString(eg->SecondsToNextEvent());
    else
        eventsNote = Loc("events_none_yet");
    ++eventsNoteRevision;
    alertChanged.Emit();
}

void EventManager::CloseDefenceDialog() {
    // A due event keeps the dialog and the clock stopped: the way on is the fight.
    if (!defenceByAlert) return;
    // The clock needs no restart here, as opening from the alert did not stop it. If another event
    // fell due meanwhile, the next Update opens its dialog.
    defenceIsOpened = false;
    defenceEvent = nullptr;
    StartBattleMusic(false);
    dialogsChanged.Emit();
}

void EventManager::CloseEnemyDialog() {
    // Just the flag hides the dialog; wavesEvent keeps its value until the next OnDetailClick.
    wavesShown = false;
    dialogsChanged.Emit();
}

void EventManager::OnFailOkClick() {
    failShown = false;
    dialogsChanged.Emit();
}

// Catches standard exceptions and returns false, so that DoManualBttle can call off the departure
// instead of leaving without a carrier.
bool EventManager::MakeAttackTranslator(std::shared_ptr<Threat> threat) {
    try {
        // Earlier carriers go first, so the search on return does not meet a stale one. `threat`
        // is held by value, so it outlives the old carrier even when it came from it.
        DestroyAttackTranslators();
        auto* scene = engine::E().ActiveScene();
        if (!scene) throw std::runtime_error("no screen to hold the carrier");
        auto* carrier = scene->Add<AttackTranslator>();
        // Without a BuildingsManager both levels stay 0 and the battle is prepared as if neither
        // were built.
        int wall = 0, tg = 0;
        if (auto* bm = BuildingsManager::Instance()) {
            wall = bm->GetBuildLvl(BuildingsManager::WALL);
            tg = bm->GetBuildLvl(BuildingsManager::TRAINING_GROUND);
        }
        // Two training ground levels make one step in the bonus table: level 5 gives index 2,
        // levels 0 and 1 give index 0. High levels stop at the last entry, so the lookup stays
        // inside the table.
        size_t tgInd = std::min(static_cast<size_t>(std::max(0, tg / 2)), BuildingsManager::tgBonus.size() - 1);
        // The table holds percents and the battle takes a fraction: 25 becomes 0.25.
        float recovery = static_cast<float>(BuildingsManager::tgBonus[tgInd]) / 100.f;
        auto chars = CharData();
        carrier->PrepareAttackTranslatorToBattle(std::move(threat), AttackTranslator::BattleBonus{}, wall, chars, recovery);
        carrier->charStats = chars;
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("EventManager: Error (") + e.what() + ")");
        return false;
    }
}

bool EventManager::DoManualBttle(std::shared_ptr<Threat> threat) {
    if (leaving) return false;  // a second tap on the way out
    StartBattleMusic(false);
    // Set before the carrier is made, which shuts out a second call and holds Update back. If
    // making the carrier fails it is cleared again, and the defence dialog is still open for
    // another try.
    leaving = true;
    if (!MakeAttackTranslator(std::move(threat))) {
        leaving = false;
        return false;
    }
    // The battle starts at normal speed, and the exit's waits need the clock running.
    engine::E().SetTimeScale(1);
    defenceIsOpened = false;
    dialogsChanged.Emit();
    // With a SaveLoadLogic the departure goes through it, and the listener merely logs a failure.
    // Without one the battle scene is loaded directly.
    if (auto* save = SaveLoadLogic::Instance()) {
        save->OnLeaving.AddListener([](bool ok) {
            if (!ok) engine::Log::Error("EventManager: Error with success = false");
        });
        save->LeaveMainScene(kBattleScene, false);
    } else {
        engine::E().LoadScene(kBattleScene);
    }
    return true;
}

void EventManager::SetAttackTranslator() { MakeAttackTranslator(nullptr); }

void EventManager::ShowFail(int damage, std::string message, bool camp) {
    failShown = true;
    failCamp = camp;
    // `damage` comes in as a positive number and the sign is added here: 12 is shown as "-12".
    failDamageText = "-" + std::to_string(damage);
    failMessage = std::move(message);
    dialogsChanged.Emit();
}

// Applies a fought battle once. The carrier supplies the outcome and the threat's real type picks
// the path: an Attack pays its level's reward, an Event is removed from the list. The carrier must
// be read before DestroyAttackTranslators, and the save comes last so that it covers all the
// changes.
void EventManager::OnResultManualBattle(std::shared_ptr<Threat> threat) {
    auto* carrier = AttackTranslator::Instance();
    if (!carrier) {
        engine::Log::Error("EventManager: no battle carrier on return; no result is applied");
        return;
    }
    auto* gm = GameManager::Instance();
    auto* boosts = BoostManager::Instance();
    float boost = boosts ? static_cast<float>(boosts->expBoost) : 0.f;
    // The boost is a percent on top of the base: expBoost 50 with 30 gained gives 1.5 * 30 = 45.
    // Fractions are cut off.
    int exp = static_cast<int>((boost + 100.f) / 100.f * static_cast<float>(carrier->expGained));
    if (!threat) engine::Log::Error("EventManager: the battle carrier came back without its threat");
    if (carrier->isWin) {
        int essence = 0;
        // For an Event this is just the figure for the panel; the grant itself is made near the
        // end of the method.
        if (auto* ev = dynamic_cast<Event*>(threat.get())) essence = ev->essenceCount;
        if (auto* attack = dynamic_cast<Attack*>(threat.get()); attack && attack->ind < 1000) {
            if (auto* units = UnitsManager::Instance())
                units->lastCompletedLvl = std::max(units->lastCompletedLvl, attack->ind);
            if (attack->reward)
                attack->reward->GetReward(Loc("camp_destroyed"));
            else
                engine::Log::Error("EventManager: level " + std::to_string(attack->ind) + " has no reward to pay");
            // Reward and essence are paid before RebuildLevel, which draws a smaller reward and
            // sets the level's essence to 0. Called earlier, it could change this very Attack
            // before it had paid.
            AddEssence(attack->essenceCount);
            essence = attack->essenceCount;
            if (auto* lg = LevelGenerator::Instance()) lg->RebuildLevel(attack->ind);
        }
        if (gm) ColonyModel::Instance().GrantExp(exp);
        // Stays false when AddChest refuses or there is no ChestManager, so the panel does not
        // show a chest that was not added.
        bool chest = false;
        if (carrier->addChest)
            if (auto* chests = ChestManager::Instance()) chest = chests->AddChest(0);
        ShowPaid(dynamic_cast<Event*>(threat.get()) != nullptr, essence, exp, chest);
    } else {
        // A camp the squad could not take is not a colony broken into: it has its own texts.
        ShowFail(carrier->takenDamage, "", dynamic_cast<Attack*>(threat.get()) != nullptr);
        if (gm) {
            ColonyModel::Instance().Hurt(carrier->takenDamage);
            // A defeat still gives half the experience, rounded down: 45 becomes 22.
            ColonyModel::Instance().GrantExp(exp / 2);
        }
    }
    // `carrier` must not be used after this. `threat` stays valid through its own shared pointer.
    DestroyAttackTranslators();
    if (auto* ev = dynamic_cast<Event*>(threat.get())) {
        AddEssence(ev->essenceCount);
        RemoveEventsAt(ev->time);
    }
    SaveResult();
}

void EventManager::RemoveEventsAt(const GameTime& time) {
    // Events are matched by time, not by pointer, so this works even when the threat back from
    // battle is a different object from the list's entry. Any other event with exactly the same
    // time goes too.
    std::erase_if(listOfEvents, [&time](const auto& ev) { return ev && ev->time == time; });
}

void EventManager::OnLeaveBattle() {
    // An attackInd of -1 means that the battle left was an event's; any other value means a camp,
    // which also picks the panel's texts.
    ShowFail(takenDamage, Loc("fled_battle"), attackInd != -1);
    if (GameManager::Instance()) ColonyModel::Instance().Hurt(takenDamage);
    // Cleared before the save, since a positive value makes StartRoutineBody charge the loss.
    takenDamage = 0;
    // A camp has no entry in the list, so only an abandoned event is removed, found by the time
    // noted for it.
    if (attackInd == -1) RemoveEventsAt(leaveEventTime);
    SaveResult();
}

void EventManager::OnDetailClick(std::shared_ptr<Event> ev) {
    if (!ev) return;
    wavesEvent = std::move(ev);
    wavesShown = true;
    dialogsChanged.Emit();
}

// Takes the first quest event in list order, not the nearest in time, and does not look at whether
// it is completed.
std::shared_ptr<Event> EventManager::GetQuestEvent() const {
    for (const auto& ev : listOfEvents)
        if (ev && ev->type == Threat::ThreatType::QUEST) return ev;
    return nullptr;
}

// Appended without sorting: the searches here scan the whole list and do not rely on time order.
void EventManager::AddEvent(std::shared_ptr<Event> ev) {
    if (ev) listOfEvents.push_back(std::move(ev));
}

void EventManager::ClearOldEvents() {
    // An event exactly 86400 seconds late stays and one a second later goes, completed or not.
    // Empty entries are left for KillNullEvents.
    std::erase_if(listOfEvents, [](const auto& ev) { return ev && SecondsUntil(*ev) < -kOldEventAge; });
}

// An event without a first wave, or with an empty one, cannot be fought. The tests run left to
// right, so the stack is read only on a present entry and its front only when there is one.
void EventManager::KillNullEvents() {
    std::erase_if(listOfEvents,
                  [](const auto& ev) { return !ev || ev->stack.empty() || ev->stack.front().empty(); });
}

nlohmann::ordered_json EventManager::Dump() const {
    auto events = nlohmann::ordered_json::array();
    for (const auto& ev : listOfEvents) {
        if (!ev) {
            // An empty entry is written as null, so positions in the dump match those in
            // listOfEvents.
            events.push_back(nullptr);
            continue;
        }
        events.push_back({{"type", static_cast<int>(ev->type)},
                          {"time", ev->time.GetStringTime()},
                          {"timeSeconds", ev->time.GetSeconds()},
                          {"power", ev->power},
                          {"waves", ev->stack.size()},
                          {"completed", ev->completed},
                          {"delayed", ev->delayed}});
    }
    return {{"events", events},
            {"defenceIsOpened", defenceIsOpened},
            {"defenceByAlert", defenceByAlert},
            {"defenceText", defenceText},
            {"defenceSeconds", defenceSeconds},
            {"alertShown", alertShown},
            {"alertSeconds", alertSeconds},
            {"alertText", alertText},
            {"wavesShown", wavesShown},
            {"failShown", failShown},
            {"failCamp", failCamp},
            {"failDamageText", failDamageText},
            {"eventsNote", eventsNote},
            {"takenDamage", takenDamage},
            {"leaving", leaving},
            {"started", started}};
}
