/*
 * Moves a whole colony, save and settings together, out to one JSON file and back in. Export
 * snapshots the running game, packs both texts and writes the file. Import takes two steps:
 * OnImportClick checks the file and raises a question, then OnImportAccept checks it again, puts
 * the present files aside, writes the new ones and reopens the main scene. Results go through
 * Tell, which stores them both in the mover and in an engine service, so the mover of the reopened
 * screen can still show them.
 */
#include "persistence/colony_mover.h"

#include <filesystem>
#include <memory>

#include "persistence/directors.h"
#include "persistence/game_state_check.h"
#include "persistence/game_state_creator.h"
#include "persistence/load_data_component.h"
#include "persistence/save_load_logic.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/safe_json.h"
#include "platform/storage.h"
#include "ui/settings_manager.h"

using namespace engine;

namespace {
// The run's file and the last outcome outlive the colony screen: an import reopens it.
struct MoveOfRun {
    std::string file;
    ColonyMover::Outcome outcome;
    // Goes up with each outcome told, so two identical outcomes in a row can still be told apart.
    unsigned revision = 0;
};

// Creates the service on first use; later calls get the same object, whichever mover asks.
MoveOfRun& OfRun(Engine& e) {
    if (auto* m = e.Service<MoveOfRun>()) return *m;
    e.SetService(std::make_shared<MoveOfRun>());
    return *e.Service<MoveOfRun>();
}

// A save of 4 MB with every character escaped, its settings and the wrapping.
constexpr size_t kMaxBundleBytes = 2 * GameStateFile::kMaxFileBytes + (1u << 20);

// Brings two spellings of one path to the same text so they can be compared. weakly_canonical
// accepts a path whose last parts do not exist yet, as with a new export file; on an error the
// path comes back as given.
std::string Canonical(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : p.lexically_normal().string();
}
}  // namespace

ColonyMover* ColonyMover::Instance() { return engine::Instance<ColonyMover>(); }

void ColonyMover::Awake() {
    // What the last screen's mover did (an import opens the screen again) is still to be read.
    const MoveOfRun& run = OfRun(E());
    outcome = run.outcome;
    outcomeRevision = run.revision;
}

void ColonyMover::SetFileOfRun(Engine& engine, const std::string& path) { OfRun(engine).file = path; }

std::string ColonyMover::FileOfRun() {
    Engine& e = E();
    const std::string& given = OfRun(e).file;
    return given.empty() ? e.Files().DataFile(kFileName) : given;
}

std::string ColonyMover::Resolve(const std::string& path) const { return path.empty() ? FileOfRun() : path; }

// Export would overwrite the live save, settings, log or lock if the path named one of them, so
// both directions ask here first. Canonical forms are compared, so a detour such as "x/../" does
// not hide a match.
bool ColonyMover::IsGameFile(const std::string& path) {
    std::string target = Canonical(path);
    for (const char* own : {SaveDirector::kSaveFile, SaveDirector::kReserveFile, SettingsFile::kFileName, "savesLog.txt",
                            "colony.lock"})
        if (target == Canonical(E().Files().DataFile(own))) return true;
    return false;
}

// Returns `ok` unchanged, which lets a caller report and leave in one statement: `return
// Tell(false, ...)`. The outcome is stored before `changed` is raised, so listeners already read
// the new one.
bool ColonyMover::Tell(bool ok, const std::string& key, const std::string& detail, const std::string& path) {
    outcome = {ok, key, detail, path};
    MoveOfRun& run = OfRun(E());
    run.outcome = outcome;
    outcomeRevision = ++run.revision;
    std::string line = "Colony mover: " + key + " (" + path + ")" + (detail.empty() ? "" : ": " + detail);
    if (ok) Log::Info(line);
    else Log::Error(line);
    changed.Emit();
    return ok;
}

// The save and settings go in as strings, not as nested objects, so Unpack can pass each text to
// its own reader. Unpack does not read `version` or `exported`.
std::string ColonyMover::Pack(const std::string& saveText, const std::string& settingsText, const std::string& version,
                              const std::string& exported) {
    nlohmann::ordered_json j;
    j["colonyFile"] = kFormat;
    j["version"] = version;
    j["exported"] = exported;
    j["save"] = saveText;
    j["settings"] = settingsText;
    return DumpJson(j, 1) + "\n";
}

