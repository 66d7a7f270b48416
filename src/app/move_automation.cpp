// Automation for moving a colony: "export-colony [FILE]" writes the colony's file (the run's
// file without one), "import-colony [FILE]" checks one and opens the question, as the
// settings panel's buttons do; the script answers it by tapping
// Overlay/modals/importColony/window/buttons/accept (or cancel).
#include "app/screens.h"
#include "persistence/colony_mover.h"
#include "platform/automation.h"
#include "platform/engine.h"

namespace {

std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// What the command did: the outcome it told, or the question it opened. A file the game
// refuses is an answer, not a failed command ("done" says which): a script checks a refusal.
nlohmann::ordered_json Answer(const ColonyMover& m, bool done, unsigned revisionBefore) {
    bool told = m.outcomeRevision != revisionBefore;
    return {{"ok", true},
            {"done", done},
            {"key", told ? m.outcome.key : ""},
            {"file", told ? m.outcome.path : m.importPath},
            {"asking", m.confirmShown},
            {"why", told && !done ? m.outcome.detail : ""}};
}

}  // namespace

void RegisterMoveAutomation(engine::ScriptRunner& runner) {
    runner.AddCommand("export-colony", [](const std::string& arg) -> nlohmann::ordered_json {
        ColonyMover* m = ColonyMover::Instance();
        if (!m) return {{"ok", false}, {"error", "no colony to export on this screen"}};
        unsigned before = m->outcomeRevision;
        bool done = m->OnExportClick(Trimmed(arg));
        return Answer(*m, done, before);
    });
    runner.AddCommand("import-colony", [](const std::string& arg) -> nlohmann::ordered_json {
        ColonyMover* m = ColonyMover::Instance();
        if (!m) return {{"ok", false}, {"error", "no colony to replace on this screen"}};
        unsigned before = m->outcomeRevision;
        bool done = m->OnImportClick(Trimmed(arg));
        return Answer(*m, done, before);
    });
}
