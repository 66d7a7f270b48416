#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/colony_threats.h"
#include "core/game_time.h"
#include "core/threat.h"
#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/date_time.h"
#include "platform/signal.h"

// The events that come to the colony on its clock: their arrival with the defence dialog and
// the clock stopped, the way into battle, and the battle's result applied when the colony
// screen opens again. The dialogs and panels are views that read the fields below when told.
class EventManager : public engine::Behaviour, public IColonyEvents, public IQuestEvents {
public:
    static EventManager* Instance();

    static constexpr const char* kBattleScene = "TestBattleScene";
    static constexpr int kWarning = 120;         // in-game seconds before an event it counts as warned
    static constexpr int kOldEventAge = 86400;   // events older than a day are dropped at start

    std::vector<std::shared_ptr<Event>> listOfEvents;  // an entry may be empty (an absent item of a save)
    engine::DateTime now;
    int takenDamage = 0;
    bool animState = false;
    int attackInd = -1;
    GameTime leaveEventTime;
    int detectTime = 60;
    bool defenceIsOpened = false;
    bool started = false;  // the start routine has run to its end

    // The defence dialog: its event, whether the player opened it from the alert (it may close
    // while the event is ahead), its text, and the seconds left to the event (0 or less: due),
    // kept current while it is open.
    std::shared_ptr<Event> defenceEvent;
    bool defenceByAlert = false;
    std::string defenceText;
    int defenceSeconds = 0;
    // The alert with the time left to the next event.
    bool alertShown = false;
    int alertSeconds = 0;
    std::string alertText;
    // The enemy waves dialog.
    std::shared_ptr<Event> wavesEvent;
    bool wavesShown = false;
    // The defeat panel; a lost camp attack has texts of its own, apart from a lost defence.
    bool failShown = false;
    bool failCamp = false;
    std::string failDamageText;
    std::string failMessage;
    // The events button's answer when no event is pending: when the next one comes, or that
    // none is due yet. The revision counts the taps, so the view shows each one.
    std::string eventsNote;
    unsigned eventsNoteRevision = 0;
    // The loading screen while the colony leaves for a battle.
    bool leaving = false;
    bool battleMusic = false;
    // What changed, after the change: the defence dialog, the waves or the defeat panel opened or
    // closed (or the defence's close button came or went), or the way out to a battle began;
    // and the alert's or the defence dialog's time left, or the events button's note.
    engine::Signal<> dialogsChanged;
    engine::Signal<> alertChanged;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    Event* GetClosestEvent() override;
    void DoEvent(std::shared_ptr<Event> ev, bool byAlert);
    void OnAttackAlertClick();
    // The events button: the defence dialog of the nearest pending event, or the note.
    void OnEventsBtClick();
    // The nearest event not yet fought, or none.
    std::shared_ptr<Event> NearestPending() const;
    // The defence dialog's close button: only a dialog opened from the alert closes.
    void CloseDefenceDialog();
    bool DoManualBttle(std::shared_ptr<Threat> threat);
    void SetAttackTranslator();
    void OnResultManualBattle(std::shared_ptr<Threat> threat);
    void OnLeaveBattle();
    void OnDetailClick(std::shared_ptr<Event> ev);
    void CloseEnemyDialog();
    void OnFailOkClick();
    std::shared_ptr<Event> GetQuestEvent() const override;
    void AddEvent(std::shared_ptr<Event> ev) override;
    void ClearOldEvents();
    void KillNullEvents();

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void StartRoutineBody();
    engine::Connection startupStep_;
    // A fresh carrier holding `threat` (none for a trip to the level map).
    bool MakeAttackTranslator(std::shared_ptr<Threat> threat);
    void ShowFail(int damage, std::string message, bool camp = false);
    void RemoveEventsAt(const GameTime& time);
    void StartBattleMusic(bool on);
};
