#include "ui/localized_labels.h"

#include "ui/localization_manager.h"

void LocalizedLabels::Update() {
    if (!LocalizationManager::instance || !LocalizationManager::instance->isReady) return;
    for (auto& [label, key] : labels) label->text = Loc(key);
    enabled = false;  // the language does not change while the game runs
}
