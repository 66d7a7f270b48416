// "ads-fill on|off": whether the simulated advertising network has adverts to give, so a script
// can watch every offer stand down when none loads.
#include "app/screens.h"
#include "platform/automation.h"
#include "platform/engine.h"
#include "platform/services/ad_network.h"

void RegisterAdsAutomation(engine::ScriptRunner& runner) {
    runner.AddCommand("ads-fill", [](const std::string& arg) -> nlohmann::ordered_json {
        if (arg != "on" && arg != "off") return {{"ok", false}, {"error", "give on or off"}};
        auto& net = engine::AdNetwork::Of(engine::E());
        net.noFill = arg == "off";
        return {{"ok", true}, {"fill", !net.noFill}};
    });
}