// On failure `key` holds the message for the player and `why` the detail, and `out` may be partly
// filled; use it only when the result is true.
bool ColonyMover::Unpack(const std::string& text, Unpacked& out, std::string& key, std::string& why) {
    nlohmann::ordered_json j;
    // A colony file is a JSON object of strings: anything nested deeper is not one.
    if (!ParseJsonLimited(text, j, why, 4) || !j.is_object() || !j.contains("colonyFile")) {
        key = "move_import_not_colony";
        // A parse failure has already given its own reason, which is kept; this one is for valid
        // JSON of the wrong shape.
        if (why.empty()) why = "no colonyFile member";
        return false;
    }
    const auto& format = j["colonyFile"];
    if (!format.is_number_integer()) {
        key = "move_import_not_colony";
        why = "colonyFile is not a number";
        return false;
    }
    // Tested before the other members, so a newer form that has moved them is reported as newer
    // and not as damaged.
    if (format.get<long long>() > kFormat) {
        key = "move_import_newer";
        why = "the file's form " + format.dump() + " is newer than " + std::to_string(kFormat);
        return false;
    }
    if (!j.contains("save") || !j["save"].is_string() || !j.contains("settings") || !j["settings"].is_string()) {
        key = "move_import_damaged";
        why = "the save or the settings are missing";
        return false;
    }
    out.saveText = j["save"].get<std::string>();
    out.settingsText = j["settings"].get<std::string>();
    // The loaders' own checks: the file form, then the bounds of every member.
    key = "move_import_damaged";
    if (out.saveText.size() > GameStateFile::kMaxFileBytes) {
        why = "the save is larger than " + std::to_string(GameStateFile::kMaxFileBytes) + " bytes";
        return false;
    }
    out.state = GameState{};
    if (!GameStateFile::Read(out.saveText, out.state, why)) return false;
    // FirstProblem answers with a text, and an empty one means that no problem was found.
    if (why = GameStateCheck::FirstProblem(out.state); !why.empty()) return false;
    out.settings = SettingsState{};
    if (!SettingsFile::Read(out.settingsText, out.settings, why)) {
        why = "settings: " + why;
        return false;
    }
    key.clear();
    return true;
}

// Tells the outcome itself on every failure, so callers just return false. Nothing is told on
// success, as the import is not finished yet.
bool ColonyMover::ReadChecked(const std::string& path, Unpacked& out) {
    if (!Storage::Exists(path)) return Tell(false, "move_import_missing", "no such file", path);
    std::string why;
    auto text = Storage::ReadFile(path, kMaxBundleBytes, &why);
    if (!text) return Tell(false, "move_import_unreadable", why, path);
    std::string key;
    if (!Unpack(*text, out, key, why)) return Tell(false, key, why, path);
    return true;
}

bool ColonyMover::OnExportClick(const std::string& given) {
    const std::string path = Resolve(given);
    if (IsGameFile(path)) return Tell(false, "move_export_own_file", "the game's own file", path);
    SaveLoadLogic* logic = SaveLoadLogic::Instance();
    // Before loading is done there is no colony to export, and a snapshot would hold an unloaded
    // one.
    if (!logic || !logic->hasLoaded) return Tell(false, "move_not_ready", "the colony has not been loaded yet", path);
    std::shared_ptr<GameState> state;
    GameStateCreator creator;
    // The listener writes to the local `state`, which is tested right after CreateGameState; a
    // state delivered later than that call would count as a failure.
    creator.OnCreationComplete.AddListener([&state](GameStateCreator*, std::shared_ptr<GameState> s) { state = s; });
    creator.CreateGameState();
    if (!state) return Tell(false, "move_export_failed", creator.failure, path);
    std::string saveText, error;
    if (!GameStateFile::Write(*state, saveText, error)) return Tell(false, "move_export_failed", error, path);
    SettingsManager* settings = SettingsManager::Instance();
    // Without a settings manager the default settings are exported, since Unpack refuses a file
    // with no settings.
    std::string settingsText = SettingsFile::Write(settings ? settings->settingsState : SettingsState{});
    std::string text =
        Pack(saveText, settingsText, E().GetDevice().AppVersion(), E().Clock().Now().ToRoundTrip());
    if (!Storage::AtomicReplace(path, text, &error)) return Tell(false, "move_export_failed", error, path);
    return Tell(true, "move_exported", std::to_string(text.size()) + " bytes", path);
}

