#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persistence/game_state.h"
#include "platform/basics.h"

namespace engine {
class Engine;
}

// One manager's share of the state: what it gives to the record and what it takes back,
// side by side. A row throws std::runtime_error when its manager is missing or a list is short.
struct StateRow {
    std::string manager;
    std::vector<std::string> fields;              // the record members the row writes (file names)
    std::function<void(GameState&)> capture;      // manager -> record
    std::function<void(GameState&)> deliver;      // record -> manager
    std::function<void()> newGame;                // no record to deliver: a new colony (may be empty)
    static constexpr int kAfterTheFixedRows = 1000;
    int step = kAfterTheFixedRows;                // place in the fixed order of the capture and delivery
};

// One record member as a manager gives and takes it. A row is made of links, so a member
// captured and never delivered (or the other way round) cannot be written down.
// (The record is the saved game's; tests link records of their own.)
template <typename M, typename R = GameState>
struct StateLink {
    const char* field;
    std::function<void(const M&, R&)> capture;
    std::function<void(M&, const R&)> deliver;
};

// A member copied as it is in both directions.
template <typename M, typename S, typename T, typename R>
StateLink<M, R> Same(const char* field, S R::*record, T M::*manager) {
    return {field, [=](const M& m, R& s) { s.*record = static_cast<S>(m.*manager); },
            [=](M& m, const R& s) { m.*manager = static_cast<T>(s.*record); }};
}

// The row of manager type `M`, found through its Instance() as managers find each other.
template <typename M>
StateRow MakeRow(int step, const char* manager, std::vector<StateLink<M>> links,
                 std::function<void(M&)> newGame = {}) {
    auto need = [name = std::string(manager)]() -> M& {
        M* m = M::Instance();
        if (!m) throw std::runtime_error("no " + name + " on the screen");
        return *m;
    };
    StateRow row;
    row.manager = manager;
    row.step = step;
    for (const auto& l : links) row.fields.push_back(l.field);
    row.capture = [need, links](GameState& s) {
        M& m = need();
        for (const auto& l : links) l.capture(m, s);
    };
    row.deliver = [need, links](GameState& s) {
        M& m = need();
        for (const auto& l : links) l.deliver(m, s);
    };
    if (newGame)
        row.newGame = [newGame] {
            if (M* m = M::Instance()) newGame(*m);
        };
    return row;
}

// The rows of the colony screen, in the order of the capture and of the delivery, and the
// record the colony came from. One per engine, set up by the screens' assembly; tests add rows.
class StateRowTable {
public:
    // The engine's table (nullptr when no colony screen is registered).
    static StateRowTable* Instance();
    static StateRowTable& Install(engine::Engine& engine);

    // Keeps the rows in the order of their steps (rows of one step in the order added).
    void Add(StateRow row);
    const std::vector<StateRow>& Rows() const { return rows_; }

    // Capture writes over a copy of this record, so members no manager owns yet pass
    // through unchanged. Set by a delivery; cleared by a new game.
    void SetBase(std::shared_ptr<const GameState> base) { base_ = std::move(base); }
    const std::shared_ptr<const GameState>& Base() const { return base_; }

private:
    std::vector<StateRow> rows_;
    std::shared_ptr<const GameState> base_;
};

// No state to deliver: the managers that need to know begin a new colony.
void BeginNewGame();

// Captures every manager of the colony screen into a new record.
class GameStateCreator {
public:
    // Raises OnCreationComplete with the record, or OnCreationError with a message.
    void CreateGameState();
    static std::shared_ptr<SkillState> CreateSkillState(const std::vector<int>& classTypes,
                                                        const std::vector<std::optional<std::vector<int>>>& skillInds,
                                                        const std::vector<int>& skillLvls);

    engine::Listeners<GameStateCreator*, std::shared_ptr<GameState>> OnCreationComplete;
    engine::Listeners<GameStateCreator*, const std::string&> OnCreationError;
    // The failure's text of the last capture (empty after a success).
    std::string failure;
};

// Hands a loaded record back to the managers.
class LoadDataDeliver {
public:
    void DeliveLoadedData(std::shared_ptr<GameState> state);
    engine::Listeners<LoadDataDeliver*, bool> OnDatadelivered;
    std::string failure;
};
