#include "app/views/access_view.h"

#include <cmath>

#include "app/views/colony_move_view.h"
#include "app/views/settings_view.h"
#include "app/views/view_texts.h"
#include "persistence/colony_mover.h"
#include "persistence/save_load_logic.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "ui/settings_manager.h"

using namespace engine;

namespace {
constexpr float kSwitchWidth = 220;

// "125 %", held together on one line (a no-break space).
std::string ScaleCaption(float scale) {
    return std::to_string(static_cast<int>(std::lround(scale * 100))) + "\u00A0%";
}
}  // namespace

void AccessView::FollowSettingsFile(Engine& engine) {
    SettingsState s;
    std::string path = engine.Files().DataFile(SettingsFile::kFileName), error;
    if (Storage::Exists(path)) {
        auto text = Storage::ReadFile(path, 1 << 20, &error);
        // The settings manager keeps a broken file aside and says so; the look takes the defaults.
        if (!text || !SettingsFile::Read(*text, s, error)) s = SettingsState{};
    }
    Theme::Apply(s.colourBlind, s.uiScale);
}

void AccessView::AddTo(Scene& scene) {
    scene.Add<ColonyMover>();
    scene.Add<AccessView>();
    scene.Add<ColonyMoveView>();
}

void AccessView::Start() {
    if (SettingsManager* settings = SettingsManager::Instance())
        lookChanged_ = settings->lookChanged.Connect([this] { OnLookChanged(); });
}

void AccessView::OnLookChanged() {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings || rebuilding_) return;
    const SettingsState& s = settings->settingsState;
    Theme::Apply(s.colourBlind, s.uiScale);
    // Every view took its sizes and colours when it was built: the screen is built again, the
    // colony carried across as on any way out, and the panel opens where the player left it.
    rebuilding_ = true;
    SettingsManager::ReopenPanelOnNextScreen();
    ShowRows();
    if (SaveLoadLogic* logic = SaveLoadLogic::Instance(); logic && logic->hasLoaded) {
        logic->LeaveMainScene(E().ActiveSceneName(), true);
        return;
    }
    settings->SaveSettings();
    E().LoadScene(E().ActiveSceneName());
}

void AccessView::AddSettingsRows(Widget& window, Panel* dialog) {
    const Theme& th = Theme::Current();
    canvas_ = dialog;
    Widget* palette = UiKit::MakeRow(window, "palette", th.space.m);
    palette->size = {100, th.height.normal};
    palette->layout.align = Align::Stretch;
    Text* paletteText = views::Caption(*palette, "colourBlindText", "access_palette", th.font.body, th.height.normal);
    paletteText->grow = 1;
    paletteText->align = Text::Align::Left;
    colourBlindBt = UiKit::MakeActionButton(*palette, "colourBlind", "", th.colour.good, kSwitchWidth);
    colourBlindBt->onClick.AddListener([] {
        if (auto* s = SettingsManager::Instance()) s->OnColourBlindClick();
    });
    views::Caption(window, "scaleText", "access_scale", th.font.body, th.font.body * 1.4f)->align = Text::Align::Left;
    Widget* scales = UiKit::MakeRow(window, "scale", th.space.m);
    scales->size = {100, th.height.normal};
    scales->layout.align = Align::Stretch;
    scaleBts.clear();
    for (float scale : SettingsState::kUiScales) {
        Button* b = UiKit::MakeActionButton(*scales, "scale" + std::to_string(std::lround(scale * 100)),
                                            ScaleCaption(scale), th.colour.panelLight);
        b->grow = 1;
        b->onClick.AddListener([scale] {
            if (auto* s = SettingsManager::Instance()) s->OnUiScaleClick(scale);
        });
        scaleBts.push_back(b);
    }
    ShowRows();
}

void AccessView::ShowRows() {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings || !colourBlindBt) return;
    const Theme& th = Theme::Current();
    const SettingsState& s = settings->settingsState;
    colourBlindBt->color = s.colourBlind ? th.colour.good : th.colour.panelLight;
    views::SetText(colourBlindBt->label, Loc(s.colourBlind ? "on" : "off"));
    colourBlindBt->interactable = !rebuilding_;
    for (size_t i = 0; i < scaleBts.size(); ++i) {
        bool chosen = SettingsState::kUiScales[i] == s.uiScale;
        // The scale in use is marked by a dot as well as its colour.
        scaleBts[i]->color = chosen ? th.colour.accent : th.colour.panelLight;
        scaleBts[i]->interactable = !rebuilding_;
        std::string caption = ScaleCaption(SettingsState::kUiScales[i]);
        views::SetText(scaleBts[i]->label, chosen ? "●\u00A0" + caption : caption);
    }
}

void AccessView::Update() {
    // The rows go with the panel: a closed one leaves nothing to show.
    if (canvas_) {
        auto* view = engine::Instance<SettingsView>();  // cached: this runs every frame
        if (!view || view->settingsCanvas != canvas_) {
            canvas_ = nullptr;
            colourBlindBt = nullptr;
            scaleBts.clear();
        }
    }
    if (canvas_) ShowRows();
}

nlohmann::ordered_json AccessView::Dump() const {
    const Theme& th = Theme::Current();
    return {{"colourBlind", th.colourBlind}, {"uiScale", th.scale}, {"rebuilding", rebuilding_}, {"rowsShown", canvas_ != nullptr}};
}