bool ColonyMover::OnImportClick(const std::string& given) {
    confirmShown = false;  // a question about another file is not left open
    const std::string path = Resolve(given);
    if (IsGameFile(path)) return Tell(false, "move_import_not_colony", "the game's own file", path);
    Unpacked u;
    if (!ReadChecked(path, u)) return false;
    // Only the path and the two figures for the question are kept, not the unpacked colony;
    // nothing on disk has changed so far.
    importPath = path;
    importLvl = u.state.colonyLvl;
    importDay = u.state.gameTime.Day();
    confirmShown = true;
    changed.Emit();
    return true;
}

void ColonyMover::OnImportCancel() {
    if (!confirmShown) return;
    confirmShown = false;
    changed.Emit();
}

// Replaces this device's colony. The order matters: check the file, save and move the old files
// aside, write the new save, then the settings, and reload last. Until the new save is written, a
// failure puts the old files back.
bool ColonyMover::OnImportAccept() {
    if (!confirmShown) return false;
    // Closed before any work, so a second accept does nothing and a failed one needs a new
    // OnImportClick.
    confirmShown = false;
    const std::string path = importPath;
    // Read and checked again: the file may have changed while the question was open.
    Unpacked u;
    if (!ReadChecked(path, u)) return false;
    SaveLoadLogic* logic = SaveLoadLogic::Instance();
    if (!logic || !logic->hasLoaded) return Tell(false, "move_not_ready", "the colony has not been loaded yet", path);
    // The colony of this device, saved as it is now, goes aside whole before the new one comes.
    logic->Save();
    // Has to come before the files are moved, so that what goes aside includes the save just made.
    logic->FinishWrites();
    struct Aside {
        const char* file;
        std::string kept;
    } aside[] = {{SaveDirector::kSaveFile, ""}, {SaveDirector::kReserveFile, ""}, {SettingsFile::kFileName, ""}};
    for (Aside& a : aside) a.kept = SaveLoadLogic::KeepAside(a.file, ".backup");
    // Renames each kept file back to its own name; an empty `kept` means there is nothing to put
    // back for that file.
    auto putBack = [&] {
        for (const Aside& a : aside)
            if (!a.kept.empty()) Storage::Rename(E().Files().DataFile(a.kept), E().Files().DataFile(a.file));
    };
    // A save still in its place was not moved, and going on would overwrite the only copy of the
    // old colony.
    if (Storage::Exists(E().Files().DataFile(SaveDirector::kSaveFile))) {
        putBack();
        return Tell(false, "move_import_write_failed", "the save could not be kept aside", path);
    }
    std::string error;
    if (!Storage::AtomicReplace(E().Files().DataFile(SaveDirector::kSaveFile), u.saveText, &error)) {
        // Clears whatever the failed write may have left, so that the old save can take its name
        // again.
        Storage::Remove(E().Files().DataFile(SaveDirector::kSaveFile));
        putBack();
        return Tell(false, "move_import_write_failed", error, path);
    }
    // The settings came with the colony; a later save of them writes the same.
    if (SettingsManager* settings = SettingsManager::Instance()) settings->settingsState = u.settings;
    // A failure here is only logged and does not undo the import: the new save is already in place
    // and the manager, if there is one, holds the imported settings.
    if (!Storage::AtomicReplace(E().Files().DataFile(SettingsFile::kFileName), u.settingsText, &error))
        Log::Error("Colony mover: the imported settings were not written (" + error + "); the next save writes them");
    std::string kept;
    for (const Aside& a : aside)
        if (!a.kept.empty()) kept += (kept.empty() ? "" : ", ") + a.kept;
    // Told before the scene is loaded, so the next mover's Awake finds this outcome in the
    // service.
    Tell(true, "move_imported", kept.empty() ? "nothing was kept aside" : "kept aside: " + kept, path);
    // The screen opens again on the new save, as after "New game": nothing of the old colony
    // is saved from here on, and no carrier brings it back.
    for (LoadDataComponent* c : E().FindObjectsOfType<LoadDataComponent>()) c->Destroy();
    // This also makes export and import accept answer "move_not_ready" until a colony has been
    // loaded again.
    logic->hasLoaded = false;
    SettingsManager::ReopenPanelOnNextScreen();
    E().LoadScene("MainScene");
    return true;
}

nlohmann::ordered_json ColonyMover::Dump() const {
    return {{"file", FileOfRun()},
            {"confirmShown", confirmShown},
            {"importPath", importPath},
            {"importLvl", importLvl},
            {"importDay", importDay},
            {"outcome", {{"ok", outcome.ok}, {"key", outcome.key}, {"detail", outcome.detail}, {"path", outcome.path}}}};
}
