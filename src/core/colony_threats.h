#pragma once
#include <memory>

class Event;

// The threats as the game manager sees them. The event manager and the level generator sit
// above core and implement these beside Behaviour; the game manager finds each through
// engine::Instance<...>() and skips an absent one.

// The events on the clock: the one the offline catch-up must stop before.
class IColonyEvents {
public:
    virtual ~IColonyEvents() = default;
    // The nearest pending event (it may be due already), or none. The caller may mark it delayed.
    virtual Event* GetClosestEvent() = 0;
};

// The levels of the level map and the progress through them.
class IColonyLevels {
public:
    virtual ~IColonyLevels() = default;
    // The highest level won, -1 before the first.
    virtual int LastCompletedLvl() const = 0;
    virtual void SetNewDaily() = 0;
    // The day's rebuild: every level drawn again for today's calendar day from the progress. Within
    // one day it gives the same camps, so calling it again (the daily reward) changes nothing.
    virtual void DailyRebuild() = 0;
    // Gives level `ind` its essence reward back.
    virtual void EssencingLevel(int ind) = 0;
};

// The quests' threats on the colony's clock (EventManager): the event a quest asks to be
// fought, of threat type QUEST.
class IQuestEvents {
public:
    virtual ~IQuestEvents() = default;
    // The pending quest event, or none.
    virtual std::shared_ptr<Event> GetQuestEvent() const = 0;
    // Puts `ev` among the events on the clock.
    virtual void AddEvent(std::shared_ptr<Event> ev) = 0;
};

// The event generator's sudden attack, which a quest schedules.
class ISuddenAttack {
public:
    virtual ~ISuddenAttack() = default;
    // An attack of `power` due `seconds` from now on the colony's clock.
    virtual void SetSuddenAttack(int power, int seconds) = 0;
};
