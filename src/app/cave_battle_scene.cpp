// The cave battle screen "CaveBattleScene": the cave's waves on the battle grid, never a wall,
// the characters bare-handed at first; between waves the cave menu (market, stash, inventory)
// spends the cave coins; the end panel and the way home with the result in the hand-over.
#include "app/screens.h"
#include "app/views/battle_view.h"
#include "app/views/cave_menu_view.h"
#include "app/views/end_panel_view.h"
#include "app/views/placer_view.h"
#include "app/views/unit_info_view.h"
#include "app/views/unit_panel_view.h"
#include "ads/exp_ad.h"
#include "battle/battle_localization.h"
#include "battle/battle_screen_start.h"
#include "battle/battle_setup.h"
#include "battle/char_placer.h"
#include "battle/unit_info.h"
#include "caves/cave.h"
#include "caves/cave_battle_manager.h"
#include "caves/cave_inventory_logic.h"
#include "caves/cave_market_logic.h"
#include "caves/cave_stash_logic.h"
#include "items/tool_items_manager.h"
#include "platform/engine.h"
#include "ui/sound_factory.h"

using namespace engine;

namespace {

void BuildCaveBattle(Scene& s) {
    s.Add<SoundFactory>();
    AddBattleObjects(s);
    s.Add<ToolItemsManager>();
    s.Add<BattleLocalization>();
    s.Add<BattleGUIController>();
    s.Add<UnitInfo>();
    s.Add<UnitInfoView>();
    s.Add<CharPlacer>();
    // The cave's own panels, before the manager that finds them when it starts.
    s.Add<CaveMarketLogic>();
    s.Add<CaveStashLogic>();
    s.Add<CaveInventoryLogic>();
    s.Add<ExpAd>();  // the double-experience and the no-damage adverts
    s.Add<CaveBattleManager>();
    s.Add<BattleView>();
    s.Add<PlacerView>();
    s.Add<UnitPanelView>();
    s.Add<EndPanelView>();
    AddCaveMenu(s);
}

}  // namespace

void RegisterCaveBattleScene(engine::Engine& engine) { engine.RegisterScene(caves::kCaveScene, BuildCaveBattle); }
