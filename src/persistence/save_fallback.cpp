#include "persistence/save_fallback.h"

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

// Loads one file into the carrier; false with the loader's message when it cannot be used.
bool TryLoad(bool signedIn, const std::string& file, std::string& message) {
    LoadDirector director;
    bool ok = false;
    director.OnLoadComplete.AddListener([&](LoadDirector*, bool success) { ok = success; });
    director.LoadGame(signedIn, file);
    message = director.LastMessage();
    return ok;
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
        known.reserve = Storage::Exists(E().Files().DataFile(SaveDirector::kReserveFile));
        return known;
    }
    for (const SaveLog& entry : log.log) {
        if (entry.path == SaveDirector::kSaveFile) known.save = true;
        else known.reserve = true;
    }
    return known;
}

Outcome LoadColony(bool signedIn, KnownSaves known, std::string keptSave) {
    // keptSave: "save.txt.bad (reason)" once the save could not be used.
    Outcome out;
    // A log that names no save (only the reserve) has always meant a new colony.
    if (!known.save && keptSave.empty()) return out;
    if (known.save) {
        std::string message;
        if (TryLoad(signedIn, SaveDirector::kSaveFile, message)) {
            out.debugText += std::string(SaveDirector::kSaveFile) + ": loaded\n";
            out.loadedFrom = SaveDirector::kSaveFile;
            return out;
        }
        out.debugText += std::string(SaveDirector::kSaveFile) + ": not loaded\n";
        // A file that is there but unusable is kept aside for a look later, never overwritten.
        std::string aside = SaveLoadLogic::KeepAside(SaveDirector::kSaveFile);
        if (!aside.empty()) keptSave = aside + " (" + Reason(message) + ")";
    }
    if (known.reserve) {
        std::string message;
        if (TryLoad(signedIn, SaveDirector::kReserveFile, message)) {
            out.debugText += std::string(SaveDirector::kReserveFile) + ": loaded\n";
            out.loadedFrom = SaveDirector::kReserveFile;
            if (!keptSave.empty()) SaveNotice::Show("save_unreadable_reserve", keptSave);
            return out;
        }
        out.debugText += std::string(SaveDirector::kReserveFile) + ": not loaded\n";
        std::string aside = SaveLoadLogic::KeepAside(SaveDirector::kReserveFile);
        if (!aside.empty()) {
            std::string both = keptSave.empty() ? aside + " (" + Reason(message) + ")"
                                                : keptSave + ", " + aside + " (" + Reason(message) + ")";
            SaveNotice::Show(keptSave.empty() ? "save_unreadable_new_game" : "save_and_reserve_unreadable", both);
            return out;
        }
    }
    if (!keptSave.empty()) SaveNotice::Show("save_unreadable_new_game", keptSave);
    return out;
}

}  // namespace SaveFallback
