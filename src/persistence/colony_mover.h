#pragma once
#include <string>

#include "persistence/game_state.h"
#include "platform/behaviour.h"
#include "platform/signal.h"
#include "ui/settings_state.h"

namespace engine {
class Engine;
}

// Moving a colony to another device: "Export colony" writes the save and its settings into
// one file, "Import colony" reads such a file back once the player agrees. The file is read
// and checked as the loaders check a save before anything of the colony on this device is
// touched; the colony it replaces is kept aside as ".backup", as "New game" keeps it.
class ColonyMover : public engine::Behaviour {
public:
    static ColonyMover* Instance();

    // The file in the data folder that export writes and import reads when no path is given.
    static constexpr const char* kFileName = "colonyExport.json";
    // The file of this run (--colony-file), or the one in the data folder.
    static void SetFileOfRun(engine::Engine& engine, const std::string& path);
    static std::string FileOfRun();

    // The outcome the player reads, as one line: a localization key (with `ok`), and what the
    // log and the automation are told besides.
    struct Outcome {
        bool ok = true;
        std::string key;     // empty until something was tried
        std::string detail;  // why, in the pipeline's words (for the log, never shown)
        std::string path;    // the file it was about
    };
    Outcome outcome;
    unsigned outcomeRevision = 0;  // counts outcomes: the view redraws its line

    // The import question: open while `confirmShown`, about the colony in `importPath`.
    bool confirmShown = false;
    std::string importPath;
    int importLvl = 0, importDay = 0;  // what the question says of the colony in the file

    engine::Signal<> changed;  // an outcome or the question opened or closed

    // Each answers whether it was done; the outcome says what happened. An empty path means
    // the file of the run. A path is only ever opened as a file.
    bool OnExportClick(const std::string& path = "");
    bool OnImportClick(const std::string& path = "");  // checks the file, then asks
    bool OnImportAccept();                             // checks it again, keeps the colony aside, opens the new one
    void OnImportCancel();

    // The file's form: the save's and the settings' own texts, as they would be written to disk.
    static std::string Pack(const std::string& saveText, const std::string& settingsText, const std::string& version,
                            const std::string& exported);
    struct Unpacked {
        std::string saveText, settingsText;
        GameState state;
        SettingsState settings;
    };
    // Reads and checks the whole file: false with a localization key and the reason when any
    // part of it would not load.
    static bool Unpack(const std::string& text, Unpacked& out, std::string& key, std::string& why);
    static constexpr int kFormat = 1;

    void Awake() override;
    nlohmann::ordered_json Dump() const override;

private:
    bool Tell(bool ok, const std::string& key, const std::string& detail, const std::string& path);
    bool ReadChecked(const std::string& path, Unpacked& out);
    std::string Resolve(const std::string& path) const;
    static bool IsGameFile(const std::string& path);
};
