#include "app/views/title_view.h"

#include <algorithm>
#include <cmath>

#include "app/views/view_texts.h"
#include "core/load_scene_controller.h"
#include "core/load_screen.h"
#include "persistence/save_notice.h"
#include "persistence/startup_manager.h"
#include "ui/sound_factory.h"

using namespace engine;

namespace {
constexpr float kDialogWidth = 900;
constexpr float kDialogHeight = 640;
constexpr float kNewGameWidth = 340;
constexpr float kNoticeHeight = 170;
constexpr float kPictureAspect = 1430.f / 1080.f;  // the picture's height to its width
// The plain ground at the foot of the picture, under the survivors' feet (the nearest one
// stands down to y = 1196 of 1430): the texts may lie over it, never over a survivor.
constexpr float kGroundShare = 0.16f;
// The picture's night sky: a tall screen's room above it reads as more of the same sky.
const Color kNightSky = Color::Rgb(14, 17, 36);
}  // namespace

void TitleView::Awake() {
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();
    titleScreen = root.Add<Panel>("title");
    titleScreen->Fill();
    titleScreen->color = kNightSky;
    titleScreen->radius = 0;
    titleScreen->Column(th.space.m, Insets{0, 0, 0, th.space.xl + th.height.normal});
    titleScreen->layout.align = Align::Stretch;
    // The room over the texts; the picture stands in it (Update), whole when there is room,
    // smaller when not, its proportions kept, so it always stays on the screen.
    Widget* sky = titleScreen->Add<Widget>("sky");
    sky->size = {100, 0};
    sky->grow = 1;
    titlePicture = titleScreen->Add<Image>("picture", "title.svg");
    titlePicture->ignoreLayout = true;
    titlePicture->preserveAspect = true;
    Text* name = views::Caption(*titleScreen, "gameTitle", "game_title", th.font.heading * 1.5f, th.font.heading * 2,
                                th.colour.gold);
    name->bold = true;
    views::Caption(*titleScreen, "subtitle", "game_subtitle", th.font.body, th.font.body * 2.5f, th.colour.textDim);
    tapHint = views::Caption(*titleScreen, "tapHint", "tap_to_start", th.font.title, th.font.title * 2);
    Text* version = UiKit::MakeLabel(*titleScreen, "version", "v" + engine::E().GetDevice().AppVersion(),
                                     th.font.caption, th.font.caption * 1.6f, th.colour.textDim);
    version->align = Text::Align::Left;
    version->ignoreLayout = true;
    version->size.x = kNewGameWidth;
    version->Pin(kLeft | kBottom, {th.space.m, 0, 0, th.space.l});

    // The whole title catches the tap.
    Button* tap = titleScreen->Add<Button>("tap");
    tap->ignoreLayout = true;
    tap->Fill();
    tap->color = {0, 0, 0, 0};
    // The colony opens once the save is in the carrier; a tap while loading waits for it.
    tap->onClick.AddListener([] {
        if (auto* startup = engine::E().FindObjectOfType<StartupManager>()) startup->OnTap();
    });

    newGameBt = views::KeyButton(*titleScreen, "newGameBt", "new_game", th.colour.panelLight, kNewGameWidth);
    newGameBt->ignoreLayout = true;
    newGameBt->Pin(kRight | kBottom, {0, 0, th.space.l, th.space.l});
    newGameBt->visible = false;
    newGameBt->onClick.AddListener([] {
        if (auto* snd = SoundFactory::Instance()) snd->InvokeClickSound();
        if (auto* startup = engine::E().FindObjectOfType<StartupManager>()) startup->OnNewGameClick();
    });
}

void TitleView::Update() {
    // The picture stands on the texts, its dark ground under the title: at its own
    // proportions across the screen's width, or as tall as the screen allows.
    Vec2 canvas = engine::E().CanvasSize();
    float texts = titleScreen->layout.padding.top + titleScreen->layout.padding.bottom;
    int inFlow = 0;
    for (const auto& c : titleScreen->Children()) {
        if (!c->visible || c->ignoreLayout) continue;
        ++inFlow;
        texts += LayoutPass::Measure(*c).y;
    }
    texts += titleScreen->layout.gap * static_cast<float>(std::max(0, inFlow - 1));
    float natural = canvas.x * kPictureAspect;
    float under = natural * kGroundShare;  // how far the texts may lie over its ground
    float height = std::max(0.f, std::min(natural, canvas.y - texts + under));
    float bottom = std::max(0.f, texts - height * kGroundShare);
    if (titlePicture->size.y != height || titlePicture->margin.bottom != bottom) {
        titlePicture->size = {canvas.x, height};
        titlePicture->Pin(kHorizontal | kBottom, {0, 0, 0, bottom});
    }
    auto* startup = engine::Instance<StartupManager>();
    if (!startup) return;
    newGameBt->visible = startup->canStartNewGame;
    if (!startup->newGameAsked && newGameDialog_) engine::E().Modals().Close(newGameDialog_);
    if (startup->newGameAsked && !newGameDialog_ && views::TextsReady()) OpenNewGameDialog();
}

