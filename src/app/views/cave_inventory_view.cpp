#include "app/views/cave_inventory_view.h"

#include <algorithm>
#include <cmath>

#include "app/views/item_card.h"
#include "app/views/view_texts.h"
#include "battle/units_manager.h"
#include "caves/cave_stash_logic.h"
#include "core/misc_func.h"
#include "ui/pictures.h"
#include "ui/sound_factory.h"

using namespace engine;

namespace {

// Layout values of a card, in canvas units at the UI scale of 1; its lines take them at the
// theme's scale, so they grow with their texts (the item slots and the kinds' labels keep theirs:
// three cards side by side have no wider room).
constexpr float kPortraitUnits = 80;
constexpr float kItemUnits = 130;
constexpr float kLineUnits = 40;
constexpr float kBarUnits = 18;
constexpr float kFigureLabelUnits = 120;  // the kind's name before its two figures ("smash" at the smallest size)
constexpr const char* kKinds[3] = {"battle_slash", "battle_pierce", "battle_smash"};

void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}

std::string CaveCoins(int n) { return pictures::Glyph(pictures::kCaveCoin) + " " + std::to_string(n); }
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }

Text* Figure(Widget& row, const std::string& name, float width, Color colour) {
    const Theme& th = Theme::Current();
    Text* t = UiKit::MakeLabel(row, name, "", th.font.caption, views::Scaled(kLineUnits), colour);
    t->size.x = width;
    t->grow = 1;
    t->align = Text::Align::Right;
    return t;
}

// A worn item's tile as a button, with a selector over it that wears the stash's choice.
Button* ItemSlot(Widget& parent, const std::string& name, Panel*& icon, Button*& selector) {
    const Theme& th = Theme::Current();
    Button* b = parent.Add<Button>(name);
    b->size = {kItemUnits, kItemUnits};
    b->color = th.colour.panelDark;
    b->radius = th.radius.normal;
    icon = ItemCard::MakeIcon(*b, "icon", kItemUnits - 2 * th.space.xs);
    selector = UiKit::MakeActionButton(*b, "selector", "⬇", th.colour.accent);
    selector->Fill();
    selector->opacity = 0.85f;
    selector->label->fontSize = th.font.title;
    selector->visible = false;
    return b;
}

}  // namespace

void CaveInventoryObject::Build(Widget& parent, int c) {
    const Theme& th = Theme::Current();
    c_ = c;
    panel = parent.Add<Panel>("char" + std::to_string(c));
    panel->grow = 1;
    panel->size.x = 0;
    panel->color = th.colour.panel;
    panel->radius = th.radius.large;
    // Three cards side by side: at a larger UI scale a narrower frame leaves the figures their room.
    panel->Column(th.space.xs, Insets::All(th.scale > 1 ? th.space.xs : th.space.s));
    panel->layout.align = Align::Stretch;

    Widget* head = UiKit::MakeRow(*panel, "head", th.space.xs);
    head->size.y = views::Scaled(kPortraitUnits);
    portrait = views::Picture(*head, "portrait", "emoji:🧑", views::Scaled(kPortraitUnits));
    name = UiKit::MakeLabel(*head, "name", "", th.font.body, views::Scaled(kPortraitUnits));
    name->align = Text::Align::Left;
    name->bold = true;
    name->size.x = 0;
    name->grow = 1;

    Widget* items = UiKit::MakeRow(*panel, "items", th.space.s);
    items->size.y = kItemUnits;
    items->layout.justify = Justify::Center;
    weaponBt = ItemSlot(*items, "weaponBt", weaponIcon, weaponSelector);
    armorBt = ItemSlot(*items, "armorBt", armorIcon, armorSelector);
    weaponBt->onClick.AddListener([c] {
        // Bare hands come off as nothing: the command refuses quietly.
        if (auto* inv = CaveInventoryLogic::Instance(); inv && inv->OnItemClick(c, true)) Click();
    });
    armorBt->onClick.AddListener([c] {
        if (auto* inv = CaveInventoryLogic::Instance(); inv && inv->OnItemClick(c, false)) Click();
    });
    for (Button* sel : {weaponSelector, armorSelector})
        sel->onClick.AddListener([c] {
            if (auto* inv = CaveInventoryLogic::Instance(); inv && inv->OnSelectorClick(c)) Click();
        });

    // Each kind of damage: what the weapon deals and what the armour blocks.
    Widget* table = UiKit::MakeColumn(*panel, "figures", 0);
    table->layout.fitContent = true;
    Widget* top = UiKit::MakeRow(*table, "head", th.space.xs);
    top->size.y = views::Scaled(kLineUnits);
    Widget* gap = top->Add<Widget>("kind");
    gap->size = {kFigureLabelUnits, views::Scaled(kLineUnits)};
    Figure(*top, "attack", 0, th.colour.textDim)->text = "⚔️";
    Figure(*top, "defence", 0, th.colour.textDim)->text = "🛡";
    for (int k = 0; k < 3; ++k) {
        Widget* row = UiKit::MakeRow(*table, "kind" + std::to_string(k), th.space.xs);
        row->size.y = views::Scaled(kLineUnits);
        Text* label = UiKit::MakeLabel(*row, "name", "", th.font.caption, views::Scaled(kLineUnits), th.colour.textDim);
        label->size.x = kFigureLabelUnits;
        label->align = Text::Align::Left;
        damage[static_cast<size_t>(k)] = Figure(*row, "attack", 0, th.colour.text);
        defence[static_cast<size_t>(k)] = Figure(*row, "defence", 0, th.colour.text);
    }
    reload = UiKit::MakeLabel(*panel, "reload", "", th.font.caption, views::Scaled(kLineUnits));
    reload->align = Text::Align::Left;

    health = UiKit::MakeLabel(*panel, "health", "", th.font.caption, views::Scaled(kLineUnits));
    health->align = Text::Align::Left;
    hpSlider = views::Bar(*panel, "hpSlider", views::Scaled(kBarUnits), th.colour.good);
    armor = UiKit::MakeLabel(*panel, "armor", "", th.font.caption, views::Scaled(kLineUnits));
    armor->align = Text::Align::Left;
    armorSlider = views::Bar(*panel, "armorSlider", views::Scaled(kBarUnits), th.colour.accent);

    healthBt = UiKit::MakeActionButton(*panel, "healthBt", "", th.colour.good);
    healthBt->size.y = th.height.small;
    healthBt->label->fontSize = th.font.caption;
    healthBt->onClick.AddListener([c] {
        if (auto* inv = CaveInventoryLogic::Instance()) inv->BuyHealth(c);
    });
    reviveBt = UiKit::MakeActionButton(*panel, "reviveBt", "", th.colour.accent);
    reviveBt->size.y = th.height.small;
    reviveBt->label->fontSize = th.font.caption;
    reviveBt->label->Fill(Insets::Sym(th.space.xs, 0));  // two lines of the caption fit a narrow card
    reviveBt->onClick.AddListener([c] {
        if (auto* inv = CaveInventoryLogic::Instance()) inv->Resurect(c);
    });
}

