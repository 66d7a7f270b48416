/*
 * Each frame the view compares the panelShown flag of SettingsManager with its own window and
 * opens or closes the window to match. The controls hold no settings of their own: a slider or
 * switch calls the manager, and the next Update paints the switches from the manager's state.
 * settingsCanvas marks the window as open, and the callback given to OpenModal clears it. The
 * settings are saved from the close button or, when the window goes another way, from that
 * callback.
 */
#include "app/views/settings_view.h"

#include <algorithm>

#include "app/views/access_view.h"
#include "app/views/colony_move_view.h"
#include "app/views/view_texts.h"
#include "core/practice_logic.h"
#include "ui/settings_manager.h"

using namespace engine;

namespace {
constexpr float kWidth = 860;
constexpr float kSwitchWidth = 220;
}  // namespace

// Closing is looked at before opening. Opening waits for TextsReady and is tried again on the next
// frame. The switch pointers are set only in Open, so they are used only past the settingsCanvas
// test.
void SettingsView::Update() {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) return;
    if (!settings->panelShown && settingsCanvas) engine::E().Modals().Close(settingsCanvas);
    if (settings->panelShown && !settingsCanvas && views::TextsReady()) Open();
    if (!settingsCanvas) return;
    ShowSwitch(attackNotifBt, settings->settingsState.attackNotif);
    ShowSwitch(traderNotifBt, settings->settingsState.traderNotif);
}

// Colour and word both come from the flag on every frame, so the click handlers need not repaint
// the button.
void SettingsView::ShowSwitch(Button* bt, bool on) {
    const Theme& th = Theme::Current();
    bt->color = on ? th.colour.good : th.colour.panelLight;
    views::SetText(bt->label, Loc(on ? "on" : "off"));
}

// The height of the scrolling part is what the screen leaves after everything else in the window,
// and no more than the rows need.
void SettingsView::FitRows(Panel& window, ScrollView& rows, Widget& content) {
    const Theme& th = Theme::Current();
    float rowsHeight = content.WorldRect().h;
    // What the window holds beside the rows: its padding, the title, the close button, the gaps.
    float around = window.layout.padding.top + window.layout.padding.bottom + th.font.title * 1.5f + th.height.normal +
                   2 * window.layout.gap;
    // One th.space.l is kept free above the window and one below it, inside the safe area.
    float room = E().CanvasSize().y - E().SafeInsets().top - E().SafeInsets().bottom - 2 * th.space.l;
    // With rows of 900, a room of 1000 and 300 around them, the list gets 700 and scrolls; rows of
    // 500 keep their 500. The outer max holds on a very small screen, where room - around could
    // even be negative.
    rows.size.y = std::max(th.height.normal, std::min(rowsHeight, room - around));
}

