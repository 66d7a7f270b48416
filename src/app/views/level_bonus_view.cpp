/*
 * Mirrors the colony level-up state held by ColonyLvlManager: a round button with the free points,
 * a modal with two bonuses, and a burst of fireworks. Start builds the button and the hidden
 * firework pictures; Update then copies the manager's flags and texts into them and opens or
 * closes the modal to match dialogShown. Clicks are passed to the manager, and the widgets follow
 * its state at the next Update. The fireworks run from a revision and a launch count that the
 * manager keeps.
 */
#include "app/views/level_bonus_view.h"

#include "app/views/colony_view.h"
#include "app/views/view_texts.h"
#include "economy/colony_lvl_manager.h"
#include "ui/sound_factory.h"
#include "ui/pictures.h"

using namespace engine;

namespace {
constexpr float kWindowWidth = 940;
constexpr float kOptionHeight = 220;
constexpr float kMarkSide = 56;  // the tick on the chosen option
// The four places of the fireworks, as shares of the screen.
constexpr std::array<Vec2, 4> kPlaces{{{0.25f, 0.3f}, {0.75f, 0.25f}, {0.3f, 0.55f}, {0.7f, 0.5f}}};
}  // namespace

// host has to be set before Start runs; without it the button goes to the scene's root. The
// widgets made here are kept, and Update only changes their state.
void LevelBonusView::Start() {
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();
    // Beside the survivors' button, while points are free.
    Widget& at = host ? *host : static_cast<Widget&>(root);
    lvlUpBt = at.Add<Button>("lvlUpBt");
    lvlUpBt->size = {kButtonSide, kButtonSide};
    lvlUpBt->color = th.colour.gold;
    lvlUpBt->radius = kButtonSide / 2;
    lvlUpBt->Column(0, Insets::All(th.space.xs));
    lvlUpBt->layout.align = Align::Center;
    lvlUpBt->layout.justify = Justify::Center;
    lvlUpBt->picture = views::Picture(*lvlUpBt, "icon", pictures::kLevelUp, kButtonSide / 2 - th.space.xs);
    freePointsText = UiKit::MakeLabel(*lvlUpBt, "points", "", th.font.body, 44, th.colour.background);
    freePointsText->bold = true;
    freePointsText->size.x = kButtonSide;
    lvlUpBt->visible = false;
    lvlUpBt->onClick.AddListener([] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        if (auto* lvl = ColonyLvlManager::Instance()) lvl->OnBonusClick();
    });

    fireworks = root.Add<Widget>("fireworks");
    fireworks->Fill();
    for (size_t i = 0; i < fireworks_.size(); ++i) {
        Image* img = fireworks->Add<Image>("firework" + std::to_string(i), "emoji:🎆");
        // Anchor and pivot share one value, so the picture grows around a fixed point: at 0.75
        // across, three quarters of its width lie to the left of that point.
        img->anchor = img->pivot = kPlaces[i];
        img->size = {kFireworkSide, kFireworkSide};
        img->visible = false;
        fireworks_[i].image = img;
    }
}

void LevelBonusView::Update() {
    auto* lvl = ColonyLvlManager::Instance();
    if (!lvl) return;
    lvlUpBt->visible = lvl->lvlUpBtShown;
    views::SetText(freePointsText, lvl->freePointsText);
    if (lvl->dialogShown && !levelBonusObj) OpenDialog();
    // dialogShown is already false here, so the close callback from OpenDialog clears the pointer
    // without calling OnCloseClick again.
    if (!lvl->dialogShown && levelBonusObj) E().Modals().Close(levelBonusObj);
    if (levelBonusObj) {
        // Both look takeable; the chosen one is lit and ticked.
        const Theme& th = Theme::Current();
        for (size_t i = 0; i < 2; ++i) {
            bool chosen = lvl->optionChosen && lvl->selectedOption == static_cast<int>(i);
            Color look = chosen ? th.colour.accent : th.colour.panelLight;
            options[i]->color = look;  // the same colour draws nothing new
            optionMarks[i]->visible = chosen;
        }
        acceptBt->interactable = lvl->optionChosen;
    }
    Fireworks();
}

