/*
 * Keeps one modal card in step with the controller's tutorialShown: Update opens it while the flag
 * is up and closes it once the flag drops or the controller is gone.
 */
#include "app/views/battle_tutorial_view.h"

#include "battle/battle_screen_start.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {
constexpr float kWidth = 900;
}

void BattleTutorialView::Update() {
    auto* gui = BattleGUIController::Instance();
    if (!gui || !gui->tutorialShown) {
        if (battle) E().Modals().Close(battle);
        return;
    }
    // Without this a new card would open every frame.
    if (battle) return;
    using namespace UiKit;
    const Theme& th = Theme::Current();
    battle = OpenModal(E().Modals(), "battleTutorial", kWidth, 0, [this] {
        // Dropping the pointer here lets Update open a card again later.
        battle = nullptr;
        if (auto* g = BattleGUIController::Instance()) g->OnTutorialClose();
    });
    Panel* w = DialogWindow(battle);
    w->layout.fitContent = true;
    Text* title = MakeLabel(*w, "title", "🎓 " + Loc("battle_tutorial_title"), th.font.heading, 100, th.colour.gold);
    title->bold = true;
    MakeLabel(*w, "text", Loc("battle_tutorial_text"), th.font.body, 300);
    Button* ok = MakeActionButton(*w, "ok", Loc("ok"), th.colour.good);
    // The button only tells the controller; Update closes the card once tutorialShown is down.
    ok->onClick.AddListener([] {
        if (auto* g = BattleGUIController::Instance()) g->OnTutorialClose();
    });
}
