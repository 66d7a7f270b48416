// The start-up screen: the title (its view), the loading of the save, the tap that opens
// the colony, the "New game" choice and the loading screen with its advice.
#include "app/screens.h"
#include "app/views/title_view.h"
#include "core/load_scene_controller.h"
#include "core/load_screen.h"
#include "persistence/startup_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/localized_labels.h"
#include "ui/sound_factory.h"
#include "ui/ui_kit.h"

using namespace engine;
using namespace UiKit;

namespace {

// The back key on the title: a question first, then quitting (elsewhere it closes dialogs).
void AskToQuit() {
    ModalStack& modals = E().Modals();
    if (modals.Count() > 0) return;
    const Theme& th = Theme::Current();
    Panel* back = OpenModal(modals, "quitDialog", 760, 420);
    Panel* window = DialogWindow(back);
    MakeLabel(*window, "question", Loc("quit_question"), th.font.title, 160)->bold = true;
    Widget* row = MakeRow(*window, "buttons", th.space.m);
    row->size = {0, th.height.normal};
    row->layout.align = Align::Stretch;
    Button* yes = MakeActionButton(*row, "yes", Loc("yes"), th.colour.bad);
    Button* no = MakeActionButton(*row, "no", Loc("no"), th.colour.panelLight);
    yes->grow = no->grow = 1;
    yes->onClick.AddListener([] { E().Quit(); });
    no->onClick.AddListener([back] { E().Modals().Close(back); });
}

void Build(Scene& s) {
    E().Modals().onBackWithoutDialog = AskToQuit;
    SaveNoticeView::Attach(E());
    s.Add<LocalizationManager>();
    s.Add<SoundFactory>();
    s.Add<LocalizedLabels>();
    s.Add<LoadSceneController>();
    auto* startup = s.Add<StartupManager>();
    startup->controller = E().FindObjectOfType<LoadSceneController>();
    s.Add<TitleView>();
    s.Add<LoadScreen>();
    s.Add<LoadingView>()->Build("loading", false);
}

}  // namespace

void RegisterStartScene(Engine& engine) { engine.RegisterScene("StartScene", Build); }
