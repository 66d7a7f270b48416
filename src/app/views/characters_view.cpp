/*
 * Shows the survivors' window and keeps it in step with `StatsGuiController` and `SkillManager`.
 * `Start` adds the opening button and builds the widgets once; after that `Update` shows or hides
 * the screen by the controller's `shown` flag and copies the current state into the widgets. Taps
 * change nothing here directly: they call the controller or a manager, and a later `Update` picks
 * up the result. Names, portraits and class state are written on each frame the window is open,
 * while slots, figures and description texts are rewritten when a remembered revision or index
 * differs from the current one.
 */
#include "app/views/characters_view.h"

#include "app/views/view_texts.h"
#include "characters/skill_manager.h"
#include "characters/skills_manager.h"
#include "characters/stats_window.h"
#include "core/misc_func.h"
#include "ui/sound_factory.h"
#include "ui/pictures.h"

using namespace engine;

namespace {

// Indexed by the value of `ClassChooser::EntryOf`, as is `kClassIcons`, so both arrays must keep
// the same class order.
const char* kClassKeys[3] = {"class0Name", "class1Name", "class2Name"};
// `RefreshChar` cuts the first six characters off to use the bare glyph inside a text, so an entry
// here must keep the "emoji:" prefix.
const char* kClassIcons[3] = {"emoji:⚔️", "emoji:🏹", "emoji:💚"};

// Level 2 gives two filled dots and one hollow. The string has three dots whatever the level: 0 or
// less gives three hollow ones, and above 3 looks the same as 3.
std::string Dots(int lvl) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += i < lvl ? "●" : "○";
    return s;
}

// The cast cuts the fraction off, so adding 0.5 first rounds to the nearest whole: 0.256 becomes
// 25.6, then 26.1, and shows as 26%. This holds for shares of zero or more.
std::string Percent(float share) { return std::to_string(static_cast<int>(share * 100 + 0.5f)) + "%"; }

// The label starts empty; its text is filled in by `Update` or `ShowFigures` once there is
// something to show.
Text* Line(Widget& parent, const std::string& name, float height, Color colour = Theme::Current().colour.text) {
    Text* t = UiKit::MakeLabel(parent, name, "", Theme::Current().font.body, height, colour);
    t->align = Text::Align::Left;
    return t;
}

}  // namespace

// `host` has to be set before this runs, because the button's parent is picked here once; without
// a host it goes straight onto the scene's root.
void CharactersView::Start() {
    const Theme& th = Theme::Current();
    // A round button in the colony's strip above the tab bar.
    Widget& at = host ? *host : GetScene()->Root();
    charactersBt = at.Add<Button>("charactersBt");
    charactersBt->size = {kButtonSide, kButtonSide};
    charactersBt->color = th.colour.accent;
    charactersBt->radius = kButtonSide / 2;
    charactersBt->Row(0, Insets::All(th.space.s));
    charactersBt->layout.align = Align::Center;
    charactersBt->layout.justify = Justify::Center;
    charactersBt->picture = views::Picture(*charactersBt, "icon", "emoji:👥", kButtonSide - 2 * th.space.m);
    // The tap goes through `Open`, which just asks the controller; the screen itself appears when
    // `Update` sees `shown`.
    charactersBt->onClick.AddListener([this] { Open(); });
    BuildScreen();
}

