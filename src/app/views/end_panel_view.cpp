#include "app/views/end_panel_view.h"

#include "battle/core_battle_manager.h"
#include "battle/sandbox_battle_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {
constexpr float kWidth = 860, kHeight = 700;
}

void EndPanelView::Start() {
    if (!manager) return;
    manager->onWaveEnded.AddListener([this](bool win) { ShowEnd(win); });
    manager->onWaveStarted.AddListener([this] { Close(); });
}

void EndPanelView::Close() {
    if (endDialog) E().Modals().Close(endDialog);
    endDialog = nullptr;
}

void EndPanelView::ShowEnd(bool win) {
    using namespace UiKit;
    const Theme& th = Theme::Current();
    if (auto* s = SoundFactory::Instance()) s->StopBattleSound();
    Close();
    endDialog = OpenModal(E().Modals(), "end", kWidth, kHeight, [this] { endDialog = nullptr; });
    Panel* window = DialogWindow(endDialog);
    endTitle = MakeLabel(*window, "title", Loc(win ? "victory" : "defeat"), th.font.heading, 110,
                         win ? th.colour.gold : th.colour.bad);
    endTitle->bold = true;
    bool all = win && manager->finished;
    endText = MakeLabel(*window, "text", Loc(all ? "battle_all_waves" : win ? "victory_text" : "defeat_text"),
                        th.font.body, 100);
    auto* core = CoreBattleManager::Instance();
    endExp = MakeLabel(*window, "exp", "⭐ " + Loc("battle_exp") + ": +" + std::to_string(core ? core->expGained : 0),
                       th.font.title, 70, th.colour.gold);
    endExp->grow = 1;
    nextBt = MakeActionButton(*window, "next", Loc("battle_next_wave"), th.colour.good);
    nextBt->onClick.AddListener([this] {
        Close();
        manager->NextWave();
    });
    retryBt = MakeActionButton(*window, "retry", Loc("try_again"), th.colour.accent);
    retryBt->onClick.AddListener([this] {
        Close();
        manager->Restart();
    });
    nextBt->visible = win && !manager->finished;
    retryBt->visible = !nextBt->visible;
    backBt = MakeActionButton(*window, "back", Loc("back"), th.colour.panelLight);
    backBt->onClick.AddListener([] { E().LoadScene("StartScene"); });
    if (auto* s = SoundFactory::Instance()) win ? s->InvokeWinSound() : s->InvokeLoseSound();
}
