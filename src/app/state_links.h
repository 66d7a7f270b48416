#pragma once
// The managers' links to the saved game, read from the members' list (persistence/game_state_fields.h):
// each entry's last column names the manager, its step and how the member goes both ways, so a
// row file only says which manager sits at which step (`RowOf`) and defines the links that need
// code of their own (the list's CODE entries, declared here from the list).
#include <type_traits>
#include <vector>

#include "core/colony_model.h"
#include "persistence/game_state_creator.h"
#include "persistence/game_state_fields.h"

// Every manager and every coded link the list names, declared, so that each row file can read
// the whole list with only its own managers' headers.
#define STATE_DECLARE_NONE
#define STATE_DECLARE_SAME(step, Manager, ...) class Manager;
#define STATE_DECLARE_MODEL(step, Manager, ...) class Manager;
#define STATE_DECLARE_FRESH(step, Manager, ...) class Manager;
#define STATE_DECLARE_CODE(step, Manager, Function) \
    class Manager;                                  \
    StateLink<Manager> Function();
#define STATE_DECLARE(member, bound, link) STATE_DECLARE_##link
GAME_STATE_FIELDS(STATE_DECLARE)

// What a record holds before anything is put in it.
template <typename R>
const R& FreshRecord() {
    static const R fresh;
    return fresh;
}

// One entry's link, inside STATE_LINKS_OF: for the manager `M` at `Step` only. Entries of other
// managers are discarded before they are compiled (their members are reached through M), so a
// row file needs no other manager's header.
#define STATE_LINK_NONE
#define STATE_LINK_SAME(step, Manager, field) \
    if constexpr (std::is_same_v<M, Manager> && Step == step) links.push_back(Same(kName, kMember, &M::field));
#define STATE_LINK_MODEL(step, Manager, field, Set)                                                \
    if constexpr (std::is_same_v<M, Manager> && Step == step)                                      \
        links.push_back({kName, [](const M& m, Record& s) { s.*kMember = m.field; },                \
                         [](M&, const Record& s) { ColonyModel::Instance().Set(s.*kMember).OrThrow(); }});
#define STATE_LINK_FRESH(step, Manager, field)                                                            \
    if constexpr (std::is_same_v<M, Manager> && Step == step)                                             \
        links.push_back({kName, [](const M&, Record& s) { s.*kMember = FreshRecord<Record>().*kMember; }, \
                         [](M& m, const Record& s) { m.field = s.*kMember; }});
#define STATE_LINK_CODE(step, Manager, Function)                 \
    if constexpr (std::is_same_v<M, Manager> && Step == step) { \
        StateLink<M, Record> link = Function();                  \
        link.field = kName;                                      \
        links.push_back(std::move(link));                        \
    }
#define STATE_LINK(member, bound, link)                               \
    {                                                                 \
        [[maybe_unused]] constexpr const char* kName = #member;       \
        [[maybe_unused]] constexpr auto kMember = &Record::member;    \
        STATE_LINK_##link                                             \
    }
// The links a members' list `LIST` of `Record` gives the manager `M` at `Step`, in the list's
// order; used inside a template over M and Step where `Record` names the record.
#define STATE_LINKS_OF(LIST)                   \
    [] {                                       \
        std::vector<StateLink<M, Record>> links; \
        LIST(STATE_LINK)                       \
        return links;                          \
    }()

template <typename M, int Step>
std::vector<StateLink<M>> LinksOf() {
    using Record = GameState;
    return STATE_LINKS_OF(GAME_STATE_FIELDS);
}

// The row of the manager `M` at `Step` of the order, its links all from the list.
template <typename M, int Step>
StateRow RowOf(const char* manager, std::function<void(M&)> newGame = {}) {
    return MakeRow<M>(Step, manager, LinksOf<M, Step>(), std::move(newGame));
}
