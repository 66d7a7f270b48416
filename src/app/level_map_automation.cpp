// Automation commands for the level map: a finger dragged across a widget, and the
// progress the map reads, so scripts reach a won or a locked camp; the colony battle's way home.
#include <sstream>

#include "app/screens.h"
#include "battle/auto_battle_manager.h"
#include "battle/units_manager.h"
#include "platform/automation.h"
#include "platform/engine.h"

namespace {

nlohmann::ordered_json Fail(const std::string& cmd, const std::string& why) {
    return {{"cmd", cmd}, {"ok", false}, {"error", why}};
}

}  // namespace

void RegisterLevelMapAutomation(engine::ScriptRunner& runner) {
    // "drag PATH DX DY": a finger down on the widget's centre, moved by (DX, DY) canvas units
    // over ten frames, then lifted.
    runner.AddCommand("drag", [](const std::string& arg) -> nlohmann::ordered_json {
        std::istringstream in(arg);
        std::string path;
        float dx = 0, dy = 0;
        if (!(in >> path >> dx >> dy)) return Fail("drag", "give a widget path and a movement");
        engine::Engine& e = engine::E();
        // The finger lands where a tap would: a widget hidden, scrolled out of view or covered
        // is refused, as `tap` refuses it.
        engine::Vec2 p;
        std::string why;
        if (!engine::TouchableAt(e, path, p, why)) return Fail("drag", why);
        e.PushTouch({0, p, engine::TouchPhase::Began});
        e.RunFrame(1.0 / 60.0);
        for (int i = 1; i <= 10; ++i) {
            float k = static_cast<float>(i) / 10;
            e.PushTouch({0, {p.x + dx * k, p.y + dy * k}, engine::TouchPhase::Moved});
            e.RunFrame(1.0 / 60.0);
        }
        e.PushTouch({0, {p.x + dx, p.y + dy}, engine::TouchPhase::Ended});
        e.RunFrame(1.0 / 60.0);
        return {{"cmd", "drag"}, {"ok", true}, {"widget", path}};
    });
    // "battle-exit": the end panel's way home once the colony's battle is over.
    runner.AddCommand("battle-exit", [](const std::string&) -> nlohmann::ordered_json {
        AutoBattleManager* battle = AutoBattleManager::Instance();
        if (!battle) return Fail("battle-exit", "no colony battle on this screen");
        if (!battle->Finished()) return Fail("battle-exit", "the battle is not over");
        bool win = battle->win;  // the battle screen goes with the next frame
        battle->OnExitBattle(false);
        engine::E().RunFrame(1.0 / 60.0);
        return {{"cmd", "battle-exit"}, {"ok", true}, {"win", win}};
    });
    // "level-progress N": the last level won, as a won battle would leave it.
    runner.AddCommand("level-progress", [](const std::string& arg) -> nlohmann::ordered_json {
        UnitsManager* units = UnitsManager::Instance();
        if (!units) return Fail("level-progress", "no enemy catalogue yet");
        std::istringstream in(arg);
        int n = 0;
        if (!(in >> n) || n < -1 || n > 199) return Fail("level-progress", "give a level index from -1 to 199");
        units->lastCompletedLvl = n;
        return {{"cmd", "level-progress"}, {"ok", true}, {"lastCompletedLvl", n}};
    });
}