void CharactersView::BuildScreen() {
    const Theme& th = Theme::Current();
    views::ScreenFrame frame = views::MakeScreenFrame(GetScene()->Root(), "characters", "emoji:👥", th.space.s);
    screen = frame.screen;
    frame.title->text = views::TextsReady() ? Loc("characters_title") : "";
    // When the texts are not loaded yet the title stays empty, and the label is handed over with
    // its key instead of showing a raw key.
    if (!views::TextsReady())
        if (auto* labels = E().FindObjectOfType<LocalizedLabels>()) labels->Add(frame.title, "characters_title");
    essence_ = UiKit::MakeLabel(*frame.header, "essence", "", th.font.title, th.height.normal, th.colour.gold);
    essence_->size.x = 220;
    essence_->bold = true;
    Button* close = UiKit::MakeActionButton(*frame.header, "close", "✖", th.colour.panelLight, th.height.normal);
    // The cross tells the controller and leaves the screen alone. `Update` hides it once `shown`
    // has gone false, so the controller stays the one owner of the open state.
    close->onClick.AddListener([] {
        if (auto* c = StatsGuiController::Instance()) c->OnBackgroundClick();
    });

    Widget* cards = nullptr;
    ScrollView* list = UiKit::MakeScrollList(*frame.body, "chars", &cards, th.space.s);
    list->grow = 1;
    for (int c = 0; c < 3; ++c) {
        // The pointers stored in this entry are used unchecked by the refresh methods, so each one
        // has to be set in this loop before `Update` can run with the window shown.
        CharPanel& cp = chars_[static_cast<size_t>(c)];
        cp.panel = cards->Add<Panel>("char" + std::to_string(c));
        cp.panel->color = th.colour.panel;
        cp.panel->radius = th.radius.normal;
        cp.panel->Column(th.space.xs, Insets::All(th.space.s));
        cp.panel->layout.align = Align::Stretch;
        cp.panel->layout.fitContent = true;

        Widget* head = UiKit::MakeRow(*cp.panel, "head", th.space.s);
        head->size.y = views::Scaled(kPortrait);
        head->layout.align = Align::Center;
        cp.portrait = views::Picture(*head, "portrait", "", views::Scaled(kPortrait) - th.space.xs);
        Widget* about = UiKit::MakeColumn(*head, "about", 0);
        about->grow = 1;
        about->size.y = views::Scaled(kPortrait);
        cp.name = UiKit::MakeLabel(*about, "name", "", th.font.title, views::Scaled(60));
        cp.name->align = Text::Align::Left;
        cp.name->bold = true;
        cp.className = Line(*about, "class", views::Scaled(50), th.colour.gold);
        cp.health = Line(*cp.panel, "health", views::Scaled(48));
        cp.attack = Line(*cp.panel, "attack", views::Scaled(48));
        cp.armour = Line(*cp.panel, "armour", views::Scaled(48));

        // A slot holds its kind, a name of up to two lines and the level's dots.
        const float slotHeight = views::Scaled(40 + 38) + th.font.caption * 2.5f + 2 * th.space.xs;
        // The middle panel: the choose-class group, or the class's two skill slots.
        Panel* mid = cp.panel->Add<Panel>("mid");
        mid->color = th.colour.panelDark;
        mid->radius = th.radius.normal;
        // The height is one slot plus the row's own padding above and below, so the slots fit
        // exactly and the panel keeps its height when the choose-class group takes their place.
        mid->size.y = slotHeight + 2 * th.space.s;
        mid->Row(th.space.s, Insets::All(th.space.s));
        mid->layout.align = Align::Stretch;
        // This group and `slots` share the middle panel and both grow to fill it; `RefreshChar`
        // shows one and hides the other.
        cp.chooseClassGroup = UiKit::MakeRow(*mid, "chooseClass", th.space.s);
        cp.chooseClassGroup->grow = 1;
        cp.chooseClassGroup->layout.align = Align::Center;
        cp.chooseClassBt = views::KeyButton(*cp.chooseClassGroup, "chooseClassBt", "chooseClass", th.colour.good);
        cp.chooseClassBt->grow = 1;
        // `c` is captured by value because the loop variable is gone by the time of a tap.
        cp.chooseClassBt->onClick.AddListener([c] {
            if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
            if (auto* sm = SkillManager::Instance()) sm->OnChooseClassClick(c);
        });
        cp.classPrice = UiKit::MakeLabel(*cp.chooseClassGroup, "price",
                                         pictures::Glyph(pictures::kEssence) + " " + std::to_string(ClassChooser::kPrice), th.font.title, th.height.normal);
        cp.classPrice->size.x = 180;
        cp.classPrice->bold = true;
        cp.slots = UiKit::MakeRow(*mid, "slots", th.space.s);
        cp.slots->grow = 1;
        cp.slots->layout.align = Align::Stretch;
        for (int slot = 0; slot < 2; ++slot) {
            // Slot 0 is the active skill and slot 1 the passive one; `ShowSlots` labels them by
            // this order and the same index goes to `OnSkillSelect`.
            Button* b = cp.slots->Add<Button>("slot" + std::to_string(slot));
            b->grow = 1;
            b->size.y = slotHeight;
            b->color = th.colour.panelLight;
            b->radius = th.radius.normal;
            b->Row(th.space.s, Insets::Sym(th.space.s, th.space.xs));
            b->layout.align = Align::Center;
            b->picture = views::Picture(*b, "icon", "", slotHeight - 4 * th.space.xs);
            // `ShowSlots` finds the labels by the paths "texts/kind", "texts/name" and
            // "texts/dots", so renaming the column or a label here means changing the paths there
            // too.
            Widget* texts = UiKit::MakeColumn(*b, "texts", 0);
            texts->grow = 1;
            // The slot's height less its padding, which leaves 40 and 38 scaled units plus two and
            // a half caption lines. The column has no spacing, so a change to one label's height
            // has to be made in `slotHeight` as well.
            texts->size.y = slotHeight - 2 * th.space.xs;
            Text* kind = UiKit::MakeLabel(*texts, "kind", "", th.font.caption, views::Scaled(40), th.colour.textDim);
            kind->align = Text::Align::Left;
            Text* name = UiKit::MakeLabel(*texts, "name", "", th.font.caption, th.font.caption * 2.5f);
            name->align = Text::Align::Left;
            // kind, name and dots share the slot's height exactly
            Text* dots = UiKit::MakeLabel(*texts, "dots", "", th.font.body, views::Scaled(38), th.colour.gold);
            dots->align = Text::Align::Left;
            b->onClick.AddListener([c, slot] {
                auto* sm = SkillManager::Instance();
                if (!sm) return;
                if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
                // The class is read at the moment of the tap and not captured, since the survivor
                // may have chosen one after the window was built.
                sm->OnSkillSelect(sm->charStats[static_cast<size_t>(c)].classType, c, slot);
            });
            cp.slotBts[static_cast<size_t>(slot)] = b;
        }
    }

    // The three description panels: the one open shows above their buttons, so the buttons
    // keep their place and a second tap on the same one closes it.
    discriptionPanel = frame.body->Add<Panel>("discription");
    discriptionPanel->color = th.colour.panelDark;
    discriptionPanel->radius = th.radius.normal;
    discriptionPanel->Column(th.space.xs, Insets::All(th.space.s));
    discriptionPanel->layout.align = Align::Stretch;
    discriptionPanel->layout.fitContent = true;
    discriptionPanel->visible = false;
    // The first line is the gold, bold heading and the other three are body text. `Update` fills
    // them from `discriptionKeys` by the same index, so the count of four must match there.
    for (size_t i = 0; i < 4; ++i) {
        discTexts_[i] = Line(*discriptionPanel, "text" + std::to_string(i), i == 0 ? views::Scaled(56) : views::Scaled(100),
                             i == 0 ? th.colour.gold : th.colour.text);
        if (i == 0) discTexts_[i]->bold = true;
    }
    Widget* discs = UiKit::MakeRow(*frame.body, "discs", th.space.s);
    discs->size.y = th.height.normal;
    const char* discKeys[3] = {"skill_battle", "skill_craft", "skill_building"};
    for (int i = 0; i < 3; ++i) {
        Button* b = views::KeyButton(*discs, "disc" + std::to_string(i), discKeys[i], th.colour.panelLight);
        b->grow = 1;
        // The controller holds the index of the open description, so the choice between opening
        // and closing is made against its current value. With panel 1 open, a tap on button 1
        // closes it and a tap on button 2 switches to 2.
        b->onClick.AddListener([i] {
            auto* c = StatsGuiController::Instance();
            if (!c) return;
            if (c->discription == i) c->CloseDiscriptionsOpen();
            else c->ShowDiscription(i);
        });
    }

    skillsScreenBt = views::KeyButton(*frame.body, "skillsScreenBt", "skills_screen_open", th.colour.accent);
    skillsScreenBt->onClick.AddListener([] {
        if (auto* s = SkillsManager::Instance()) s->OnOpenSkillCanvasClick();
    });
}

