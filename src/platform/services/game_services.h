#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {

// The platform's game services: sign-in and cloud saved games. This stand-in runs on
// this machine: sign-in answers "not signed in" unless a test says otherwise, and the
// cloud saves are files in a folder. Answers come back through the callbacks, on the
// main thread, before the call returns.
class GameServices {
public:
    explicit GameServices(std::string cloudFolder);

    struct Config {
        bool savedGames = false;
        bool debugLog = false;
    };
    void Configure(Config config) { config_ = config; }
    void Activate() { active_ = true; }
    void Authenticate(const std::function<void(bool signedIn)>& answer);
    bool IsAuthenticated() const { return signedIn_; }

    enum class Status { Success, NotSignedIn, NotActive, BadName, IoError };
    // Automatic conflict resolution keeps the copy with the longest play time; with one
    // copy per name in the folder there is never a conflict to resolve.
    struct SavedGame {
        std::string name;
        std::string description;
        double playedSeconds = 0;
    };
    void OpenWithAutomaticConflictResolution(const std::string& name,
                                             const std::function<void(Status, SavedGame)>& answer);
    void ReadBinaryData(const SavedGame& game, const std::function<void(Status, std::string)>& answer);
    void CommitUpdate(const SavedGame& game, const std::string& description, double playedSeconds,
                      const std::string& bytes, const std::function<void(Status, SavedGame)>& answer);

    // Tests sign the stand-in in to reach the cloud paths.
    bool signInAnswer = false;
    const std::string& Folder() const { return folder_; }

private:
    std::optional<std::string> PathOf(const std::string& name) const;
    std::string folder_;
    Config config_;
    bool active_ = false;
    bool signedIn_ = false;
};

}  // namespace engine
