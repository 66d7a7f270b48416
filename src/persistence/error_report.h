#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "persistence/game_state.h"

namespace engine {
class CloudDatabase;
}

// A failure report for the cloud database.
class IErrorReport {
public:
    virtual ~IErrorReport() = default;
    virtual std::string GetJsonString() const = 0;
};

class MessageErrorReport : public IErrorReport {
public:
    MessageErrorReport(std::string message, std::string version)
        : _errorMessage(std::move(message)), vers(std::move(version)) {}
    std::string GetJsonString() const override;

    std::string _errorMessage;
    std::string vers;
};

class SaveErrorReport : public IErrorReport {
public:
    SaveErrorReport(std::string message, std::shared_ptr<const GameState> state, std::string version)
        : _errorMessage(std::move(message)), _gameState(std::move(state)), vers(std::move(version)) {}
    std::string GetJsonString() const override;

    std::string _errorMessage;
    std::shared_ptr<const GameState> _gameState;
    std::string vers;
};

// The game state as JSON for reports: members under their file names; lists of lists
// as nested arrays, date-times as ISO text, rewards and tasks as objects with a "$type".
nlohmann::ordered_json GameStateToJson(const GameState& state);

// Writes one report under a category of the database, keyed by Unix seconds.
class ErrorReportWriter {
public:
    enum class MessageType {
        SAVE_ERROR = 0,
        LOAD_ERROR = 1,
        RUNTIME_ERROR = 2,
        DELIVER_ERROR = 3,
        CREATOR_ERROR = 4,
        CRAFT_ERROR = 5
    };

    // Sends `report` to the category of `type`; a type outside the table sends nothing.
    static void WriteErrorToDatabase(const IErrorReport& report, MessageType type);
    static void WriteSaveError(const IErrorReport& report);
    static void WriteLoadError(const IErrorReport& report);
    static void WriteRuntimeError(const IErrorReport& report);
    static void WriteDeliverError(const IErrorReport& report);
    static void WriteCreatorError(const IErrorReport& report);
    static void WriteCraftError(const IErrorReport& report);

    // The category name ("Load_errors", ...), empty for a type outside the table.
    static std::string CategoryOf(MessageType type);
    // The database of this run (made from the settings on first use, kept as an engine service).
    static engine::CloudDatabase* GetDatabaseReference();

private:
    static void Write(const std::string& category, const IErrorReport& report);
};

// Shortcuts for the pipeline: the app's version goes with every report.
void ReportMessage(ErrorReportWriter::MessageType type, const std::string& message);
void ReportWithState(ErrorReportWriter::MessageType type, const std::string& message, const GameState& state);
