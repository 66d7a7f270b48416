#include "core/practice_logic.h"

#include <algorithm>
#include <cmath>

#include "core/colony_state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"
#include "ui/ui_focus_manager.h"

PracticeLogic* PracticeLogic::Instance() { return engine::Instance<PracticeLogic>(); }

namespace {
// Title, text and button come in one after the other; the last step also has its closing words.
constexpr std::array<int, PracticeLogic::kPanelCount> kParts = {3, 3, 3, 3, 3, 3, 3, 3, 4, 3, 3};

const char* PanelName(int panel) {
    static const char* kNames[] = {"expLvl",    "quest",     "work",        "craftBot",      "craftItem", "craftBt",
                                   "inventBot", "inventEquip", "inventCombine", "lvl",       "battle"};
    return panel >= 0 && panel < PracticeLogic::kPanelCount ? kNames[panel] : "";
}
}  // namespace

int PracticeLogic::PartCount(int panel) {
    return panel >= 0 && panel < kPanelCount ? kParts[static_cast<size_t>(panel)] : 0;
}

bool PracticeLogic::LeadsOn(int panel) {
    // 0 -> 1 -> 2, and the workshop's and the equipment's button panels lead into those screens'
    // own; the rest wait for the quest, the workshop's tab or the second survivor's slot.
    return panel == expLvl || panel == quest || panel == craftBot || panel == inventBot;
}

int PracticeLogic::PracticeInd() const {
    auto* settings = SettingsManager::Instance();
    return settings ? settings->settingsState.practiceInd : practiceInd_;
}

bool PracticeLogic::PracticeMode() const {
    auto* settings = SettingsManager::Instance();
    return settings ? settings->settingsState.practiceMode : practiceMode_;
}

void PracticeLogic::SetState(int ind, bool mode) {
    practiceInd_ = ind;
    practiceMode_ = mode;
    if (auto* settings = SettingsManager::Instance()) {
        settings->settingsState.practiceInd = ind;
        settings->settingsState.practiceMode = mode;
    }
}

void PracticeLogic::StartPractice(int ind) {
    if (ind < 0 || ind >= kSteps) return;
    // The first three come whenever asked; the rest only in their turn, while the practice runs.
    const int next = PracticeInd();
    bool holds = ind <= work || (PracticeMode() && next == ind);
    if (!holds) return;
    SetState(next + 1, PracticeMode());
    engine::Log::Info("Practice: step " + std::to_string(ind) + " (" + PanelName(ind) + "), next " +
                      std::to_string(next + 1));
    Request(ind);
}

void PracticeLogic::StartAttackScenePractice() { Request(lvl); }

void PracticeLogic::StartBattleScenePractice() { Request(battle); }

void PracticeLogic::Welcome(bool accepted) {
    SetState(accepted ? 0 : PracticeInd(), accepted);
    if (auto* settings = SettingsManager::Instance()) settings->settingsState.battlePractice = false;
    if (accepted) StartPractice(expLvl);
    if (auto* state = ColonyState::Instance()) state->SaveSettingsNow();
}

void PracticeLogic::Restart() {
    queue_.clear();
    if (shown != kNone) {
        shown = kNone;
        partOpacity.clear();
    }
    SetState(0, true);
    if (auto* settings = SettingsManager::Instance()) {
        settings->settingsState.battlePractice = false;
        settings->settingsState.attackScenePractice = false;
    }
    StartPractice(expLvl);
    if (auto* state = ColonyState::Instance()) state->SaveSettingsNow();
}

void PracticeLogic::Request(int panel) {
    if (shown == kNone) Show(panel);
    else queue_.push_back(panel);
}

void PracticeLogic::Show(int panel) {
    shown = panel;
    ++revision;
    partOpacity.assign(static_cast<size_t>(PartCount(panel)), 0.f);
    buttonEnabled = false;
    fadingOut = false;
    opacity = 1;
    held = false;
    elapsed_ = 0;
    Focus(panel);
    changed.Emit();
}

