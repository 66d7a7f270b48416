// Automation for scripts that take a random offer without waiting for one: "random-ad [KIND]"
// starts an offer now (KIND: materials, taps or coins; drawn when left out). It comes on screen
// as the game's own do, once a construction video is loaded; the card is MainScene/randomAd.
#include <sstream>

#include "ads/random_ad.h"
#include "app/screens.h"
#include "platform/automation.h"
#include "platform/engine.h"

namespace {

nlohmann::ordered_json Fail(const std::string& why) { return {{"ok", false}, {"error", why}}; }

}  // namespace

void RegisterRandomAdAutomation(engine::ScriptRunner& runner) {
    runner.AddCommand("random-ad", [](const std::string& arg) -> nlohmann::ordered_json {
        auto* ad = RandomAd::Instance();
        if (!ad) return Fail("no random offer on this screen");
        std::istringstream in(arg);
        std::string kind;
        in >> kind;
        if (kind.empty()) ad->StartOffer();
        else if (kind == "materials") ad->StartOffer(RandomAd::AdType::RESOURSES);
        else if (kind == "taps") ad->StartOffer(RandomAd::AdType::DOUBLE_TAP);
        else if (kind == "coins") ad->StartOffer(RandomAd::AdType::COINS);
        else return Fail("give materials, taps or coins");
        nlohmann::ordered_json out = {{"ok", true}};
        const nlohmann::ordered_json state = ad->Dump();
        for (auto it = state.begin(); it != state.end(); ++it) out[it.key()] = it.value();
        return out;
    });
}