void SettingsView::Open() {
    const Theme& th = Theme::Current();
    SettingsManager* settings = SettingsManager::Instance();
    settingsCanvas = UiKit::OpenModal(engine::E().Modals(), "settings", kWidth, 0, [this] {
        // Cleared first, so that Update sees no window. The slider and switch pointers are left as
        // they are, since Update returns before using them while this is null.
        settingsCanvas = nullptr;
        // However it closes, the panel is put away and what was set is kept.
        if (auto* s = SettingsManager::Instance(); s && s->panelShown) {
            // The panelShown test above skips this when the manager has already put the panel
            // away.
            s->OnBgClick();
            s->SaveSettings();
        }
    });
    Panel* window = UiKit::DialogWindow(settingsCanvas);
    window->layout.fitContent = true;  // as tall as its rows, at any UI scale
    views::Caption(*window, "title", "settings", th.font.title, th.font.title * 1.5f)->bold = true;
    // The rows scroll between the title and the close button once they are taller than the screen
    // allows (a large UI scale on a small phone).
    Widget* w = nullptr;
    // w receives the scrolling content; every row below is added to it, not to the scroll view
    // itself.
    ScrollView* rows = UiKit::MakeScrollList(*window, "rows", &w, window->layout.gap);
    rows->pins = kNoEdge;
    // The height of 0 stands only until FitRows sets it at the end of Open.
    rows->size = {100, 0};
    auto slider = [&](const std::string& name, const std::string& key, float value) {
        views::Caption(*w, name + "Text", key, th.font.body, th.font.body * 1.4f)->align = Text::Align::Left;
        // Inset by the knob's half, so that it stays inside the window at either end.
        Widget* track = UiKit::MakeRow(*w, name + "Row", 0, Insets::Sym(th.height.small / 2, 0));
        track->size = {100, th.height.small};
        track->layout.align = Align::Stretch;
        Slider* s = track->Add<Slider>(name);
        s->size = {100, th.height.small};
        s->grow = 1;
        s->fill = th.colour.good;  // the palette's, not the widget's own green
        // Set before the caller attaches its listener, so the starting value is not sent back to
        // the manager as a change.
        s->value = value;
        return s;
    };
    sfxSlider = slider("sfx", "sfx", settings->settingsState.sfxVolume);
    sfxSlider->onValueChanged.AddListener([](float v) {
        if (auto* s = SettingsManager::Instance()) s->OnSFXvolumeChanged(v);
    });
    musicSlider = slider("music", "music", settings->settingsState.musicVolume);
    musicSlider->onValueChanged.AddListener([](float v) {
        if (auto* s = SettingsManager::Instance()) s->OnMusicVolumeChanged(v);
    });
    auto toggle = [&](const std::string& row, const std::string& name, const std::string& key) {
        Widget* r = UiKit::MakeRow(*w, row, th.space.m);
        r->size = {100, th.height.normal};
        r->layout.align = Align::Stretch;
        Text* t = views::Caption(*r, name + "Text", key, th.font.body, th.height.normal);
        t->grow = 1;
        t->align = Text::Align::Left;
        // Made without a caption: ShowSwitch writes it in the same Update that called Open.
        return UiKit::MakeActionButton(*r, name, "", th.colour.good, kSwitchWidth);
    };
    attackNotifBt = toggle("attack", "attackNotif", "attack_notif");
    attackNotifBt->onClick.AddListener([] {
        if (auto* s = SettingsManager::Instance()) s->OnAttackNotifStateClick();
    });
    traderNotifBt = toggle("trader", "traderNotif", "trader_notif");
    traderNotifBt->onClick.AddListener([] {
        if (auto* s = SettingsManager::Instance()) s->OnTraderNotifStateClick();
    });
    // The guided practice, from its first panel again.
    {
        Widget* r = UiKit::MakeRow(*w, "practice", th.space.m);
        r->size = {100, th.height.normal};
        r->layout.align = Align::Stretch;
        Text* t = views::Caption(*r, "practiceText", "practice_settings", th.font.body, th.height.normal);
        t->grow = 1;
        t->align = Text::Align::Left;
        Button* again = views::KeyButton(*r, "practiceBt", "practice_again", th.colour.accent, kSwitchWidth * 1.6f);
        // The manager is told to put the settings away before the practice restarts.
        again->onClick.AddListener([] {
            if (auto* s = SettingsManager::Instance()) s->OnBgClick();
            if (auto* p = PracticeLogic::Instance()) p->Restart();
        });
    }
    // The look and moving the colony.
    if (auto* access = engine::Instance<AccessView>()) access->AddSettingsRows(*w, settingsCanvas);
    // Rows added by other views must go in before FitRows, or their height would not be counted.
    if (auto* move = engine::Instance<ColonyMoveView>()) move->AddSettingsRows(*w, settingsCanvas);
    // The close button is added only after this, but FitRows already counts its height as
    // th.height.normal.
    FitRows(*window, *rows, *w);
    Button* close = views::KeyButton(*window, "close", "close", th.colour.accent);
    close->onClick.AddListener([] {
        if (auto* s = SettingsManager::Instance()) {
            s->OnBgClick();
            // Saved here as well, because the window's callback saves only if panelShown is still
            // set when it runs.
            s->SaveSettings();
        }
    });
}

nlohmann::ordered_json SettingsView::Dump() const { return {{"open", settingsCanvas != nullptr}}; }
