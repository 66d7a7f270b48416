/*
 * The skill dialog is drawn from the skillChooser state held by SkillManager, which Update reads
 * each frame. Open builds the fixed frame of the window, Fill rebuilds the skill cells when the
 * chooser's revision changes, and RefreshDetail keeps the essence, the message and the tapped
 * skill's panel current. Taps change nothing here: they are passed to the chooser, and the view
 * shows the result on a later pass. Fill and RefreshDetail use SkillManager without a test of
 * their own, so they must run after the one in Update.
 */
#include "app/views/skill_chooser_view.h"

#include <algorithm>

#include "app/views/view_texts.h"
#include "characters/skill_manager.h"
#include "ui/sound_factory.h"
#include "ui/pictures.h"

using namespace engine;

namespace {
constexpr float kWindowWidth = 1000;
constexpr float kTierLabel = 150;
constexpr float kDetailIcon = 150;
const char* kEmblems[4] = {"emoji:🧑", "emoji:⚔️", "emoji:💚", "emoji:🏹"};  // by class: GENERAL, WARRIOR, SUPPORT, RANGER

// Gives three marks whatever the level: 2 gives "●●○", 0 or less gives three empty ones, and
// anything above 3 gives three full ones.
std::string Dots(int lvl) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += i < lvl ? "●" : "○";
    return s;
}

void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}
}  // namespace

// The order matters: Open makes the widgets that Fill and RefreshDetail write to. Since Open sets
// shownRevision_ to 0, a chooser at revision 7 gets its cells in the same frame the window opens.
void SkillChooserView::Update() {
    auto* sm = SkillManager::Instance();
    if (!sm || !sm->skillChooser.shown) {
        if (root) E().Modals().Close(root);
        return;
    }
    if (!root) Open();
    if (shownRevision_ != sm->skillChooser.revision) Fill();
    RefreshDetail();
}

void SkillChooserView::Open() {
    const Theme& th = Theme::Current();
    // The new window has empty widgets, so what was remembered of the last one is forgotten;
    // otherwise the same skill at the same level would pass as already shown.
    shownRevision_ = 0;
    shownDetail_ = nullptr;
    shownLvl_ = -1;
    root = UiKit::OpenModal(E().Modals(), "skillChooser", kWindowWidth, 0, [this] {
        root = nullptr;
        // Tells the chooser when the window was closed from outside it, such as by the modal
        // stack. If the chooser is already hidden it is not told again.
        if (auto* sm = SkillManager::Instance(); sm && sm->skillChooser.shown) sm->skillChooser.OnCloseClick();
    });
    Panel* w = UiKit::DialogWindow(root);
    w->layout.fitContent = true;
    Widget* header = UiKit::MakeRow(*w, "header", th.space.s);
    header->size.y = th.height.normal;
    header->layout.align = Align::Center;
    // The picture is empty until Fill picks the emblem of the class.
    classEmblem = views::Picture(*header, "emblem", "", th.height.normal);
    Text* title = UiKit::MakeLabel(*header, "title", Loc("abilTitle"), th.font.title, th.height.normal);
    title->bold = true;
    title->grow = 1;
    essence_ = UiKit::MakeLabel(*header, "essence", "", th.font.title, th.height.normal, th.colour.gold);
    essence_->size.x = 220;
    essence_->bold = true;
    Button* close = UiKit::MakeActionButton(*header, "close", "✖", th.colour.panelLight, th.height.normal);
    close->onClick.AddListener([] {
        if (auto* sm = SkillManager::Instance()) sm->skillChooser.OnCloseClick();
    });
    tiers = UiKit::MakeColumn(*w, "tiers", th.space.xs);
    // The column starts empty and grows with the tier rows that Fill adds.
    tiers->layout.fitContent = true;
    UiKit::MakeLabel(*w, "generalTitle", Loc("abilGeneral"), th.font.body, views::Scaled(50), th.colour.textDim);
    general = UiKit::MakeRow(*w, "general", th.space.s);
    // The same height as the cells MakeCell builds.
    general->size.y = kCell + 40;

    detailPanel = w->Add<Panel>("detail");
    detailPanel->color = th.colour.panelDark;
    detailPanel->radius = th.radius.normal;
    detailPanel->Column(th.space.xs, Insets::All(th.space.s));
    detailPanel->layout.align = Align::Stretch;
    detailPanel->layout.fitContent = true;
    Widget* row = UiKit::MakeRow(*detailPanel, "row", th.space.s);
    row->size.y = kDetailIcon;
    row->layout.align = Align::Center;
    detailIcon = views::Picture(*row, "icon", "", kDetailIcon - th.space.s);
    Widget* texts = UiKit::MakeColumn(*row, "texts", 0);
    texts->grow = 1;
    texts->size.y = kDetailIcon;
    detailName = UiKit::MakeLabel(*texts, "name", "", th.font.title, views::Scaled(60));
    detailName->bold = true;
    detailName->align = Text::Align::Left;
    detailMana = UiKit::MakeLabel(*texts, "mana", "", th.font.body, views::Scaled(50), Color::Rgb(110, 160, 255));
    detailMana->align = Text::Align::Left;
    detailDisc = UiKit::MakeLabel(*detailPanel, "discription", "", th.font.body, views::Scaled(110), th.colour.textDim);
    detailDisc->align = Text::Align::Left;
    Widget* buttons = UiKit::MakeRow(*detailPanel, "buttons", th.space.m);
    buttons->size.y = th.height.normal;
    upgradeBt = UiKit::MakeActionButton(*buttons, "upgradeBt", "", th.colour.good);
    upgradeBt->grow = 1;
    upgradeBt->onClick.AddListener([] {
        auto* sm = SkillManager::Instance();
        if (!sm) return;
        Click();
        // The skill is read from the chooser at the time of the tap, so the one button serves
        // whichever skill is in the detail.
        sm->skillChooser.OnSkillBuyClick(sm->skillChooser.detail);
    });
    selectBt = UiKit::MakeActionButton(*buttons, "selectBt", Loc("abilSelect"), th.colour.accent);
    selectBt->grow = 1;
    selectBt->onClick.AddListener([] {
        auto* sm = SkillManager::Instance();
        if (!sm) return;
        Click();
        sm->skillChooser.OnSkillSelectClick(sm->skillChooser.detail, sm->skillChooser.charInd);
    });
    // Placed in the window and not in the detail panel, so a message can show while no skill is
    // chosen.
    message = UiKit::MakeLabel(*w, "message", "", th.font.body, views::Scaled(56), th.colour.bad);
}

