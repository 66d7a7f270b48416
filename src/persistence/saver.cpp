/*
 * Turns a colony state into saved text and back, on the local disk or in the cloud saves. Savers
 * and loaders answer through their events, not a return value, with a message that explains a
 * failure. A loaded state is parsed and then checked, so listeners receive one that passed both
 * steps or null. Some answers come before the call returns, so listeners must be attached before
 * Save or StartLoad.
 */
#include "persistence/saver.h"

#include "persistence/error_report.h"
#include "persistence/game_state_check.h"
#include "persistence/save_logger.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/game_services.h"
#include "platform/storage_writer.h"

using engine::E;
using engine::Storage;
using MT = ErrorReportWriter::MessageType;

namespace {
// A null state or a time that cannot be parsed gives the minimum date, so such a save compares
// older than one with a real date.
engine::DateTime ParseSaveTime(const GameState* state) {
    engine::DateTime t;
    if (state && engine::DateTime::TryParseGeneralText(state->timeOfSave, E().Clock().Now().offsetMinutes, t)) return t;
    return engine::DateTime::MinValue();
}
std::string NowText() { return E().Clock().Now().ToGeneralText(); }
}  // namespace

// An instance already set on the engine is used as it stands; otherwise one over "cloudSaves" in
// the data folder is created and shared from then on.
engine::GameServices& GameServicesOfRun() {
    engine::Engine& e = E();
    if (auto* s = e.Service<engine::GameServices>()) return *s;
    e.SetService(std::make_shared<engine::GameServices>(e.Files().DataFile("cloudSaves")));
    return *e.Service<engine::GameServices>();
}

// Members are initialized in the order the class declares them, and _valid and _timeOfSave read
// _loadedData. Declaring it after them would make them read a pointer not yet built. Valid means
// only that there is data, even if its time cannot be parsed.
LoadDataEventArgs::LoadDataEventArgs(std::shared_ptr<GameState> data, TypeOfObtain type, std::string message)
    : _loadedData(std::move(data)),
      _valid(_loadedData != nullptr),
      _timeOfSave(ParseSaveTime(_loadedData.get())),
      _typeOfObtain(type),
      _message(std::move(message)) {}

// ------------------------------------------------------------------ local

void LocalSaver::Save(const std::string& path, const GameState& state) {
    _path = path;
    std::string xml, error;
    // The text is made before anything is queued, so a state that cannot be serialized leaves the
    // file on disk untouched. This failure is answered before Save returns.
    if (!GameStateFile::Write(state, xml, error)) {
        ReportWithState(MT::SAVE_ERROR, "LocalSaver: Serialization error" + error, state);
        SaveLogger::RecordToLog({NowText(), path});
        OnSaveCompleted.Invoke(this, SaveDataEventArgs(E().Clock().Now(), false, TypeOfSave::LOCAL,
                                                       "LocalSaver: Serialization error (" + error + ")"));
        return;
    }
    // The storage writer makes the file durable off the main thread: a temporary file beside
    // the old one, every write checked and synced, then renamed over it, so a game killed
    // mid-save still finds the previous save whole. The answer comes on a later frame (or
    // when the writes are finished); a saver gone by then hears nothing.
    auto state_ = std::make_shared<GameState>(state);
    // alive_ dies with the saver, so the callback can tell from this weak pointer whether `this`
    // may still be used.
    std::weak_ptr<int> alive = alive_;
    engine::StorageWriter::OfRun().Replace(
        E().Files().DataFile(path), std::move(xml), [this, alive, state_](const engine::StorageWriter::Result& r) {
            bool success = r.outcome != engine::ReplaceOutcome::NotReplaced;
            std::string message = "OK";
            if (r.outcome == engine::ReplaceOutcome::NotReplaced) {
                ReportWithState(MT::SAVE_ERROR, "LocalSaver: Write error " + r.error, *state_);
                message = "LocalSaver: Write error (" + r.error + ")";
            } else if (r.outcome == engine::ReplaceOutcome::ReplacedNotDurable) {
                // The new save is in place; only its survival of a power cut is in doubt.
                ReportMessage(MT::SAVE_ERROR, "LocalSaver: saved, folder not synced " + r.error);
                message = kNotDurablePrefix + r.error;
            }
            // The reports above use no member, so a failed write is reported even when the saver
            // is gone. The event below needs `this`.
            if (alive.expired()) return;
            OnSaveCompleted.Invoke(this, SaveDataEventArgs(E().Clock().Now(), success, TypeOfSave::LOCAL, message));
        });
    SaveLogger::RecordToLog({NowText(), path});
}