void TitleView::OpenNewGameDialog() {
    const Theme& th = Theme::Current();
    newGameDialog_ = UiKit::OpenModal(engine::E().Modals(), "newGameDialog", kDialogWidth, kDialogHeight, [this] {
        newGameDialog_ = nullptr;
        auto* startup = engine::E().FindObjectOfType<StartupManager>();
        if (startup && startup->newGameAsked) startup->OnNewGameAnswer(false);  // the back key: "no"
    });
    Panel* w = UiKit::DialogWindow(newGameDialog_);
    views::Caption(*w, "question", "new_game_confirm", th.font.body, th.font.body * 6)->grow = 1;
    Widget* row = UiKit::MakeRow(*w, "buttons", th.space.m);
    row->size = {100, th.height.normal};
    row->layout.align = Align::Stretch;
    Button* yes = views::KeyButton(*row, "yesBt", "new_game_yes", th.colour.bad);
    Button* no = views::KeyButton(*row, "noBt", "new_game_no", th.colour.panelLight);
    yes->grow = no->grow = 1;
    yes->onClick.AddListener([] {
        if (auto* startup = engine::E().FindObjectOfType<StartupManager>()) startup->OnNewGameAnswer(true);
    });
    no->onClick.AddListener([] {
        if (auto* startup = engine::E().FindObjectOfType<StartupManager>()) startup->OnNewGameAnswer(false);
    });
}

void LoadingView::Build(const std::string& name, bool shown) {
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();
    loadingScreen = root.Add<Panel>(name);
    loadingScreen->Fill();
    loadingScreen->color = th.colour.background;
    loadingScreen->radius = 0;
    loadingScreen->visible = shown;
    loadingScreen->covers = true;  // nothing of the screen shows through while it loads
    loadingScreen->raycastTarget = true;  // nothing under it takes a tap while it shows
    loadingScreen->Column(th.space.l, Insets::Sym(th.space.xl, th.space.xl));
    loadingScreen->layout.align = Align::Stretch;
    loadingScreen->layout.justify = Justify::Center;
    views::Caption(*loadingScreen, name == "loading" ? "loadingText" : "text", "loading", th.font.heading,
                   th.font.heading * 1.5f)
        ->bold = true;
    adviceText = UiKit::MakeLabel(*loadingScreen, "advice", "", th.font.body, th.font.body * 6, th.colour.textDim);
}

void LoadingView::Start() {
    controller_ = engine::E().FindObjectOfType<LoadSceneController>();
    advice_ = engine::E().FindObjectOfType<LoadScreen>();
}

void LoadingView::Update() {
    if (!loadingScreen) return;
    if (controller_ && controller_->Loading()) loadingScreen->visible = true;
    // Above everything on the screen, whatever was added after it.
    const auto& siblings = loadingScreen->Parent()->Children();
    if (loadingScreen->visible && siblings.back().get() != loadingScreen) loadingScreen->BringToFront();
    if (advice_) {
        advice_->screenShown = loadingScreen->VisibleInTree();
        views::SetText(adviceText, advice_->adviceText);
    }
}

void SaveNoticeView::Update() {
    SaveNotice* notice = engine::Instance<SaveNotice>();  // cached: this runs every frame
    if (!notice) return;
    // It outlives the screens: a new look builds it again.
    if (panel && themeRevision != Theme::Current().revision) {
        engine::E().Overlay().RemoveChild(panel);
        panel = nullptr;
        label = nullptr;
    }
    if (!panel) {
        const Theme& th = Theme::Current();
        themeRevision = th.revision;
        Panel& overlay = engine::E().Overlay();
        panel = overlay.Add<Panel>("saveNotice");
        panel->color = th.colour.panelDark;
        panel->border = th.colour.bad;
        panel->radius = th.radius.normal;
        panel->size = {100, kNoticeHeight};
        panel->Pin(kHorizontal | kTop, {th.space.l, kNoticeHeight + th.space.m, th.space.l, 0});
        label = panel->Add<Text>("text");
        label->Fill(Insets::Sym(th.space.m, th.space.s));
        label->fontSize = th.font.body;
    }
    panel->visible = notice->shown;
    views::SetText(label, notice->text);
    if (panel->visible && engine::E().Overlay().Children().back().get() != panel) panel->BringToFront();
}

void SaveNoticeView::Attach(Engine& e) {
    if (!e.FindObjectOfType<SaveNoticeView>()) e.AddPersistent<SaveNoticeView>();
}
