// Automation commands that report the chance of victory: for a level of the level list, or
// for a camp written out wave by wave, with the colony's characters as they are now.
#include <sstream>

#include "app/screens.h"
#include "battle/units_manager.h"
#include "events/level_scene_logic.h"
#include "battle/victory_chance.h"
#include "platform/automation.h"
#include "platform/engine.h"
#include "ui/settings_manager.h"

namespace {

nlohmann::ordered_json Fail(const std::string& why) { return {{"ok", false}, {"error", why}}; }

int RunsOr(std::istringstream& in) {
    int runs = 0;
    if (in >> runs) return runs;
    if (auto* chance = VictoryChance::Instance()) return chance->runs;
    if (auto* settings = SettingsManager::Instance()) return settings->settingsState.chanceRuns;
    return VictoryChance::kDefaultRuns;
}

nlohmann::ordered_json Report(std::shared_ptr<Threat> threat, int runs) {
    if (runs < 1 || runs > 1000) return Fail("runs go from 1 to 1000");
    BattleWorld::Setup setup = VictoryChance::ColonySetup(std::move(threat));
    VictoryChance::Tally t = VictoryChance::EstimateNow(engine::E(), setup, runs);
    int percent = t.runs > 0 ? (200 * t.wins + t.runs) / (2 * t.runs) : 0;
    return {{"ok", true}, {"runs", t.runs}, {"wins", t.wins}, {"percent", percent}};
}

}  // namespace

void RegisterChanceAutomation(engine::ScriptRunner& runner) {
    // "chance LEVEL [RUNS]": the level of the level list (from 1) that the level map shows.
    runner.AddCommand("chance", [](const std::string& arg) -> nlohmann::ordered_json {
        std::istringstream in(arg);
        int level = 0;
        if (!(in >> level)) return Fail("give a level number");
        // The levels the level map shows, else the enemy catalogue's list.
        std::vector<std::shared_ptr<Attack>> levels;
        if (auto* map = LevelSceneLogic::Instance()) levels = map->attacks1;
        else if (auto* units = UnitsManager::Instance()) levels = units->levels;
        else return Fail("no level list on this screen");
        if (level < 1 || level > static_cast<int>(levels.size()) || !levels[static_cast<size_t>(level - 1)])
            return Fail("no level " + std::to_string(level));
        auto threat = levels[static_cast<size_t>(level - 1)];
        if (threat->stack.empty()) return Fail("level " + std::to_string(level) + " has no wave");
        auto out = Report(threat, RunsOr(in));
        out["level"] = level;
        return out;
    });
    // "chance-camp 0,0,10/1,11 [RUNS]": waves split by '/', enemy ids by ','.
    runner.AddCommand("chance-camp", [](const std::string& arg) -> nlohmann::ordered_json {
        std::istringstream in(arg);
        std::string waves;
        if (!(in >> waves)) return Fail("give the waves, as 0,0,10/1,11");
        auto camp = std::make_shared<Attack>();
        std::istringstream ws(waves);
        std::string wave;
        while (std::getline(ws, wave, '/')) {
            std::vector<int> ids;
            std::istringstream is(wave);
            std::string id;
            while (std::getline(is, id, ',')) {
                char* end = nullptr;
                long v = std::strtol(id.c_str(), &end, 10);
                if (id.empty() || !end || *end != '\0' || v < 0 || v > 59) return Fail("no enemy \"" + id + "\"");
                ids.push_back(static_cast<int>(v));
            }
            if (ids.empty() || ids.size() > 24) return Fail("a wave holds 1 to 24 enemies");
            camp->stack.push_back(ids);
        }
        if (camp->stack.empty()) return Fail("give the waves, as 0,0,10/1,11");
        return Report(camp, RunsOr(in));
    });
}
