/*
 * Holds the colony screen's navigation state and changes it in answer to clicks. The dialog and
 * departure handlers set their flags before emitting changed, so listeners read the new state.
 * Departure is one way: nothing here clears leaving, which turns away further attack clicks.
 */
#include "events/colony_navigation.h"

#include "battle/attack_translator.h"
#include "battle/units_manager.h"
#include "core/game_manager.h"
#include "economy/build_menu.h"
#include "events/event_manager.h"
#include "events/level_generator.h"
#include "persistence/save_load_logic.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/sound_factory.h"

using namespace engine;

GUIController* GUIController::Instance() { return engine::Instance<GUIController>(); }

void GUIController::Start() { guiState[0] = true; }

void GUIController::OnGuiChange(int ind) {
    if (ind < 0 || ind >= kTabs) return;
    // Clearing all tabs first keeps exactly one of them set; an index out of range has already
    // returned and leaves the current tab alone.
    guiState.fill(false);
    guiState[static_cast<size_t>(ind)] = true;
    currentGui = ind;
    if (BuildMenu* menu = BuildMenu::Instance(); menu && menu->shown) menu->OnCloseClick();
}

void GUIController::OnAttackClick() {
    if (leaving) return;
    SaveLoadLogic* pipeline = SaveLoadLogic::Instance();
    // Before the colony is loaded there is nothing to carry to the map and back.
    if (!pipeline || !pipeline->hasLoaded) return;
    if (UnitsManager* units = UnitsManager::Instance()) {
        units->isEquiped = true;
        // An empty generator leaves the levels the units manager already has.
        if (LevelGenerator* generator = LevelGenerator::Instance(); generator && !generator->levels.empty())
            units->levels = generator->levels;
    }
    // The battle hand-over goes with the colony, still without a threat: the map chooses it.
    if (EventManager* events = EventManager::Instance()) events->SetAttackTranslator();
    // Adds a carrier only when none exists, so there is no second one.
    if (!AttackTranslator::Instance()) GetScene()->Add<AttackTranslator>();
    leaving = true;
    loadScreen = true;
    healingDialog = false;
    changed.Emit();
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    // Comes last, so the levels and the carrier are in place before the colony is saved.
    pipeline->LeaveMainScene("LevelScene", true);
}

void GUIController::OnHealingAlertClick() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    // A repeated click still sounds but emits nothing, as the state is unchanged.
    if (healingDialog) return;
    healingDialog = true;
    changed.Emit();
}

void GUIController::OnHealingBackClick() {
    if (!healingDialog) return;
    healingDialog = false;
    changed.Emit();
}

bool GUIController::HealingAlertShown() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->health < gm->maxHealth;
}

nlohmann::ordered_json GUIController::Dump() const {
    return {{"currentGui", currentGui}, {"healingDialog", healingDialog}, {"loadScreen", loadScreen},
            {"leaving", leaving}, {"healingAlert", HealingAlertShown()}};
}