// Update calls this after its null check, so lvl is used without another. The clock is unscaled,
// so the burst keeps its pace when game time is slowed or paused.
void LevelBonusView::Fireworks() {
    auto* lvl = ColonyLvlManager::Instance();
    double now = E().Time().unscaledTime;
    // A new revision starts the count from zero again, so the same four pictures serve the next
    // burst.
    if (shownRevision_ != lvl->fireworksRevision) {
        shownRevision_ = lvl->fireworksRevision;
        launched_ = 0;
    }
    // Catches up with the manager: if its count goes from 1 to 3 between two frames, both new
    // fireworks start at the same moment. Launches past the fourth picture are ignored.
    while (launched_ < lvl->fireworksLaunched && launched_ < static_cast<int>(fireworks_.size())) {
        fireworks_[static_cast<size_t>(launched_)].bornAt = now;
        ++launched_;
    }
    bool any = false;
    for (Firework& f : fireworks_) {
        double age = f.bornAt < 0 ? -1 : now - f.bornAt;
        bool on = age >= 0 && age < kFireworkLife;
        f.image->visible = on;
        if (!on) continue;
        any = true;
        float t = static_cast<float>(age / kFireworkLife);
        // Grows from 30% to full size while it fades, slowly at first. Halfway, at 0.45 s, t is
        // 0.5, so the side is 360 * 0.65 = 234 and the opacity 0.75.
        float side = kFireworkSide * (0.3f + 0.7f * t);
        f.image->size = {side, side};
        f.image->opacity = 1.f - t * t;
    }
    if (any) fireworks->BringToFront();
}

void LevelBonusView::OpenDialog() {
    const Theme& th = Theme::Current();
    auto* lvl = ColonyLvlManager::Instance();
    levelBonusObj = UiKit::OpenModal(E().Modals(), "levelBonus", kWindowWidth, 0, [this] {
        // With the pointer cleared, Update no longer touches options, optionMarks and acceptBt,
        // which belong to the closed window.
        levelBonusObj = nullptr;
        // If the modal was closed from its own side, dialogShown is still set; unless the manager
        // is told, the next Update would open the dialog again.
        if (auto* l = ColonyLvlManager::Instance(); l && l->dialogShown) l->OnCloseClick();
    });
    Panel* w = UiKit::DialogWindow(levelBonusObj);
    w->layout.fitContent = true;
    Widget* header = UiKit::MakeRow(*w, "header", th.space.s);
    header->size.y = th.height.normal;
    Text* title = UiKit::MakeLabel(*header, "leveltext", lvl->leveltext, th.font.title, th.height.normal, th.colour.gold);
    title->bold = true;
    title->grow = 1;
    Button* close = UiKit::MakeActionButton(*header, "close", "✖", th.colour.panelLight, th.height.normal);
    close->onClick.AddListener([] {
        if (auto* l = ColonyLvlManager::Instance()) l->OnCloseClick();
    });
    UiKit::MakeLabel(*w, "chooseBonusText", lvl->chooseBonusText, th.font.body, lvl->optionsLeft ? 60 : 160,
                     th.colour.textDim);
    const std::string* texts[2] = {&lvl->optionText1, &lvl->optionText2};
    const char* icons[2] = {"emoji:🅰️", "emoji:🅱️"};
    for (int i = 0; i < 2; ++i) {
        Button* b = w->Add<Button>("option" + std::to_string(i + 1));
        b->size.y = kOptionHeight;
        b->color = th.colour.panelLight;
        b->radius = th.radius.normal;
        // Room on the right for the tick, so it never lies on the text.
        b->Row(th.space.s, {th.space.s, th.space.s, kMarkSide + th.space.s, th.space.s});
        b->layout.align = Align::Center;
        b->picture = views::Picture(*b, "icon", icons[i], kOptionHeight / 2);
        Text* t = UiKit::MakeLabel(*b, "optionText", *texts[i], th.font.title, kOptionHeight - 2 * th.space.s);
        t->grow = 1;
        t->align = Text::Align::Left;
        Image* mark = views::Picture(*b, "chosen", "emoji:✅", kMarkSide);
        mark->ignoreLayout = true;
        mark->Anchor(1, 0).At(-th.space.s, th.space.s);
        mark->visible = false;
        optionMarks[static_cast<size_t>(i)] = mark;
        b->onClick.AddListener([i] {
            if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
            if (auto* l = ColonyLvlManager::Instance()) l->OnOptionClick(i);
        });
        // Past the 25th point there is nothing to choose, and the text above says so.
        b->visible = lvl->optionsLeft;
        // Stored even when hidden, because Update colours both options without checking the
        // pointers.
        options[static_cast<size_t>(i)] = b;
    }
    acceptBt = UiKit::MakeActionButton(*w, "acceptBt", lvl->acceptText, th.colour.good);
    acceptBt->onClick.AddListener([] {
        if (auto* l = ColonyLvlManager::Instance()) l->OnRewardAccepted();
    });
}

nlohmann::ordered_json LevelBonusView::Dump() const {
    int shown = 0;
    // The pictures are null until Start has run, so a dump taken earlier counts none.
    for (const Firework& f : fireworks_) shown += f.image && f.image->visible ? 1 : 0;
    return {{"lvlUpBt", lvlUpBt && lvlUpBt->visible}, {"dialog", levelBonusObj != nullptr}, {"fireworksShown", shown}};
}
