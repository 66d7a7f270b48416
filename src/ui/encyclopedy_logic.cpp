/*
 * Keeps whether the panel is open and which page it shows, and emits changed only when one of
 * these really changes, so the view can redraw from the fields.
 */
#include "ui/encyclopedy_logic.h"

#include "platform/engine.h"
#include "ui/sound_factory.h"

EncyclopedyLogic* EncyclopedyLogic::Instance() { return engine::Instance<EncyclopedyLogic>(); }

namespace {
void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}
}  // namespace

void EncyclopedyLogic::OnEcOpenClick() {
    Click();
    if (rootObj) return;
    rootObj = true;
    changed.Emit();
}

void EncyclopedyLogic::OnEcCloseClick() {
    if (!rootObj) return;
    Click();
    rootObj = false;
    changed.Emit();
}

bool EncyclopedyLogic::OnEncBtClick(int ind) {
    if (ind < 0 || ind >= kPageCount) return false;
    Click();
    // Choosing the page already on show succeeds with a click sound but without a signal.
    if (ind == pageInd) return true;
    pageInd = ind;
    changed.Emit();
    return true;
}

nlohmann::ordered_json EncyclopedyLogic::Dump() const { return {{"rootObj", rootObj}, {"pageInd", pageInd}}; }
