#include "persistence/game_state_creator.h"

#include <stdexcept>

#include "persistence/error_report.h"
#include "platform/engine.h"
#include "platform/log.h"

using MT = ErrorReportWriter::MessageType;

void GameStateCreator::CreateGameState() {
    auto state = std::make_shared<GameState>();
    state->timeOfSave = engine::E().Clock().Now().ToGeneralText();
    state->vers = engine::E().GetDevice().AppVersion();
    failure.clear();
    try {
        for (const StateRow& row : CaptureRows()) row.run(*state);
        for (const StateRow& row : extraCaptureRows) row.run(*state);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        ReportWithState(MT::CREATOR_ERROR, "GameStateCreator: Error in getting all data" + failure, *state);
        engine::Log::Error("GameStateCreator: Error in getting all data: " + failure);
        OnCreationError.Invoke(this, "GameStateCreator: Error in getting all data");
        return;
    }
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
    for (size_t j = 0; j < skillLvls.size(); ++j) s->skillLvls[j] = skillLvls[j];
    return s;
}

void LoadDataDeliver::DeliveLoadedData(std::shared_ptr<GameState> state) {
    failure.clear();
    if (!state) failure = "no state to deliver";
    else
        try {
            for (const StateRow& row : DeliveryRows()) row.run(*state);
            for (const StateRow& row : extraDeliveryRows) row.run(*state);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    if (!failure.empty()) {
        if (state) ReportWithState(MT::DELIVER_ERROR, "Data deliver: data delivery error" + failure, *state);
        engine::Log::Error("Data deliver: data delivery error: " + failure);
        OnDatadelivered.Invoke(this, false);
        return;
    }
    OnDatadelivered.Invoke(this, true);
}
