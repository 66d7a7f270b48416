/*
 * The squad's skill screen is drawn from two managers: SkillsManager gives the slots, the
 * selection and the listed skills, while SkillManager gives the owned skills and the essence. Open
 * builds the window and one card for each skill listed at that moment; Update then repaints slots,
 * cards and detail each frame. skillBts_, skillMetas_ and the result of Listed() are matched by
 * position, so their order must agree while the window is open. Taps go to SkillsManager, whose
 * new state is picked up by the next Update.
 */
#include "app/views/skills_screen_view.h"

#include <algorithm>

#include "app/views/view_texts.h"
#include "characters/skill_manager.h"
#include "characters/skills_manager.h"
#include "ui/sound_factory.h"
#include "ui/pictures.h"

using namespace engine;

namespace {
constexpr float kWindowWidth = 980;
constexpr float kCardHeight = 120;

void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}

// The colony's level of a skill and what its next level costs: "Lvl. 1/3 · ✨ 30".
std::string LevelAndCost(const Skill& listed, int essence, bool* affordable) {
    auto* sm = SkillManager::Instance();
    std::shared_ptr<Skill> owned = sm ? sm->GetSkillById(listed.id) : nullptr;
    // The owned skill carries the level reached; if there is none, the listed entry is used with
    // its own level and costs.
    const Skill& s = owned ? *owned : listed;
    *affordable = true;
    std::string level = s.lvl > 0 ? Loc("lvl") + ". " + std::to_string(s.lvl) + "/3" : Loc("skill_not_learned");
    // Leaves before a cost is looked up, with affordable still true, so a skill at its top level
    // keeps the gold colour.
    if (s.lvl >= 3) return level + " · " + Loc("skill_max_short");
    // The current level is the index of the next level's cost: at level 1 the price is cost[1],
    // and with 30 asked and 25 in hand affordable becomes false. The max keeps a negative level at
    // cost[0], and the return above keeps the index at 2 or less.
    int cost = s.cost[static_cast<size_t>(std::max(0, s.lvl))];
    *affordable = essence >= cost;
    return level + " · " + pictures::Glyph(pictures::kEssence) + " " + std::to_string(cost);
}
}  // namespace

// When the manager is gone or hides the screen, the window is closed and nothing else is touched.
// Otherwise Open runs first, since the loops below need its widgets.
void SkillsScreenView::Update() {
    auto* sm = SkillsManager::Instance();
    if (!sm || !sm->shown) {
        if (root) E().Modals().Close(root);
        return;
    }
    if (!root) Open();
    const Theme& th = Theme::Current();
    std::vector<ActiveSkillPtr> listed = sm->Listed();
    for (size_t i = 0; i < slotBts.size(); ++i) {
        Button* b = slotBts[i];
        // With a slotsCount of 1, slot 0 is open and slot 1 is faded, locked and takes no taps.
        bool open = static_cast<int>(i) < sm->slotsCount;
        b->interactable = open;
        b->opacity = open ? 1.f : 0.5f;
        int stored = sm->slots[i];
        // A slot shows the entry before its stored id (ids count from 1).
        std::string sprite = "emoji:➕";
        // A stored id of 3 shows skills[2]. An id of 0, or one past the end of the list, leaves
        // the plus sign.
        if (stored > 0 && static_cast<size_t>(stored - 1) < sm->skills.size()) sprite = sm->skills[static_cast<size_t>(stored - 1)]->sprite;
        // A closed slot shows the lock even if an id is stored in it.
        b->picture->sprite = open ? sprite : "emoji:🔒";
        b->color = sm->selectMode && sm->selectedSlot == static_cast<int>(i) ? th.colour.accent : th.colour.panelLight;
    }
    auto* skills = SkillManager::Instance();
    // Without SkillManager the essence counts as 0, so a price above that shows as too high.
    int essence = skills ? skills->Essence() : 0;
    // Bounded by both lengths, because the list may have changed since the cards were built.
    for (size_t i = 0; i < skillBts_.size() && i < listed.size(); ++i) {
        // A skill already in a slot is only faded; its card still takes taps.
        skillBts_[i]->opacity = sm->Stored(listed[i]->id) ? 0.5f : 1.f;
        bool affordable = true;
        views::SetText(skillMetas_[i], LevelAndCost(*listed[i], essence, &affordable));
        skillMetas_[i]->color = affordable ? th.colour.gold : th.colour.bad;
    }
    if (sm->shownSkill) {
        detailIcon->sprite = sm->shownSkill->sprite;
        views::SetText(detailName, Loc(sm->shownSkill->name));
        views::SetText(detailDisc, Loc(sm->shownSkill->description));
    }
    // Set outside the test above, so that the icon is hidden again when no skill is shown.
    detailIcon->visible = sm->shownSkill != nullptr;
}