void LocalLoader::StartLoad(const std::string& fileName) {
    std::string file = E().Files().DataFile(fileName);
    if (!Storage::Exists(file)) {
        ReportMessage(MT::LOAD_ERROR, "File not found");
        OnSaveLoaded.Invoke(this, LoadDataEventArgs(nullptr, TypeOfObtain::LOCAL, "File not found"));
        return;
    }
    std::string error, why;
    auto text = Storage::ReadFile(file, GameStateFile::kMaxFileBytes, &why);
    auto state = std::make_shared<GameState>();
    if (!text) error = "the file cannot be read (" + why + ")";
    else if (GameStateFile::Read(*text, *state, error)) error = GameStateCheck::FirstProblem(*state);
    // Reading, parsing and checking each run only if the step before worked, and all leave their
    // complaint in error; empty means that all three passed.
    if (!error.empty()) {
        ReportMessage(MT::LOAD_ERROR, "LocalLoader: Deserializer error " + error);
        OnSaveLoaded.Invoke(this,
                            LoadDataEventArgs(nullptr, TypeOfObtain::LOCAL, "LocalLoader: Deserializer error (" + error + ")"));
        return;
    }
    OnSaveLoaded.Invoke(this, LoadDataEventArgs(state, TypeOfObtain::LOCAL));
}

// ------------------------------------------------------------------ cloud

void CloudSaver::Save(const std::string& path, const GameState& state) {
    // The text is built later, in the open callback, from this copy and not from the caller's
    // reference.
    _gameState = std::make_shared<GameState>(state);
    _path = path;
    engine::GameServices& services = GameServicesOfRun();
    auto fail = [this](const std::string& message) {
        ReportMessage(MT::SAVE_ERROR, message);
        OnSaveCompleted.Invoke(this, SaveDataEventArgs(E().Clock().Now(), false, TypeOfSave::CLOUD, message));
    };
    services.OpenWithAutomaticConflictResolution(path, [&, this](engine::GameServices::Status status,
                                                                 engine::GameServices::SavedGame game) {
        if (status != engine::GameServices::Status::Success) {
            fail("CloudSaver: the cloud save file cannot be opened");
            return;
        }
        std::string xml, error;
        if (!GameStateFile::Write(*_gameState, xml, error)) {
            fail("CloudSaver: Serealizer error");
            return;
        }
        services.CommitUpdate(game, "Saved game at " + NowText(), 0, xml,
                              [&, this](engine::GameServices::Status committed, engine::GameServices::SavedGame) {
                                  if (committed != engine::GameServices::Status::Success) {
                                      fail("CloudSaver: Not written");
                                      return;
                                  }
                                  // Logged only after a successful commit, and before the answer,
                                  // so a listener that asks for the log finds this save in it.
                                  SaveLogger::RecordToLog({NowText(), _path});
                                  OnSaveCompleted.Invoke(this, SaveDataEventArgs(E().Clock().Now(), true, TypeOfSave::CLOUD));
                              });
    });
}

void CloudLoader::StartLoad(const std::string& fileName) {
    engine::GameServices& services = GameServicesOfRun();
    // Reading needs the handle that opening gives, so it is nested in the first callback. Each
    // failing step answers with null data and returns, which keeps it from also reaching the
    // success answer.
    services.OpenWithAutomaticConflictResolution(fileName, [&, this](engine::GameServices::Status status,
                                                                     engine::GameServices::SavedGame game) {
        if (status != engine::GameServices::Status::Success) {
            OnSaveLoaded.Invoke(this, LoadDataEventArgs(nullptr, TypeOfObtain::CLOUD, "Save file open failed"));
            return;
        }
        services.ReadBinaryData(game, [this](engine::GameServices::Status read, std::string bytes) {
            if (read != engine::GameServices::Status::Success) {
                ReportMessage(MT::LOAD_ERROR, "Save data read failed");
                OnSaveLoaded.Invoke(this, LoadDataEventArgs(nullptr, TypeOfObtain::CLOUD, "Save data read failed"));
                return;
            }
            auto state = std::make_shared<GameState>();
            std::string error;
            // The order matters: FirstProblem runs only on a state that Read accepted, and its
            // text replaces error. A state that parses but fails the check is refused like a
            // broken one.
            if (!GameStateFile::Read(bytes, *state, error) || !(error = GameStateCheck::FirstProblem(*state)).empty()) {
                ReportMessage(MT::LOAD_ERROR, "CloudLoader: Deseralizer error");
                OnSaveLoaded.Invoke(this, LoadDataEventArgs(nullptr, TypeOfObtain::CLOUD, "CloudLoader: Deseralizer error"));
                return;
            }
            OnSaveLoaded.Invoke(this, LoadDataEventArgs(state, TypeOfObtain::CLOUD));
        });
    });
}
