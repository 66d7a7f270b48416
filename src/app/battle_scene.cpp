// The colony battle screen "TestBattleScene": the grid with the wall, the placement of the
// three characters, the fight with its bars, projectiles and damage numbers, and the end of
// each wave. With a threat in the colony's hand-over it fights the colony's battle (its waves,
// the end panel, the way home); without one (--battle-sandbox) the practice battle.
#include <algorithm>
#include <cstdlib>

#include "app/screens.h"
#include "app/views/battle_view.h"
#include "app/views/end_panel_view.h"
#include "app/views/placer_view.h"
#include "app/views/practice_view.h"
#include "app/views/unit_info_view.h"
#include "app/views/unit_panel_view.h"
#include "ads/ads.h"
#include "ads/banner_ad.h"
#include "ads/exp_ad.h"
#include "battle/attack_translator.h"
#include "battle/auto_battle_manager.h"
#include "battle/battle_screen_start.h"
#include "battle/battle_localization.h"
#include "battle/battle_setup.h"
#include "battle/char_placer.h"
#include "battle/sandbox_battle_manager.h"
#include "battle/unit_info.h"
#include "core/practice_logic.h"
#include "items/tool_items_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/sound_factory.h"

using namespace engine;

namespace {

int OptionInt(const RunOptions& options, const char* key, int fallback, int lo, int hi) {
    auto it = options.find(key);
    if (it == options.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    if (!end || *end != '\0') {
        Log::Error(std::string("Battle: --") + key + " takes a number, not \"" + it->second + "\"; using " +
                   std::to_string(fallback));
        return fallback;
    }
    if (v < lo || v > hi) {
        long clamped = std::clamp<long>(v, lo, hi);
        Log::Error(std::string("Battle: --") + key + " " + it->second + " is outside " + std::to_string(lo) + ".." +
                   std::to_string(hi) + "; using " + std::to_string(clamped));
        return static_cast<int>(clamped);
    }
    return static_cast<int>(v);
}

void BuildBattle(Scene& s, int wave, int wall) {
    s.Add<SoundFactory>();
    AddBattleObjects(s);
    s.Add<ToolItemsManager>();
    s.Add<BattleLocalization>();
    s.Add<PracticeLogic>();  // its battle panel, asked for by the screen's start
    s.Add<BattleGUIController>();
    s.Add<UnitInfo>();
    s.Add<UnitInfoView>();
    s.Add<CharPlacer>();
    // The colony's battle when the colony handed over a threat; the practice battle otherwise.
    if (AttackTranslator* carrier = E().FindObjectOfType<AttackTranslator>(); carrier && carrier->threat) {
        s.Add<ExpAd>();
        s.Add<Ads>();
        s.Add<BannerAd>();
        s.Add<AutoBattleManager>();
        s.Add<BattleView>();
        s.Add<PlacerView>();
        s.Add<UnitPanelView>();
        s.Add<EndPanelView>();
        s.Add<PracticeView>();  // the practice's battle panel
        return;
    }
    auto* manager = s.Add<SandboxBattleManager>();
    manager->firstWave = wave;
    manager->wallLvl = wall;
    s.Add<BattleView>()->manager = manager;
    s.Add<PlacerView>();
    s.Add<UnitPanelView>();
    s.Add<EndPanelView>()->manager = manager;
    s.Add<PracticeView>();
}

}  // namespace

void RegisterBattleScenes(engine::Engine& engine, const RunOptions& options) {
    int wave = OptionInt(options, "wave", 1, 1, 10);
    int wall = OptionInt(options, "wall", 3, 0, 10);
    engine.RegisterScene("TestBattleScene", [wave, wall](Scene& s) { BuildBattle(s, wave, wall); });
}
