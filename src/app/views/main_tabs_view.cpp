/*
 * Builds the bottom bar and keeps the lit tab and the visible screen part in step with
 * GUIController. A tap tells the controller and then calls Show itself, so the tabs also switch
 * when there is no controller. Update catches changes made elsewhere by comparing currentGui with
 * current. The position of a pair in tabs is its tab index, so the parts have to be listed in the
 * order 0 colony, 1 works.
 */
#include "app/views/main_tabs_view.h"

#include "app/views/view_texts.h"
#include "events/colony_navigation.h"
#include "ui/sound_factory.h"

using namespace engine;

namespace {

// A tab: its picture and its caption side by side, the caption taking the room left; at a
// larger UI scale the caption needs the tab's whole width, and the picture goes above it.
Button* Tab(Widget& bar, const std::string& name, const std::string& key, const std::string& icon) {
    const Theme& th = Theme::Current();
    const bool stacked = th.scale > 1;
    Button* b = bar.Add<Button>(name);
    b->size = {100, th.height.large};
    b->grow = 1;
    b->color = th.colour.panelLight;
    b->disabledColor = th.colour.disabled;
    b->radius = th.radius.normal;
    if (stacked) {
        b->Column(0, Insets::Sym(th.space.s, th.space.xs));
        b->layout.justify = Justify::Center;
    } else {
        b->Row(th.space.s, Insets::Sym(th.space.m, th.space.s));
    }
    b->layout.align = stacked ? Align::Stretch : Align::Center;
    b->picture = views::Picture(*b, "icon", icon, stacked ? th.height.small * 0.6f : th.height.large - 2 * th.space.m);
    b->picture->preserveAspect = stacked;  // as wide as the tab, drawn square in the middle
    b->label = views::Caption(*b, "label", key, th.font.title, stacked ? th.font.title * 1.25f : th.height.normal);
    b->label->bold = true;
    // In a row, grow takes the width left beside the picture; in the column, Align::Stretch
    // already gives the caption the whole width.
    if (!stacked) b->label->grow = 1;
    return b;
}

// A square button with a picture only.
Button* Entry(Widget& bar, const std::string& name, const std::string& icon) {
    const Theme& th = Theme::Current();
    Button* b = bar.Add<Button>(name);
    b->size = {MainTabsView::kEntryWidth, th.height.large};
    b->color = th.colour.panelLight;
    b->radius = th.radius.normal;
    b->Row(0, Insets::All(th.space.s));
    b->layout.align = Align::Center;
    b->layout.justify = Justify::Center;
    b->picture = views::Picture(*b, "icon", icon, th.height.large - 2 * th.space.m);
    return b;
}

void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}

}  // namespace

// Worked out on each call because the scale belongs to the current theme: a scale of 1.5 gives 180
// * 1.5 = 270.
float MainTabsView::BarHeight() { return kBarHeight * Theme::Current().scale; }

void MainTabsView::Awake() {
    const Theme& th = Theme::Current();
    bar = GetScene()->Root().Add<Panel>("tabs");
    bar->size = {100, BarHeight()};
    bar->color = th.colour.panel;
    bar->radius = th.radius.large;
    bar->noOverlap = true;
    bar->Pin(kHorizontal | kBottom, {kMargin, 0, kMargin, kMargin});  // the bottom of any screen
    bar->Row(th.space.m, Insets::All(th.space.m));
    bar->layout.align = Align::Center;
    colonyTab = Tab(*bar, "colonyTab", "tab_colony", "emoji:🏘️");
    worksTab = Tab(*bar, "worksTab", "tab_works", "emoji:⛏️");
    workshopBt = Entry(*bar, "workshopBt", "emoji:🛠️");
    equipmentBt = Entry(*bar, "equipmentBt", "emoji:🎒");
    colonyTab->onClick.AddListener([this] {
        Click();
        // The controller has to learn of the tap: with currentGui left at the old tab, the next
        // Update would switch straight back.
        if (auto* gui = GUIController::Instance()) gui->OnGuiChange(0);
        Show(0);
    });
    worksTab->onClick.AddListener([this] {
        Click();
        if (auto* gui = GUIController::Instance()) gui->OnGuiChange(1);
        Show(1);
    });
}

void MainTabsView::Update() {
    if (auto* gui = GUIController::Instance(); gui && gui->currentGui != current) Show(gui->currentGui);
}

void MainTabsView::Show(int index) {
    const Theme& th = Theme::Current();
    // Start calls this too, so tabs should be filled by then; after that Show runs on a tap or a
    // change, not on every frame.
    current = index;
    for (size_t i = 0; i < tabs.size(); ++i) {
        bool on = static_cast<int>(i) == index;
        // A tab may have no screen part, and then only its button changes colour; the button
        // itself has to exist.
        if (tabs[i].first) tabs[i].first->visible = on;
        tabs[i].second->color = on ? th.colour.accent : th.colour.panelLight;
    }
}
