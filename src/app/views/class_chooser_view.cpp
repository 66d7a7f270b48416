/*
 * Shows the class choice as a modal that follows `SkillManager`'s `classChooser`. `Update` opens
 * the modal when the chooser is shown, closes it when it is not, and in between copies the choice,
 * taken classes, message and accept state into the widgets. Taps go to the chooser, so their
 * effect appears with the next `Update`, and this view keeps nothing but widget pointers.
 */
#include "app/views/class_chooser_view.h"

#include "app/views/view_texts.h"
#include "characters/skill_manager.h"
#include "ui/sound_factory.h"
#include "ui/pictures.h"

using namespace engine;

namespace {
constexpr float kWindowWidth = 980;
constexpr float kPanelHeight = 260;
constexpr float kIcon = 130;
const char* kIcons[3] = {"emoji:⚔️", "emoji:🏹", "emoji:💚"};
}  // namespace

void ClassChooserView::Update() {
    auto* sm = SkillManager::Instance();
    if (!sm || !sm->classChooser.shown) {
        // `root` is cleared by the callback set in `Open`. That callback skips `OnCloseClick` when
        // the chooser is already hidden.
        if (root) E().Modals().Close(root);
        return;
    }
    if (!root) Open();
    const ClassChooser& ch = sm->classChooser;
    const Theme& th = Theme::Current();
    // A taken class is dimmed; once one is chosen it stands out and the others step back.
    for (size_t i = 0; i < 3; ++i) {
        bool chosen = static_cast<int>(i) == ch.choice;
        // A negative `choice` means none yet. With class 1 chosen the opacities are 0.5, 1 and
        // 0.5; with no choice and class 0 taken they are 0.5, 0.8 and 0.8.
        panels[i]->opacity = ch.choice >= 0 ? (chosen ? 1.f : 0.5f) : (ch.closed[i] ? 0.5f : 0.8f);
        panels[i]->color = static_cast<int>(i) == ch.choice ? th.colour.accent : th.colour.panelLight;
    }
    acceptBt->interactable = ch.acceptEnabled;
    acceptBt->opacity = ch.acceptEnabled ? 1.f : 0.6f;
    views::SetText(message, ch.message.empty() ? "" : Loc(ch.message));
    message->visible = !ch.message.empty();
}

void ClassChooserView::Open() {
    const Theme& th = Theme::Current();
    // If the modal is closed from outside, the chooser still counts as shown and has to be told,
    // or the next `Update` would open it again.
    root = UiKit::OpenModal(E().Modals(), "classChooser", kWindowWidth, 0, [this] {
        root = nullptr;
        if (auto* sm = SkillManager::Instance(); sm && sm->classChooser.shown) sm->classChooser.OnCloseClick();
    });
    Panel* w = UiKit::DialogWindow(root);
    w->layout.fitContent = true;
    Widget* header = UiKit::MakeRow(*w, "header", th.space.s);
    header->size.y = th.height.normal;
    Text* title = UiKit::MakeLabel(*header, "title", Loc("classChooseText"), th.font.title, th.height.normal);
    title->bold = true;
    title->grow = 1;
    Button* close = UiKit::MakeActionButton(*header, "close", "✖", th.colour.panelLight, th.height.normal);
    close->onClick.AddListener([] {
        if (auto* sm = SkillManager::Instance()) sm->classChooser.OnCloseClick();
    });
    for (int i = 0; i < 3; ++i) {
        Button* p = w->Add<Button>("class" + std::to_string(i));
        // The text column below uses this same height less the row's padding, so the two have to
        // change together.
        p->size.y = views::Scaled(kPanelHeight) + 1.2f * th.font.caption;  // the bonus may take two lines
        p->radius = th.radius.normal;
        p->Row(th.space.s, Insets::All(th.space.s));
        p->layout.align = Align::Center;
        p->picture = views::Picture(*p, "icon", kIcons[i], kIcon);
        Widget* texts = UiKit::MakeColumn(*p, "texts", 0);
        texts->grow = 1;
        texts->size.y = views::Scaled(kPanelHeight) + 1.2f * th.font.caption - 2 * th.space.s;
        // For class 1 the keys are "class1Name", "class1Descripton" and "class1Bonus".
        std::string base = "class" + std::to_string(i);
        Text* name = UiKit::MakeLabel(*texts, "name", Loc(base + "Name"), th.font.title, views::Scaled(64));
        name->bold = true;
        name->align = Text::Align::Left;
        Text* disc = UiKit::MakeLabel(*texts, "discription", Loc(base + "Descripton"), th.font.caption, views::Scaled(100));
        disc->align = Text::Align::Left;
        // A class another survivor has shows that it is taken instead of its bonus.
        bool taken = false;
        // Read once at opening, so `closed` has to be up to date before the chooser is shown;
        // `Update` follows later changes with the dimming but does not rewrite this text.
        if (auto* sm = SkillManager::Instance()) taken = sm->classChooser.closed[static_cast<size_t>(i)];
        Text* bonus = UiKit::MakeLabel(*texts, "bonus", Loc(taken ? "class_taken" : base + "Bonus"), th.font.caption, th.font.caption * 2.6f,
                                       taken ? th.colour.bad : th.colour.gold);
        bonus->align = Text::Align::Left;
        p->onClick.AddListener([i] {
            if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
            // A taken class is not filtered out here; the chooser decides what a tap on it does.
            if (auto* sm = SkillManager::Instance()) sm->classChooser.OnClassClick(i);
        });
        // `Update` uses the three entries right after `Open` returns, without null checks.
        panels[static_cast<size_t>(i)] = p;
    }
    message = UiKit::MakeLabel(*w, "message", "", th.font.body, 56, th.colour.bad);
    acceptBt = UiKit::MakeActionButton(*w, "accept",
                                       Loc("classChooseAccept") + "  " + pictures::Glyph(pictures::kEssence) + " " + std::to_string(ClassChooser::kPrice),
                                       th.colour.good);
    // The modal is not closed here: it goes away when the chooser stops being shown.
    acceptBt->onClick.AddListener([] {
        if (auto* sm = SkillManager::Instance()) sm->classChooser.OnAcceptClick();
    });
}