// Asks the controller to open and leaves the showing to `Update`, so sound, stacking order and a
// full rewrite happen the same way whoever opened the window. Does nothing until `BuildScreen` has
// run.
void CharactersView::Open() {
    if (!screen) return;
    if (auto* c = StatsGuiController::Instance()) c->Open();
}

// Takes the back-key guard off the modal stack and hides the screen. `backGuard` is not cleared
// here but in the callback given to `PushGuard`. `Update` calls this when the controller no longer
// shows the window, or is gone.
void CharactersView::Close() {
    if (backGuard) E().Modals().Close(backGuard);
    if (screen) screen->visible = false;
}

// The order matters: a hidden window returns early, a newly shown one first forgets what it
// displayed, and the comparisons further down then rewrite the stale parts.
void CharactersView::Update() {
    auto* ctrl = StatsGuiController::Instance();
    if (!screen) return;
    if (!ctrl || !ctrl->shown) {
        if (screen->visible) Close();
        return;
    }
    if (!screen->visible) {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        screen->visible = true;
        screen->BringToFront();
        // Resetting what was last shown makes the comparisons below differ. Description indexes
        // start at 0, so -2 matches no panel, and `~0u` is a count the figures' revision would
        // hardly reach.
        for (CharPanel& cp : chars_) cp.shownRevision = 0;
        shownFigures_ = ~0u;
        shownDiscription_ = -2;
    }
    // The back key closes the guard, and its callback passes that on to the controller. The
    // pointer is cleared first, so if the window is still shown on the next frame a fresh guard is
    // pushed.
    if (!backGuard) {
        backGuard = E().Modals().PushGuard("charactersScreen", [this] {
            backGuard = nullptr;
            if (auto* c = StatsGuiController::Instance()) c->closeWindow();
        });
    }
    for (int c = 0; c < 3; ++c) RefreshChar(c);
    // One revision covers the figures of the whole squad, so a change to one survivor rewrites the
    // three of them.
    if (shownFigures_ != ctrl->figuresRevision) {
        shownFigures_ = ctrl->figuresRevision;
        for (int c = 0; c < 3; ++c) ShowFigures(c);
    }
    if (auto* sm = SkillManager::Instance()) views::SetText(essence_, pictures::Glyph(pictures::kEssence) + " " + std::to_string(sm->Essence()));
    if (shownDiscription_ != ctrl->discription) {
        shownDiscription_ = ctrl->discription;
        // A negative index means that no description is open. An empty key gives an empty line and
        // is not looked up.
        discriptionPanel->visible = ctrl->discription >= 0;
        for (size_t i = 0; i < 4; ++i) {
            const std::string& key = ctrl->discriptionKeys[i];
            views::SetText(discTexts_[i], key.empty() ? "" : Loc(key));
        }
    }
    if (auto* s = SkillsManager::Instance()) skillsScreenBt->interactable = s->SkillButtonEnabled();
}

