/*
 * Fills the battle screen's label strings in one pass and then marks them as set.
 * BattleGUIController calls the pass after its wait for the localization manager, so the lookups
 * find the texts already read.
 */
#include "battle/battle_localization.h"

#include "platform/engine.h"
#include "ui/localization_manager.h"

BattleLocalization* BattleLocalization::Instance() { return engine::Instance<BattleLocalization>(); }

void BattleLocalization::Translate() {
    // A label added to the class needs a row here too, or this pass leaves its string empty.
    struct Label {
        std::string* text;
        const char* key;
    } labels[] = {{&victory, "victory"},     {&victory_text, "victory_text"},         {&defeat, "defeat"},
                  {&defeat_text, "defeat_text"}, {&back, "back"},                     {&x2_exp, "x2_exp"},
                  {&try_again, "try_again"}, {&no_damage_for_ad, "no_damage_for_ad"}, {&to_battle, "to_battle"},
                  {&loading, "loading"}};
    for (const Label& l : labels) *l.text = Loc(l.key);
    ready = true;
}

nlohmann::ordered_json BattleLocalization::Dump() const {
    return {{"ready", ready}, {"victory", victory}, {"defeat", defeat}, {"x2_exp", x2_exp}, {"try_again", try_again}};
}
