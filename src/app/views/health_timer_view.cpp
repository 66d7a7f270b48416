/*
 * Copies the health recovery state into the top bar's widgets every frame, and does nothing until
 * the manager and all four widgets are there.
 */
#include "app/views/health_timer_view.h"

#include "characters/skills_and_bonus_manager.h"
#include "core/misc_func.h"
#include "ui/localization_manager.h"

namespace {
void SetIfChanged(std::string& text, const std::string& value) {
    // Called every frame, so an unchanged text is not written again.
    if (text != value) text = value;
}
}  // namespace

void HealthTimerView::Update() {
    auto* bonus = SkillsAndBonusManager::Instance();
    if (!bonus || !healthTimerText || !healthTimerLabel || !healthAlertCanvas || !healthIcone) return;
    healthAlertCanvas->visible = bonus->HealthRecovers();
    if (bonus->HealthRecovers()) {
        // At full health no point is coming: the timer says so instead of counting.
        bool full = bonus->HealthFull();
        SetIfChanged(healthTimerLabel->text, Loc(full ? "health_full" : "health_next"));
        SetIfChanged(healthTimerText->text, full ? std::string() : MiscFunc::TimeToString(bonus->SecondsToNextHealthPoint()));
    }
    // Outside the branch, so the fill stays current even while the timer is hidden.
    healthIcone->fillAmount = bonus->HealthRecoveryFill();
}