void CaveInventoryObject::Show(const CaveInventoryLogic::Figures& f, int selecting, bool canHealth, bool canRevive) {
    using MiscFunc::OneDecimal;
    const Theme& th = Theme::Current();
    views::SetText(name, Loc("char_name" + std::to_string(c_ + 1)));
    // Bare hands and no armour show as an empty slot: nothing to take off.
    bool bareHands = !f.weapon || f.weapon.Code() == ItemCodes::kBareHands;
    bool noArmour = !f.armor || f.armor.Code() == ItemCodes::kNoArmor;
    ItemCard::SetIcon(weaponIcon, bareHands ? HeldItem() : HeldItem(f.weapon), "emoji:✊");
    ItemCard::SetIcon(armorIcon, noArmour ? HeldItem() : HeldItem(f.armor), "emoji:👕");
    weaponSelector->visible = selecting == 1;
    armorSelector->visible = selecting == 2;
    const float attack[3] = {f.slash, f.piersing, f.smash};
    const float def[3] = {f.defSlash, f.defPiersing, f.defSmash};
    for (int k = 0; k < 3; ++k) {
        Widget* row = damage[static_cast<size_t>(k)]->Parent();
        views::SetText(row->FindAs<Text>("name"), Loc(kKinds[k]));
        views::SetText(damage[static_cast<size_t>(k)], OneDecimal(attack[k]));
        views::SetText(defence[static_cast<size_t>(k)], Percent(def[k]));
    }
    views::SetText(reload, "⏱ " + OneDecimal(f.reload) + " " + Loc("battle_seconds"));
    views::SetText(health, pictures::Glyph(pictures::kHealth) + " " + std::to_string(f.health));
    health->color = f.fallen ? th.colour.bad : th.colour.text;
    views::SetText(armor, "🛡 " + std::to_string(f.armorPoints));
    hpSlider->fillAmount = std::clamp(f.healthFraction, 0.f, 1.f);
    armorSlider->fillAmount = f.armorPoints > 0 ? 1.f : 0.f;
    // A fallen survivor shows the revival instead of the health.
    healthBt->visible = !f.fallen;
    reviveBt->visible = f.fallen;
    healthBt->interactable = canHealth;
    reviveBt->interactable = canRevive;
    views::SetText(healthBt->label, "+" + pictures::Glyph(pictures::kHealth) + " " +
                                        CaveCoins(CaveInventoryLogic::kHealthPrice));
    views::SetText(reviveBt->label, Loc("cave_inv_revive") + " " + CaveCoins(CaveInventoryLogic::kRevivePrice));
}

void CaveInventoryView::Build(Widget& page) {
    const Theme& th = Theme::Current();
    root = UiKit::MakeRow(page, "inventory", th.space.s);
    root->layout.align = Align::Stretch;
    for (int c = 0; c < 3; ++c) invObjects[static_cast<size_t>(c)].Build(*root, c);
    // As tall as a card's column: head, items, the four figure rows, the interval, health and
    // armour with their bars, the button; the gaps between them and the padding.
    const float line = views::Scaled(kLineUnits);
    root->size.y = 2 * th.space.s + views::Scaled(kPortraitUnits) + kItemUnits + 4 * line + line +
                   2 * (line + views::Scaled(kBarUnits)) + th.height.small + 8 * th.space.xs;
}

void CaveInventoryView::Update() {
    auto* inv = CaveInventoryLogic::Instance();
    if (!inv || !root || !views::TextsReady() || !root->VisibleInTree()) return;
    // The stash's choice decides which selectors show: over the weapons or over the armour.
    int selecting = 0;
    if (auto* stash = CaveStashLogic::Instance(); stash && inv->selectedItem >= 0)
        if (HeldItem item = stash->Selected()) selecting = item.As<Weapon>() ? 1 : 2;
    auto* units = UnitsManager::Instance();
    for (int c = 0; c < 3; ++c) {
        CaveInventoryObject& o = invObjects[static_cast<size_t>(c)];
        if (units)
            if (UnitPtr rec = units->FindUnitById(100 + c); rec && rec->ind == 100 + c && !rec->sprite.empty())
                o.portrait->sprite = rec->sprite;
        o.Show(inv->FiguresOf(c), selecting, inv->CanBuyHealth(c), inv->CanRevive(c));
    }
}

nlohmann::ordered_json CaveInventoryView::Dump() const { return {{"shown", root && root->VisibleInTree()}}; }