void PracticeLogic::Hide() {
    int was = shown;
    shown = kNone;
    partOpacity.clear();
    buttonEnabled = false;
    fadingOut = false;
    opacity = 1;  // ready for the next time
    if (was == inventCombine)
        if (auto* focus = UiFocusManager::Instance()) focus->FocusWarehouseBt(false);
    if (!queue_.empty()) {
        int next = queue_.front();
        queue_.pop_front();
        Show(next);
        return;
    }
    changed.Emit();
}

void PracticeLogic::Focus(int panel) {
    UiFocusManager* focus = UiFocusManager::Instance();
    if (!focus) return;
    // Each highlight stays on the button the player is to press until a later step takes over.
    switch (panel) {
        case expLvl:
            focus->FocusCraftBt(false);
            focus->FocusToolsBt(false);
            focus->FocusInventoryBt(false);
            focus->FocusWarehouseBt(false);
            break;
        case craftBot: focus->FocusCraftBt(true); break;
        case craftItem: focus->FocusCraftBt(false); break;
        case craftBt: focus->FocusToolsBt(true); break;  // what is made is worn in the equipment
        case inventBot:
            focus->FocusToolsBt(false);
            focus->FocusInventoryBt(true);
            break;
        case inventEquip: focus->FocusInventoryBt(false); break;
        case inventCombine: focus->FocusWarehouseBt(true); break;
        default: break;
    }
}

void PracticeLogic::Update() {
    if (shown == kNone) return;
    const engine::TimeState& t = engine::E().Time();
    const float real = static_cast<float>(t.unscaledDeltaTime);
    if (fadingOut) {
        opacity = std::max(0.f, opacity - kFadeOutPerSecond * real);
        if (opacity <= 0) Hide();
        return;
    }
    if (held) return;
    // Game time paces the parts; while the clock stands (an event, an advert) real time does,
    // so a panel can always be read to its end and closed.
    elapsed_ += engine::E().TimeScale() > 0 ? t.deltaTime : t.unscaledDeltaTime;
    const double pause = PartPause(shown);
    const int parts = static_cast<int>(partOpacity.size());
    // Part k starts at k pauses; the button after the last part's pause.
    int started = std::min(parts, static_cast<int>(std::floor(elapsed_ / pause + 1e-9)) + 1);
    for (int i = 0; i < started; ++i)
        partOpacity[static_cast<size_t>(i)] = std::min(1.f, partOpacity[static_cast<size_t>(i)] + kFadeInPerSecond * real);
    if (!buttonEnabled && elapsed_ + 1e-9 >= pause * parts) buttonEnabled = true;
}

ColonyResult PracticeLogic::OnPanelBtClick() {
    if (shown == kNone) return ColonyResult::No("no practice panel is shown");
    if (fadingOut) return ColonyResult::No("the panel is already going");
    if (!buttonEnabled) return ColonyResult::No("the panel has not come in yet");
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    fadingOut = true;
    if (LeadsOn(shown)) StartPractice(shown + 1);  // waits for this one to go
    return ColonyResult::Done();
}

void PracticeLogic::ClosePanel() {
    if (shown == kNone) return;
    if (!fadingOut && LeadsOn(shown)) StartPractice(shown + 1);
    Hide();
}

nlohmann::ordered_json PracticeLogic::Dump() const {
    auto parts = nlohmann::ordered_json::array();
    for (float p : partOpacity) parts.push_back(std::round(static_cast<double>(p) * 100) / 100);
    auto waiting = nlohmann::ordered_json::array();
    for (int p : queue_) waiting.push_back(PanelName(p));
    return {{"practiceInd", PracticeInd()}, {"practiceMode", PracticeMode()}, {"shown", PanelName(shown)},
            {"partOpacity", parts},       {"buttonEnabled", buttonEnabled}, {"fadingOut", fadingOut},
            {"waiting", waiting}};
}
