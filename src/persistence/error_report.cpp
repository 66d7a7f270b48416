#include "persistence/error_report.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/safe_json.h"
#include "platform/services/cloud_database.h"

using nlohmann::ordered_json;

// The members come from the save file's descriptor tables, so the report holds what the file does.
ordered_json GameStateToJson(const GameState& s) { return GameStateFile::ToJson(s); }

std::string MessageErrorReport::GetJsonString() const {
    return engine::DumpJson(ordered_json{{"_errorMessage", _errorMessage}, {"vers", vers}});
}

std::string SaveErrorReport::GetJsonString() const {
    ordered_json j;
    j["_errorMessage"] = _errorMessage;
    j["_gameState"] = _gameState ? GameStateToJson(*_gameState) : ordered_json(nullptr);
    j["vers"] = vers;
    return engine::DumpJson(j);
}

std::string ErrorReportWriter::CategoryOf(MessageType type) {
    switch (type) {
        case MessageType::SAVE_ERROR: return "Save_errors";
        case MessageType::LOAD_ERROR: return "Load_errors";
        case MessageType::RUNTIME_ERROR: return "Runtime_errors";
        case MessageType::DELIVER_ERROR: return "Delive_errors";
        case MessageType::CREATOR_ERROR: return "Creator_errors";
        case MessageType::CRAFT_ERROR: return "Craft_errors";
    }
    return "";
}

engine::CloudDatabase* ErrorReportWriter::GetDatabaseReference() {
    if (!engine::Engine::Exists()) return nullptr;
    engine::Engine& e = engine::E();
    if (auto* db = e.Service<engine::CloudDatabase>()) return db;
    e.SetService<engine::CloudDatabase>(engine::MakeCloudDatabase(e.Files().DataPath()));
    return e.Service<engine::CloudDatabase>();
}

void ErrorReportWriter::Write(const std::string& category, const IErrorReport& report) {
    if (category.empty() || !engine::Engine::Exists()) return;
    engine::CloudDatabase* db = GetDatabaseReference();
    if (!db) return;
    std::string key = std::to_string(engine::E().Clock().Now().UnixSeconds());
    db->WriteRawJson(category + "/" + key, report.GetJsonString());
}

void ErrorReportWriter::WriteErrorToDatabase(const IErrorReport& report, MessageType type) {
    Write(CategoryOf(type), report);
}
void ErrorReportWriter::WriteSaveError(const IErrorReport& r) { Write("Save_errors", r); }
void ErrorReportWriter::WriteLoadError(const IErrorReport& r) { Write("Load_errors", r); }
void ErrorReportWriter::WriteRuntimeError(const IErrorReport& r) { Write("Runtime_errors", r); }
void ErrorReportWriter::WriteDeliverError(const IErrorReport& r) { Write("Delive_errors", r); }
void ErrorReportWriter::WriteCreatorError(const IErrorReport& r) { Write("Creator_errors", r); }
void ErrorReportWriter::WriteCraftError(const IErrorReport& r) { Write("Craft_errors", r); }

static std::string Version() { return engine::Engine::Exists() ? engine::E().GetDevice().AppVersion() : COLONY_VERSION; }

void ReportMessage(ErrorReportWriter::MessageType type, const std::string& message) {
    ErrorReportWriter::WriteErrorToDatabase(MessageErrorReport(message, Version()), type);
}

void ReportWithState(ErrorReportWriter::MessageType type, const std::string& message, const GameState& state) {
    auto copy = std::make_shared<const GameState>(state);
    ErrorReportWriter::WriteErrorToDatabase(SaveErrorReport(message, copy, Version()), type);
}