// Runs on each frame the window is open. The cheap parts are written directly, while the slots
// wait for a new `mid.revision` because they need skill lookups and widget searches by path.
void CharactersView::RefreshChar(int c) {
    const Theme& th = Theme::Current();
    CharPanel& cp = chars_[static_cast<size_t>(c)];
    auto* sm = SkillManager::Instance();
    auto* ctrl = StatsGuiController::Instance();
    if (!sm || !ctrl) return;
    const CharacterStats& stats = sm->charStats[static_cast<size_t>(c)];
    cp.portrait->sprite = stats.charSprite;
    // The text keys count from 1: survivor 0 uses "char_name1".
    views::SetText(cp.name, Loc("char_name" + std::to_string(c + 1)));
    // A negative entry stands for no class, and the class line is then left empty; the check also
    // keeps the arrays from being indexed with it.
    int entry = ClassChooser::EntryOf(stats.classType);
    // Adding 6 skips "emoji:", so "emoji:🏹" leaves just the bow in front of the class name.
    views::SetText(cp.className, entry >= 0 ? std::string(kClassIcons[entry] + 6) + " " + Loc(kClassKeys[entry]) : "");

    const MidGUI& mid = sm->midGuis[static_cast<size_t>(c)];
    cp.chooseClassGroup->visible = mid.chooseClassGroup;
    cp.slots->visible = !mid.chooseClassGroup;
    cp.chooseClassBt->interactable = mid.canChooseClass;
    // The price turns to the bad colour together with the button going dead, both from
    // `canChooseClass`.
    cp.classPrice->color = mid.canChooseClass ? th.colour.gold : th.colour.bad;
    if (cp.shownRevision != mid.revision) {
        cp.shownRevision = mid.revision;
        ShowSlots(c);
    }
}

