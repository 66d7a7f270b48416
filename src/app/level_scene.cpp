// The level map "LevelScene": the row of camps, the chosen camp's waves, reward and damage,
// the attack into the colony battle and the way back to the colony.
#include "app/screens.h"
#include "app/views/level_map_view.h"
#include "app/views/practice_view.h"
#include "app/views/title_view.h"
#include "app/views/unit_info_view.h"
#include "app/views/victory_chance_view.h"
#include "battle/unit_info.h"
#include "battle/victory_chance.h"
#include "core/load_screen.h"
#include "core/practice_logic.h"
#include "economy/content.h"
#include "events/level_map_controls.h"
#include "events/level_scene_logic.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine_ui.h"
#include "ui/localization_manager.h"
#include "ui/localized_labels.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"
#include "ui/pictures.h"

using namespace engine;

namespace {

void Build(Scene& s) {
    SaveNoticeView::Attach(E());
    s.Add<LocalizationManager>();
    s.Add<SoundFactory>();
    auto* music = s.Add<AudioController>();
    music->startClip = 1;  // the map's own theme
    music->musicScale = 0.2f;
    s.Add<SettingsManager>();
    s.Add<LocalizedLabels>();
    s.Add<PracticeLogic>();  // the map's own practice panel
    s.Add<WeaponItemsManager>();
    s.Add<ToolItemsManager>();
    auto* logic = s.Add<LevelSceneLogic>();
    logic->resSprites.assign(pictures::kResourses.begin(), pictures::kResourses.end());
    s.Add<ChooseScroll>();
    s.Add<ScrollController>();
    s.Add<MapCameraControl>();
    s.Add<MapScreenLoc>();
    auto* view = s.Add<LevelMapView>();
    // The enemy card of the battle screen, opened from the waves.
    s.Add<UnitInfo>();
    s.Add<UnitInfoView>();
    // The chance of victory against the chosen camp, under its waves.
    s.Add<VictoryChance>();
    auto* chance = s.Add<VictoryChanceView>();
    chance->parent = s.Root().Find("page/info");
    chance->subject = []() -> std::shared_ptr<Threat> {
        LevelSceneLogic* l = LevelSceneLogic::Instance();
        if (!l || !l->problem.empty() || l->chosen < 0 || l->chosen >= l->LevelCount()) return nullptr;
        return l->attacks1[static_cast<size_t>(l->chosen)];
    };
    s.Add<LoadScreen>();
    auto* cover = s.Add<LoadingView>();
    cover->Build("loadCover", false);
    view->loadScreen = cover->loadingScreen;
    s.Add<PracticeView>();
    // The back key with no dialog open is the way back to the colony.
    E().Modals().onBackWithoutDialog = [] {
        if (auto* l = LevelSceneLogic::Instance()) l->OnBackClick();
    };
}

}  // namespace

void RegisterLevelScene(Engine& engine) { engine.RegisterScene("LevelScene", Build); }
