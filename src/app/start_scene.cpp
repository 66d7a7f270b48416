// The start-up screen: the title picture, the loading of the save, the tap that opens
// the colony, the "New game" choice and the loading advice.
#include "app/screens.h"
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
    s.Add<LocalizationManager>();
    s.Add<SoundFactory>();
    Panel& root = s.Root();
    auto* texts = s.Add<LocalizedLabels>();

    auto* controller = s.Add<LoadSceneController>();
    auto* startup = s.Add<StartupManager>();
    startup->controller = controller;
    Panel* title = MakePanel(root, "title", 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight, Palette::background, 0);
    controller->titleScreen = title;
    controller->titlePicture = MakeImage(*title, "picture", "title.svg", 0, 0, 1080, 1430);
    controller->titlePicture->preserveAspect = false;

    Text* name = MakeText(*title, "gameTitle", "", 60, 1260, 960, 150, 110, Palette::gold);
    name->bold = true;
    texts->labels.push_back({name, "game_title"});
    Text* subtitle = MakeText(*title, "subtitle", "", 90, 1410, 900, 80, 42, Palette::textDim);
    texts->labels.push_back({subtitle, "game_subtitle"});
    Text* hint = MakeText(*title, "tapHint", "", 90, 1600, 900, 90, 48, Palette::text);
    texts->labels.push_back({hint, "tap_to_start"});
    MakeText(*title, "version", "v" + E().GetDevice().AppVersion(), 20, 1850, 300, 50, 28, Palette::textDim,
             Text::Align::Left);

    // The whole title catches the tap.
    Button* tap = title->Add<Button>("tap");
    Place(*tap, 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight);
    tap->color = {0, 0, 0, 0};
    // The colony opens once the save is in the carrier; a tap while loading waits for it.
    tap->onClick.AddListener([startup] { startup->OnTap(); });

    Button* newGame = MakeButton(*title, "newGameBt", "", 700, 1760, 340, 110, Palette::panelLight);
    newGame->visible = false;
    newGame->onClick.AddListener([startup] {
        if (auto* snd = SoundFactory::Instance()) snd->InvokeClickSound();
        startup->OnNewGameClick();
    });
    startup->newGameBt = newGame;
    if (auto* label = newGame->FindAs<Text>("label")) texts->labels.push_back({label, "new_game"});

    Panel* dialog = MakeDialog(root, "newGameDialog", 900, 620);
    dialog->visible = false;
    startup->newGameDialog = dialog;
    Panel* window = DialogWindow(dialog);
    Text* question = MakeText(*window, "question", "", 50, 50, 800, 330, 44, Palette::text);
    texts->labels.push_back({question, "new_game_confirm"});
    Button* yes = MakeButton(*window, "yesBt", "", 60, 440, 360, 120, Palette::bad);
    Button* no = MakeButton(*window, "noBt", "", 480, 440, 360, 120, Palette::panelLight);
    if (auto* label = yes->FindAs<Text>("label")) texts->labels.push_back({label, "new_game_yes"});
    if (auto* label = no->FindAs<Text>("label")) texts->labels.push_back({label, "new_game_no"});
    yes->onClick.AddListener([startup] { startup->OnNewGameAnswer(true); });
    no->onClick.AddListener([startup] { startup->OnNewGameAnswer(false); });

    Panel* loading = MakePanel(root, "loading", 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight, Palette::background, 0);
    loading->visible = false;
    loading->raycastTarget = true;
    controller->loadingPanel = loading;
    Text* loadingText = MakeText(*loading, "loadingText", "", 90, 820, 900, 100, 64, Palette::text);
    loadingText->bold = true;
    texts->labels.push_back({loadingText, "loading"});
    auto* advice = s.Add<LoadScreen>();
    advice->adviceText = MakeText(*loading, "advice", "", 90, 1500, 900, 260, 40, Palette::textDim);
    advice->loadingScreen = loading;
}

}  // namespace

void RegisterStartScene(Engine& engine) { engine.RegisterScene("StartScene", Build); }
