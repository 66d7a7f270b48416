/*
 * Handles the three answers to the rating prompt. Each handler writes its flags into the settings
 * record and then calls Close, which clicks, hides the dialog and saves, so the flags must be set
 * before Close to be kept at once. With no settings manager the flags are skipped but the dialog
 * still closes.
 */
#include "core/rewiew_manager.h"

#include "core/colony_state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"

RewiewManager* RewiewManager::Instance() { return engine::Instance<RewiewManager>(); }

void RewiewManager::OpenReviewDialog() { reviewDialog = true; }

void RewiewManager::OnAcceptBtClick() {
    if (auto* settings = SettingsManager::Instance()) {
        settings->settingsState.reviewed = true;
        settings->settingsState.reviewLater = false;
    }
    Close();
    // The dialog is closed and the save requested by now, so an empty address costs only the page.
    if (storeUrl.empty()) engine::Log::Error("RewiewManager: no store page is set (storeUrl); nothing to open");
    else engine::E().GetDevice().OpenURL(storeUrl);
}

void RewiewManager::OnDeniedBtClick() {
    if (auto* settings = SettingsManager::Instance()) {
        settings->settingsState.reviewLater = false;
        settings->settingsState.reviewed = false;
    }
    Close();
}

void RewiewManager::OnLaterBtClick() {
    if (auto* settings = SettingsManager::Instance()) settings->settingsState.reviewLater = true;
    Close();
}

void RewiewManager::Close() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    reviewDialog = false;
    // The answer is the player's for good: kept at once, not only with the next save.
    if (auto* state = ColonyState::Instance()) state->SaveSettingsNow();
}

nlohmann::ordered_json RewiewManager::Dump() const {
    return {{"reviewDialog", reviewDialog}, {"storeUrl", storeUrl}};
}