// The state decides the look. A closed cell has a lock and no caption, one not bought has a faded
// picture and the price of its first level, and a learned one has its level dots in gold.
Button* SkillChooserView::MakeCell(Widget& parent, const std::string& name, const std::shared_ptr<Skill>& skill,
                                   int state) {
    // A cell keeps its size at any UI scale: its caption's larger line takes from the picture.
    const float kUnder = views::Scaled(40);
    const Theme& th = Theme::Current();
    Button* b = parent.Add<Button>(name);
    b->size = {kCell, kCell + 40};
    b->color = state == SkillChooserGUI::LEARNED ? th.colour.panelLight : th.colour.panel;
    b->radius = th.radius.normal;
    b->Column(0, Insets::All(th.space.xs));
    b->layout.align = Align::Center;
    bool closed = state == SkillChooserGUI::CLOSED;
    // The cell is 170 high. A caption of 40 leaves min(130, 130) = 130 for the picture, and a
    // scaled caption of 60 leaves min(130, 110) = 110; three small spaces come off either result.
    b->picture = views::Picture(*b, "icon", closed ? "emoji:🔒" : skill->sprite,
                                     std::min(kCell, kCell + 40 - kUnder) - 3 * th.space.xs);
    if (state == SkillChooserGUI::NOT_BOUGHT) b->picture->opacity = 0.45f;
    std::string under = closed ? "" : state == SkillChooserGUI::LEARNED ? Dots(skill->lvl) : pictures::Glyph(pictures::kEssence) + std::to_string(skill->cost[0]);
    Text* t = UiKit::MakeLabel(*b, "under", under, th.font.caption, kUnder,
                               state == SkillChooserGUI::LEARNED ? th.colour.gold : th.colour.text);
    t->size.x = kCell;
    // The listener holds its own shared pointer, so the skill stays alive for the button even if
    // the chooser rebuilds its list of cells.
    if (!closed)
        b->onClick.AddListener([skill] {
            Click();
            if (auto* sm = SkillManager::Instance()) sm->skillChooser.OnSkillClisk(skill);
        });
    else
        b->onClick.AddListener([skill] {
            // A tap on a closed cell passes null in place of the skill, and no click sound is
            // asked for here.
            if (auto* sm = SkillManager::Instance()) sm->skillChooser.OnSkillClisk(nullptr);
        });
    return b;
}

