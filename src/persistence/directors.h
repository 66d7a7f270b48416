#pragma once
#include <memory>
#include <string>

#include "persistence/saver.h"

// Picks the saver for a save: the local files in every case (the cloud saver serves
// the same interface but is not chosen). About two saves in five also refresh the reserve.
class SaveDirector {
public:
    static inline const char* kSaveFile = "save.txt";
    static inline const char* kReserveFile = "reserveSave.txt";

    // Hands the state to the savers; OnSaveComplete comes once "save.txt" has been written
    // (on a later frame, or when the storage writer is finished). Keep the director until then.
    void SaveGame(bool isCloudActive, const GameState& state);
    engine::Listeners<SaveDirector*, bool> OnSaveComplete;
    bool Done() const { return done_; }
    // The reason of the last failed save, for the player's message.
    const std::string& LastMessage() const { return lastMessage_; }

private:
    std::unique_ptr<ISaver> _saver;
    std::unique_ptr<ISaver> _reserveSaver;
    std::string lastMessage_;
    bool done_ = false;
};

// Picks the loader: the local files in every case. A loaded state goes into a new carrier.
class LoadDirector {
public:
    void LoadGame(bool isCloudActive, const std::string& path);
    // The same read without a carrier: the state, or null with LastMessage() saying why.
    std::shared_ptr<GameState> Read(bool isCloudActive, const std::string& path);
    engine::Listeners<LoadDirector*, bool> OnLoadComplete;
    const std::string& LastMessage() const { return lastMessage_; }

private:
    std::unique_ptr<ILoader> _saveObjectLoader;
    std::string lastMessage_;
};
