// Automation for scripts that start from a colony of their own: "patchsave" edits the save
// on disk (the next start reads it), so a script can hand the colony essence or experience.
#include <sstream>

#include "app/screens.h"
#include "persistence/game_state.h"
#include "platform/automation.h"
#include "platform/engine.h"
#include "platform/storage.h"

namespace {

nlohmann::ordered_json Fail(const std::string& why) { return {{"ok", false}, {"error", why}}; }

}  // namespace

void RegisterCharactersAutomation(engine::ScriptRunner& runner) {
    // "patchsave resoures INDEX VALUE" | "patchsave buildsLevels INDEX VALUE" | "patchsave colonyExp VALUE" | "patchsave coinCount VALUE".
    runner.AddCommand("patchsave", [](const std::string& arg) -> nlohmann::ordered_json {
        std::istringstream in(arg);
        std::string field;
        in >> field;
        int index = 0, value = 0;
        bool indexed = field == "resoures" || field == "buildsLevels";
        if (indexed ? !(in >> index >> value) : !(in >> value)) return Fail("give a field, an index where it has one, and a value");
        std::string path = engine::E().Files().DataPath() + "/save.txt";
        std::string why;
        auto text = engine::Storage::ReadFile(path, GameStateFile::kMaxFileBytes, &why);
        if (!text) return Fail("cannot read save.txt: " + why);
        GameState state;
        if (!GameStateFile::Read(*text, state, why)) return Fail("save.txt does not read: " + why);
        std::vector<int>* array = field == "resoures" ? &state.resoures : field == "buildsLevels" ? &state.buildsLevels : nullptr;
        if (array) {
            if (index < 0 || static_cast<size_t>(index) >= array->size()) return Fail(field + " has no entry " + std::to_string(index));
            (*array)[static_cast<size_t>(index)] = value;
        } else if (field == "colonyExp") {
            state.colonyExp = value;
        } else if (field == "coinCount") {
            state.coinCount = value;
        } else {
            return Fail("no field " + field + " to patch");
        }
        std::string out;
        if (!GameStateFile::Write(state, out, why)) return Fail("cannot write the record: " + why);
        if (!engine::Storage::AtomicReplace(path, out, &why)) return Fail("cannot replace save.txt: " + why);
        return {{"ok", true}, {"field", field}, {"value", value}};
    });
}
