#pragma once
#include <memory>
#include <string>

#include "persistence/game_state.h"
#include "platform/date_time.h"
#include "platform/basics.h"

enum class TypeOfSave { LOCAL = 0, CLOUD = 1, BACKUP = 2 };
enum class TypeOfObtain { LOCAL = 0, CLOUD = 1, BACKUP = 2 };

class SaveDataEventArgs {
public:
    SaveDataEventArgs(engine::DateTime time, bool success, TypeOfSave type, std::string message = "OK")
        : _timeOfSave(time), _success(success), _saveType(type), _message(std::move(message)) {}
    engine::DateTime GetTimeOfsave() const { return _timeOfSave; }
    bool IsSuccess() const { return _success; }
    TypeOfSave GetTypeOfSave() const { return _saveType; }
    const std::string& GetMessage() const { return _message; }

private:
    engine::DateTime _timeOfSave;
    bool _success;
    TypeOfSave _saveType;
    std::string _message;
};

class LoadDataEventArgs {
public:
    LoadDataEventArgs(std::shared_ptr<GameState> data, TypeOfObtain type, std::string message = "OK");
    std::shared_ptr<GameState> GetLoadedData() const { return _loadedData; }
    bool IsValid() const { return _valid; }
    engine::DateTime GetTimOfSave() const { return _timeOfSave; }
    TypeOfObtain GetTypeOfObtain() const { return _typeOfObtain; }
    const std::string& GetMessage() const { return _message; }

private:
    std::shared_ptr<GameState> _loadedData;
    bool _valid;
    engine::DateTime _timeOfSave;
    TypeOfObtain _typeOfObtain;
    std::string _message;
};

class ISaver {
public:
    virtual ~ISaver() = default;
    virtual void Save(const std::string& path, const GameState& state) = 0;
    engine::Listeners<ISaver*, const SaveDataEventArgs&> OnSaveCompleted;
};

class ILoader {
public:
    virtual ~ILoader() = default;
    virtual void StartLoad(const std::string& fileName) = 0;
    engine::Listeners<ILoader*, const LoadDataEventArgs&> OnSaveLoaded;
};

// Writes the state to a file of the data folder, replacing it atomically.
// The answer comes once the file is durable (see StorageWriter); a saved file whose folder
// could not be synced answers success with a message starting with kNotDurablePrefix.
class LocalSaver : public ISaver {
public:
    static inline const char* kNotDurablePrefix = "LocalSaver: saved, but it may not survive a power cut: ";
    void Save(const std::string& path, const GameState& state) override;

private:
    std::string _path;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Reads the state from a file of the data folder.
class LocalLoader : public ILoader {
public:
    void StartLoad(const std::string& fileName) override;
};

// The same interfaces over the platform's cloud saved games.
class CloudSaver : public ISaver {
public:
    void Save(const std::string& path, const GameState& state) override;

private:
    std::shared_ptr<GameState> _gameState;
    std::string _path;
};

class CloudLoader : public ILoader {
public:
    void StartLoad(const std::string& fileName) override;
};

namespace engine {
class GameServices;
}
// The game services of this run (the local stand-in unless the platform set one).
engine::GameServices& GameServicesOfRun();