// Writes the battle figures as finished text lines. `Update` calls it when `figuresRevision` has
// moved or the window has just opened, so a change of figures has to raise that revision to be
// seen.
void CharactersView::ShowFigures(int c) {
    CharPanel& cp = chars_[static_cast<size_t>(c)];
    auto* ctrl = StatsGuiController::Instance();
    if (!ctrl) return;
    const StatsGuiController::Figures& f = ctrl->figures[static_cast<size_t>(c)];
    views::SetText(cp.health, "❤️ " + Loc("stats_health") + ": " + std::to_string(f.health));
    views::SetText(cp.attack, "⚔️ " + Loc("stats_damage") + ": " + MiscFunc::OneDecimal(f.damage.GetSum()) + "   ⏱ " +
                                  Loc("stats_interval") + " " + MiscFunc::OneDecimal(f.attackInterval) + " " +
                                  Loc("seconds_short"));
    std::string armour = "🛡 " + Loc("stats_armour") + ": " + std::to_string(f.armour);
    // The three shares are added just for a survivor wearing armour, in the order slash, piercing,
    // smash: 0.3, 0.1 and 0.05 read "30% / 10% / 5%".
    if (f.hasArmour)
        armour += "   " + Loc("stats_defence") + ": " + Percent(f.defence.slash) + " / " + Percent(f.defence.piersing) +
                  " / " + Percent(f.defence.smash);
    views::SetText(cp.armour, armour);
}

// Uses `SkillManager` without a check, so it must be called with the manager present;
// `RefreshChar` has tested it by then.
void CharactersView::ShowSlots(int c) {
    CharPanel& cp = chars_[static_cast<size_t>(c)];
    auto* sm = SkillManager::Instance();
    const MidGUI& mid = sm->midGuis[static_cast<size_t>(c)];
    for (size_t slot = 0; slot < 2; ++slot) {
        Button* b = cp.slotBts[slot];
        const SkillCell& cell = mid.cells[slot];
        // An empty cell shows a half-transparent plus as an invitation to fill it.
        b->picture->sprite = cell.empty ? "emoji:➕" : cell.sprite;
        b->picture->opacity = cell.empty ? 0.5f : 1.f;
        b->FindAs<Text>("texts/kind")->text = Loc(slot == 0 ? "abilActiveSlot" : "abilPassiveSlot");
        // The lookup is skipped for an empty cell. A null skill, for either reason, gives the
        // "abilEmpty" text instead of a name.
        std::shared_ptr<Skill> skill = cell.empty ? nullptr : sm->GetSkillById(cell.skillId);
        b->FindAs<Text>("texts/name")->text = skill ? skill->name : Loc("abilEmpty");
        b->FindAs<Text>("texts/dots")->text = cell.empty ? "" : Dots(cell.lvl);
    }
}

// Reports the label texts as last written, so a closed window gives the figures from its last
// showing and empty strings before the first one. The null checks let it run before `BuildScreen`.
nlohmann::ordered_json CharactersView::Dump() const {
    nlohmann::ordered_json chars = nlohmann::ordered_json::array();
    for (const CharPanel& cp : chars_)
        chars.push_back({{"class", cp.className ? cp.className->text : ""},
                         {"health", cp.health ? cp.health->text : ""},
                         {"attack", cp.attack ? cp.attack->text : ""},
                         {"armour", cp.armour ? cp.armour->text : ""}});
    return {{"open", screen && screen->visible}, {"chars", chars}};
}
