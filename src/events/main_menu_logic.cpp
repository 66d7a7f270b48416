/*
 * Opens and closes the colony's menu and leads on to the skill trees or the settings. The click
 * handlers all change the two visibility flags through Set, which emits changed only when one of
 * them differs. Whether the skill button shows is worked out from the training ground when the
 * menu opens, and checked again when it is tapped.
 */
#include "events/main_menu_logic.h"

#include "economy/buildings_manager.h"
#include "platform/engine.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"

MainMenuLogic* MainMenuLogic::Instance() { return engine::Instance<MainMenuLogic>(); }

namespace {
void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}
}  // namespace

bool MainMenuLogic::TrainingGroundBuilt() {
    BuildingsManager* bm = BuildingsManager::Instance();
    return bm && bm->GetBuildLvl(BuildingsManager::TRAINING_GROUND) > 0;
}

void MainMenuLogic::Set(bool canvas, bool skills) {
    if (canvas == mainMenuCanvas && skills == mainSkillsButton) return;
    // Both flags are written before the signal, so listeners read the new state.
    mainMenuCanvas = canvas;
    mainSkillsButton = skills;
    changed.Emit();
}

void MainMenuLogic::OnMenuBtClick() {
    Click();
    Set(true, TrainingGroundBuilt());
}

void MainMenuLogic::OnCloseBtClick() {
    Click();
    Set(false, mainSkillsButton);
}

void MainMenuLogic::OnSkillsBtClick() {
    // The training ground may have gone since the menu opened (a new game).
    if (!TrainingGroundBuilt()) {
        // The menu stays as it was, and only the button goes.
        Set(mainMenuCanvas, false);
        return;
    }
    Click();
    Set(false, true);
    onOpenSkills.Invoke();
}

void MainMenuLogic::OnSettingsBtClick() {
    Set(false, mainSkillsButton);
    if (auto* settings = SettingsManager::Instance()) settings->OnSettingsBtClick();
}

nlohmann::ordered_json MainMenuLogic::Dump() const {
    return {{"mainMenuCanvas", mainMenuCanvas}, {"mainSkillsButton", mainSkillsButton}};
}