// Needs SkillsManager to exist, which Update has checked before calling.
void SkillsScreenView::Open() {
    const Theme& th = Theme::Current();
    auto* sm = SkillsManager::Instance();
    root = UiKit::OpenModal(E().Modals(), "skillsScreen", kWindowWidth, 0, [this] {
        root = nullptr;
        // The cards belong to the window being closed, so the pointers to them are dropped with
        // it.
        skillBts_.clear();
        skillMetas_.clear();
        // Passes the closing on only if the manager still has the screen shown, so its own close
        // is not repeated.
        if (auto* s = SkillsManager::Instance(); s && s->shown) s->OnCloseSkillCanvasClick();
    });
    Panel* w = UiKit::DialogWindow(root);
    w->layout.fitContent = true;
    Widget* header = UiKit::MakeRow(*w, "header", th.space.s);
    header->size.y = th.height.normal;
    Text* title = UiKit::MakeLabel(*header, "title", Loc("skills_screen_title"), th.font.title, th.height.normal);
    title->bold = true;
    title->grow = 1;
    Button* close = UiKit::MakeActionButton(*header, "close", "✖", th.colour.panelLight, th.height.normal);
    close->onClick.AddListener([] {
        if (auto* s = SkillsManager::Instance()) s->OnCloseSkillCanvasClick();
    });
    hint = UiKit::MakeLabel(*w, "hint", Loc("skills_screen_hint"), th.font.body, 56, th.colour.textDim);
    Widget* slots = UiKit::MakeRow(*w, "slots", th.space.m);
    slots->size.y = kIcon + 2 * th.space.s;
    slots->layout.justify = Justify::Center;
    // The count must match the size of slotBts.
    for (int i = 0; i < 2; ++i) {
        Button* b = slots->Add<Button>("slot" + std::to_string(i));
        // The icon plus the padding on both sides.
        b->size = {kIcon + 2 * th.space.s, kIcon + 2 * th.space.s};
        b->radius = th.radius.normal;
        b->Row(0, Insets::All(th.space.s));
        b->layout.align = Align::Center;
        b->layout.justify = Justify::Center;
        b->picture = views::Picture(*b, "icon", "", kIcon);
        // The index is captured by value, as the loop is long over when the tap comes.
        b->onClick.AddListener([i] {
            Click();
            if (auto* s = SkillsManager::Instance()) s->OnSkillSlotClick(i);
        });
        slotBts[static_cast<size_t>(i)] = b;
    }
    // Two cards to a row across the window (one at a larger UI scale, for the names' room):
    // the icon, the name, the level and the price.
    list = w->Add<Widget>("skills");
    list->Grid(th.scale > 1 ? 1 : 2, th.space.s, Insets::All(0));
    // The same scaled height as the cards below, so that a card fills its grid cell.
    list->layout.cellHeight = views::Scaled(kCardHeight);
    list->layout.align = Align::Stretch;
    list->layout.fitContent = true;
    skillBts_.clear();
    skillMetas_.clear();
    for (const ActiveSkillPtr& skill : sm->Listed()) {
        Button* b = list->Add<Button>("skill" + std::to_string(skill->id));
        b->size = {100, views::Scaled(kCardHeight)};
        b->color = th.colour.panelDark;
        b->radius = th.radius.normal;
        b->Row(th.space.s, Insets::Sym(th.space.s, th.space.xs));
        b->layout.align = Align::Center;
        b->picture = views::Picture(*b, "icon", skill->sprite, kCardIcon);
        Widget* texts = UiKit::MakeColumn(*b, "texts", 0);
        texts->grow = 1;
        texts->size.y = views::Scaled(kCardHeight) - 2 * th.space.xs;
        texts->layout.justify = Justify::Center;
        Text* name = UiKit::MakeLabel(*texts, "name", Loc(skill->name), th.font.caption, views::Scaled(48));
        name->bold = true;
        name->align = Text::Align::Left;
        Text* meta = UiKit::MakeLabel(*texts, "meta", "", th.font.caption, views::Scaled(44), th.colour.gold);
        meta->align = Text::Align::Left;
        // One text and one button are added in each pass, which keeps both lists in step with
        // Listed().
        skillMetas_.push_back(meta);
        b->onClick.AddListener([skill] {
            Click();
            if (auto* s = SkillsManager::Instance()) s->OnSkillClick(skill);
        });
        skillBts_.push_back(b);
    }
    Widget* detail = UiKit::MakeRow(*w, "detail", th.space.s);
    // This comes to 190, enough for the name of 60 and the description of 120 below it.
    detail->size.y = kIcon + 60;
    detail->layout.align = Align::Center;
    detailIcon = views::Picture(*detail, "icon", "", kIcon);
    Widget* texts = UiKit::MakeColumn(*detail, "texts", 0);
    texts->grow = 1;
    texts->size.y = kIcon + 60;
    detailName = UiKit::MakeLabel(*texts, "name", "", th.font.title, 60);
    detailName->bold = true;
    detailName->align = Text::Align::Left;
    detailDisc = UiKit::MakeLabel(*texts, "discription", "", th.font.caption, 120, th.colour.textDim);
    detailDisc->align = Text::Align::Left;
}
