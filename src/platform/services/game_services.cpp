/*
 * Keeps saved games as files in one folder and answers each request through a callback that runs
 * before the call returns. Activate has to come before Authenticate, because sign-in reads the
 * active flag at that moment; opening, reading and committing then depend on the signed-in flag.
 * Names pass through PathOf first, so a refused name never reaches the disk.
 */
#include "platform/services/game_services.h"

#include <cctype>

#include "platform/log.h"
#include "platform/storage.h"

namespace engine {

GameServices::GameServices(std::string cloudFolder) : folder_(std::move(cloudFolder)) {}

void GameServices::Authenticate(const std::function<void(bool)>& answer) {
    signedIn_ = active_ && signInAnswer;
    if (config_.debugLog) Log::Info(std::string("Game services: signed in: ") + (signedIn_ ? "yes" : "no"));
    if (answer) answer(signedIn_);
}

std::optional<std::string> GameServices::PathOf(const std::string& name) const {
    // A saved game's name is a plain file name: no folders, nothing hidden.
    if (name.empty() || name.size() > 100 || name[0] == '.') return std::nullopt;
    // The cast matters for bytes above 127: a signed char would hand isalnum a negative value,
    // which is undefined.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return std::nullopt;
    return folder_ + "/" + name;
}

void GameServices::OpenWithAutomaticConflictResolution(const std::string& name,
                                                       const std::function<void(Status, SavedGame)>& answer) {
    SavedGame game{name, "", 0};
    Status status = Status::Success;
    // The first failing check decides the answer, so an inactive service reports NotActive even
    // when the name is bad too. The folder is created only once the other checks have passed.
    if (!active_) status = Status::NotActive;
    else if (!signedIn_) status = Status::NotSignedIn;
    else if (!PathOf(name)) status = Status::BadName;
    else if (!Storage::MakeDirectories(folder_)) status = Status::IoError;
    if (answer) answer(status, game);
}

void GameServices::ReadBinaryData(const SavedGame& game, const std::function<void(Status, std::string)>& answer) {
    auto path = PathOf(game.name);
    if (!signedIn_ || !path) {
        if (answer) answer(signedIn_ ? Status::BadName : Status::NotSignedIn, "");
        return;
    }
    // A saved game that was never written reads as no bytes, as the service answers.
    std::string bytes = Storage::Exists(*path) ? Storage::ReadFile(*path, 8u << 20).value_or("") : "";
    // A missing file and an unreadable one both leave bytes empty; this second look tells them
    // apart, the first as Success and the second as IoError.
    bool ok = !Storage::Exists(*path) || Storage::ReadFile(*path, 8u << 20).has_value();
    if (answer) answer(ok ? Status::Success : Status::IoError, bytes);
}

void GameServices::CommitUpdate(const SavedGame& game, const std::string& description, double playedSeconds,
                                const std::string& bytes, const std::function<void(Status, SavedGame)>& answer) {
    auto path = PathOf(game.name);
    SavedGame updated{game.name, description, playedSeconds};
    if (!signedIn_ || !path) {
        if (answer) answer(signedIn_ ? Status::BadName : Status::NotSignedIn, updated);
        return;
    }
    std::string error;
    bool ok = Storage::AtomicReplace(*path, bytes, &error);
    if (!ok) Log::Error("Game services: cloud save not written: " + error);
    // The answer carries the new description and play time even when the write failed, so only the
    // status tells whether the bytes were stored.
    if (answer) answer(ok ? Status::Success : Status::IoError, updated);
}

}  // namespace engine
