#include "persistence/save_fallback.h"

#include <algorithm>
#include <optional>

#include "persistence/directors.h"
#include "persistence/load_data_component.h"
#include "persistence/save_load_logic.h"
#include "persistence/save_logger.h"
#include "persistence/save_notice.h"
#include "platform/engine.h"
#include "platform/log.h"

using namespace engine;

namespace SaveFallback {
namespace {

// "LocalLoader: Deserializer error (buildsLevels[2] is -1, outside 0..10)" -> the reason inside.
std::string Reason(const std::string& message) {
    size_t open = message.find(" (");
    if (open == std::string::npos || message.empty() || message.back() != ')') return message;
    return message.substr(open + 2, message.size() - open - 3);
}

// The moment a state was captured, in ms since 1970 (UTC); none when it cannot be told.
std::optional<double> SavedAt(const GameState& state) {
    std::optional<double> at;
    if (state.latestSeenTime && !state.latestSeenTime->IsMinValue()) at = state.latestSeenTime->ToUniversalMs();
    DateTime t;
    if (DateTime::TryParseGeneralText(state.timeOfSave, E().Clock().Now().offsetMinutes, t))
        at = std::max(at.value_or(t.ToUniversalMs()), t.ToUniversalMs());
    return at;
}

struct Tried {
    const char* file;
    std::shared_ptr<GameState> state;  // null when not usable
    std::string message;               // the loader's, when not usable
    bool tried = false;
};

Tried TryRead(bool signedIn, const char* file, bool expected) {
    Tried t{file, nullptr, "", false};
    // A file nobody expects and that is not there is not a failure.
    if (!expected && !Storage::Exists(E().Files().DataFile(file))) return t;
    t.tried = true;
    LoadDirector director;
    t.state = director.Read(signedIn, file);
    t.message = director.LastMessage();
    return t;
}

}  // namespace

KnownSaves ReadKnownSaves() {
    KnownSaves known;
    if (!SaveLogger::CheckFile()) {
        known.save = true;
        return known;
    }
    bool readable = true;
    std::string error;
    SaveLogJson log = SaveLogger::GetLog(&readable, &error);
    if (!readable) {
        Log::Error("Save fallback: the save log is unreadable (" + error + "); it is kept aside");
        SaveLoadLogic::KeepAside(SaveLogger::kFileName);
        known.save = true;
        return known;
    }
    for (const SaveLog& entry : log.log) {
        if (entry.path == SaveDirector::kSaveFile) known.save = true;
        else known.reserve = true;
    }
    return known;
}

Outcome LoadColony(bool signedIn, KnownSaves known, KeptAside kept) {
    Outcome out;
    // The log only hints: an empty log, or one that names the reserve alone, says nothing
    // about a good save.txt beside it, and replacing that with a new game would lose it.
    // The reserve is looked for even when the save is known, as a failed write of the save
    // can leave the reserve the newer of the two.
    // A file the caller has kept aside already is not tried again, even if it could not be moved.
    Tried save{SaveDirector::kSaveFile}, reserve{SaveDirector::kReserveFile};
    if (kept.save.empty()) save = TryRead(signedIn, SaveDirector::kSaveFile, known.save);
    if (kept.reserve.empty()) reserve = TryRead(signedIn, SaveDirector::kReserveFile, known.reserve && !save.state);
    for (Tried* t : {&save, &reserve}) {
        if (!t->tried) continue;
        out.debugText += std::string(t->file) + (t->state ? ": loaded\n" : ": not loaded\n");
        if (t->state) continue;
        // A file that is there but unusable is kept aside for a look later, never overwritten.
        std::string aside = SaveLoadLogic::KeepAside(t->file);
        if (!aside.empty()) (t == &save ? kept.save : kept.reserve) = aside + " (" + Reason(t->message) + ")";
    }

    Tried* winner = save.state ? &save : reserve.state ? &reserve : nullptr;
    if (save.state && reserve.state) {
        std::optional<double> saveAt = SavedAt(*save.state), reserveAt = SavedAt(*reserve.state);
        if (saveAt && reserveAt && *reserveAt > *saveAt) {
            winner = &reserve;
            Log::Info("Save fallback: reserveSave.txt is newer than save.txt; the reserve is loaded");
            out.debugText += "reserveSave.txt: newer than save.txt\n";
        }
    }
    if (winner) {
        LoadDataComponent::Create(winner->state, winner->file);
        out.loadedFrom = winner->file;
        // A damaged reserve beside a good save costs the player nothing: it is only logged.
        if (winner == &reserve && !kept.save.empty()) SaveNotice::Show("save_unreadable_reserve", kept.save);
        return out;
    }
    if (!kept.save.empty() && !kept.reserve.empty())
        SaveNotice::Show("save_and_reserve_unreadable", kept.save + ", " + kept.reserve);
    else if (!kept.save.empty() || !kept.reserve.empty())
        SaveNotice::Show("save_unreadable_new_game", kept.save + kept.reserve);
    return out;
}

}  // namespace SaveFallback