// Cells are thrown away and made anew, not updated in place, so pointers to old cells must not be
// kept across a call.
void SkillChooserView::Fill() {
    const Theme& th = Theme::Current();
    auto* sm = SkillManager::Instance();
    const SkillChooserGUI& ch = sm->skillChooser;
    shownRevision_ = ch.revision;
    // Makes RefreshDetail write the detail again after a revision change, even if the skill and
    // its level are the same.
    shownDetail_ = nullptr;
    shownLvl_ = -1;
    // The clamp keeps the index within the four emblems whatever value the type has.
    classEmblem->sprite = kEmblems[std::clamp(static_cast<int>(ch.type), 0, 3)];
    tiers->ClearChildren();
    for (int tier = 0; tier < 4; ++tier) {
        Panel* row = tiers->Add<Panel>("tier" + std::to_string(tier));
        row->color = th.colour.panelDark;
        row->radius = th.radius.normal;
        // The cell's height plus the row's padding above and below.
        row->size.y = kCell + 40 + 2 * th.space.xs;
        row->Row(th.space.s, Insets::All(th.space.xs));
        row->layout.align = Align::Center;
        Text* label = UiKit::MakeLabel(*row, "label", Loc("abilTier") + " " + std::to_string(tier + 1), th.font.caption,
                                       views::Scaled(60), th.colour.textDim);
        label->size.x = views::Scaled(kTierLabel) + th.space.s;  // "Ступень 4" at the smallest size
        // Active skills in the first two places, the passive one in the third.
        std::array<const SkillChooserGUI::Cell*, 3> places{};
        // The first cell found for a place keeps it, and cells with a column outside 0 to 2 are
        // left out. The pointers lead into classCells and are used only within this pass of the
        // loop.
        for (const auto& cell : ch.classCells)
            if (cell.tier == tier && cell.column >= 0 && cell.column < 3 && !places[static_cast<size_t>(cell.column)])
                places[static_cast<size_t>(cell.column)] = &cell;
        for (size_t p = 0; p < 3; ++p) {
            if (places[p]) {
                MakeCell(*row, "skill" + std::to_string(places[p]->skill->id), places[p]->skill, places[p]->state);
            } else {
                // An empty place takes a cell's width, so the columns line up from tier to tier.
                Widget* gap = row->Add<Widget>("place" + std::to_string(p));
                gap->size = {kCell, kCell};
            }
        }
        Text* req = UiKit::MakeLabel(*row, "req", "", th.font.caption, kCell, th.colour.bad);
        req->grow = 1;
        // The first tier has no requirement, so the flags are shifted by one: tier 2, captioned 3,
        // reads reqVisible[1] and the text "abilReq1".
        if (tier >= 1 && ch.reqVisible[static_cast<size_t>(tier - 1)]) req->text = Loc("abilReq" + std::to_string(tier - 1));
    }
    general->ClearChildren();
    for (const auto& cell : ch.generalCells)
        MakeCell(*general, "skill" + std::to_string(cell.skill->id), cell.skill, cell.state);
}

void SkillChooserView::RefreshDetail() {
    const Theme& th = Theme::Current();
    auto* sm = SkillManager::Instance();
    const SkillChooserGUI& ch = sm->skillChooser;
    // Written on each pass, not only on a new revision, so a change in essence shows at once.
    views::SetText(essence_, pictures::Glyph(pictures::kEssence) + " " + std::to_string(sm->Essence()));
    detailPanel->visible = ch.detail != nullptr;
    views::SetText(message, ch.message.empty() ? "" : Loc(ch.message));
    message->visible = !ch.message.empty();
    // The panel has been hidden above, so its old texts and buttons can stay as they are.
    if (!ch.detail) return;
    const Skill& s = *ch.detail;
    // The level is compared as well as the pointer: when the shown skill goes from 1 to 2 the
    // object may be the same, but its dots must change.
    if (shownDetail_ != ch.detail || shownLvl_ != s.lvl) {
        shownDetail_ = ch.detail;
        shownLvl_ = s.lvl;
        detailIcon->sprite = s.sprite;
        detailName->text = s.name + (s.lvl > 0 ? "  " + Dots(s.lvl) : "");
        detailDisc->text = s.description;
        // Only an ActiveSkill has a mana cost; for other skills the line is hidden.
        auto* active = dynamic_cast<const ActiveSkill*>(&s);
        detailMana->text = active ? "💧 " + Loc("abilMana") + ": " + std::to_string(active->manaCost) : "";
        detailMana->visible = active != nullptr;
    }
    upgradeBt->visible = ch.DetailHasPrice();
    if (ch.DetailHasPrice()) {
        views::SetText(upgradeBt->label, Loc(ch.UpgradeKey()) + "  " + pictures::Glyph(pictures::kEssence) + " " + std::to_string(ch.DetailPrice()));
        // The price turns to the warning colour whenever CanUpgrade says no, while the button
        // stays in view.
        upgradeBt->label->color = ch.CanUpgrade() ? th.colour.text : th.colour.bad;
    }
    upgradeBt->interactable = ch.CanUpgrade();
    selectBt->interactable = ch.CanSelect();
}
