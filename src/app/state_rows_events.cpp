// The threats' share of the saved state: the events, the level list, the progress through the
// levels and the event generator's clock.
#include "app/state_links.h"
#include "app/state_rows.h"
#include "battle/units_manager.h"
#include "events/event_generator.h"
#include "events/event_manager.h"
#include "events/level_generator.h"
#include "persistence/game_state_creator.h"

namespace {

EventState ToState(const Event& ev) {
    EventState st;
    st.enemies = ev.stack;
    st.time = ev.time;
    st.completed = ev.completed;
    st.delayed = ev.delayed;
    st.power = ev.power;
    st.type = ev.type;
    return st;
}

std::shared_ptr<Event> FromState(const EventState& st) {
    auto ev = std::make_shared<Event>();
    ev->completed = st.completed;
    ev->time = st.time;
    ev->type = st.type;
    ev->delayed = st.delayed;
    ev->power = st.power;
    ev->stack = st.enemies;
    // The save holds no essence: an event of the generator pays what the generator gives it,
    // after a restart or a trip to the level map as before them.
    if (ev->type == Threat::ThreatType::EVENT) ev->essenceCount = EventGenerator::kEventEssence;
    return ev;
}

// Levels are copied both ways, so the record and the generator never share one.
std::vector<std::shared_ptr<Attack>> CopyLevels(const std::vector<std::shared_ptr<Attack>>& from) {
    std::vector<std::shared_ptr<Attack>> out;
    out.reserve(from.size());
    for (const auto& l : from) out.push_back(l ? std::make_shared<Attack>(*l) : nullptr);
    return out;
}

}  // namespace

// The links of the members list (persistence/game_state_fields.h) that need code of their own.

StateLink<EventManager> EventsLink() {
    return {nullptr,
            [](const EventManager& em, GameState& s) {
                s.events.clear();
                // An absent item read from a save is written back as one.
                for (const auto& ev : em.listOfEvents)
                    s.events.push_back(ev ? std::optional<EventState>(ToState(*ev)) : std::nullopt);
            },
            [](EventManager& em, const GameState& s) {
                em.listOfEvents.clear();
                for (const auto& st : s.events) em.listOfEvents.push_back(st ? FromState(*st) : nullptr);
            }};
}

StateLink<UnitsManager> LastCompletedLvlLink() {
    return {nullptr, [](const UnitsManager& u, GameState& s) { s.lastCompletedLvl = u.lastCompletedLvl; },
            [](UnitsManager& u, const GameState& s) {
                // A save with no level list was written before the colony had levels: its 0 is the
                // record's blank, not a won level.
                u.lastCompletedLvl = s.levels ? s.lastCompletedLvl : -1;
            }};
}

StateLink<LevelGenerator> LevelsLink() {
    return {nullptr, [](const LevelGenerator& lg, GameState& s) { s.levels = CopyLevels(lg.levels); },
            [](LevelGenerator& lg, const GameState& s) {
                lg.levels = s.levels ? CopyLevels(*s.levels) : std::vector<std::shared_ptr<Attack>>{};
            }};
}

void AddEventsStateRows(StateRowTable& table) {
    table.Add(RowOf<EventManager, 3>("EventManager"));
    table.Add(RowOf<UnitsManager, 5>("UnitsManager", [](UnitsManager& u) { u.lastCompletedLvl = -1; }));
    table.Add(RowOf<EventGenerator, 6>("EventGenerator"));
    table.Add(RowOf<LevelGenerator, 9>("LevelGenerator"));
}
