/*
 * Moves the colony between its managers and the saved record by walking one table of rows ordered
 * by step. A capture starts from a copy of the base record, or a fresh one, lets the rows write
 * over it, cleans it and raises OnCreationComplete. A delivery runs the rows the other way and,
 * once they have succeeded, stores a copy as the new base for later captures; a new game clears
 * that base. A row that throws ends the walk, and its text is kept in failure, logged and followed
 * by the failure event.
 */
#include "persistence/game_state_creator.h"

#include <algorithm>
#include <stdexcept>

#include "core/colony_model.h"
#include "persistence/error_report.h"
#include "platform/engine.h"
#include "platform/log.h"

using MT = ErrorReportWriter::MessageType;

StateRowTable* StateRowTable::Instance() {
    return engine::Engine::Exists() ? engine::E().Service<StateRowTable>() : nullptr;
}

StateRowTable& StateRowTable::Install(engine::Engine& engine) {
    engine.SetService(std::make_shared<StateRowTable>());
    return *engine.Service<StateRowTable>();
}

void StateRowTable::Add(StateRow row) {
    // Finds the first row with a greater step, so equal steps keep the order of adding: a new step
    // 3 among 1, 3, 5 goes in before the 5.
    auto at = std::upper_bound(rows_.begin(), rows_.end(), row.step,
                               [](int step, const StateRow& r) { return step < r.step; });
    rows_.insert(at, std::move(row));
}

void BeginNewGame() {
    StateRowTable* table = StateRowTable::Instance();
    if (!table) return;
    table->SetBase(nullptr);
    for (const StateRow& row : table->Rows())
        if (row.newGame) row.newGame();
}

void GameStateCreator::CreateGameState() {
    StateRowTable* table = StateRowTable::Instance();
    // Over the colony's own record: what no manager writes is kept as it was read.
    auto state = table && table->Base() ? std::make_shared<GameState>(*table->Base()) : std::make_shared<GameState>();
    state->timeOfSave = engine::E().Clock().Now().ToGeneralText();
    // No row writes vers, so without this line the version in the base record would be saved
    // again.
    state->vers = engine::E().GetDevice().AppVersion();
    failure.clear();
    try {
        if (!table) throw std::runtime_error("no state rows on this screen");
        for (const StateRow& row : table->Rows())
            if (row.capture) row.capture(*state);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        ReportWithState(MT::CREATOR_ERROR, "GameStateCreator: Error in getting all data" + failure, *state);
        engine::Log::Error("GameStateCreator: Error in getting all data: " + failure);
        OnCreationError.Invoke(this, "GameStateCreator: Error in getting all data");
        return;
    }
    // What the file cannot carry is replaced here, so the write never meets it.
    for (const std::string& note : GameStateFile::Clean(*state))
        engine::Log::Error("GameStateCreator: " + note + "; replaced before saving");
    OnCreationComplete.Invoke(this, state);
}

std::shared_ptr<SkillState> GameStateCreator::CreateSkillState(
    const std::vector<int>& classTypes, const std::vector<std::optional<std::vector<int>>>& skillInds,
    const std::vector<int>& skillLvls) {
    auto s = std::make_shared<SkillState>();
    for (size_t i = 0; i < 3; ++i) {
        if (i >= classTypes.size() || i >= skillInds.size()) throw std::runtime_error("fewer than 3 characters");
        s->charClasses[i] = classTypes[i];
        s->charSkillsId[i] = skillInds[i];
    }
    if (skillLvls.size() > s->skillLvls.size())
        throw std::runtime_error("more than " + std::to_string(s->skillLvls.size()) + " skills");
    // A shorter list leaves the remaining levels as a fresh SkillState holds them.
    for (size_t j = 0; j < skillLvls.size(); ++j) s->skillLvls[j] = skillLvls[j];
    return s;
}

void LoadDataDeliver::DeliveLoadedData(std::shared_ptr<GameState> state) {
    failure.clear();
    StateRowTable* table = StateRowTable::Instance();
    if (!state) failure = "no state to deliver";
    else if (!table) failure = "no state rows on this screen";
    else
        try {
            // Lives to the end of the try block, so it spans the whole walk and has ended before
            // the failure is reported or listeners are told.
            ColonyModel::Delivery delivering(ColonyModel::Instance());
            for (const StateRow& row : table->Rows())
                if (row.deliver) row.deliver(*state);
        } catch (const std::exception& e) {
            // Rows before the one that threw have already delivered, and the base stays what it
            // was.
            failure = e.what();
        }
    if (!failure.empty()) {
        if (state) ReportWithState(MT::DELIVER_ERROR, "Data deliver: data delivery error" + failure, *state);
        engine::Log::Error("Data deliver: data delivery error: " + failure);
        OnDatadelivered.Invoke(this, false);
        return;
    }
    // A copy: the managers may change the delivered record later; the base stays as it was read.
    table->SetBase(std::make_shared<const GameState>(*state));
    OnDatadelivered.Invoke(this, true);
}
