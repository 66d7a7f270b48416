/*
 * Shows the selected unit's figures in a panel, or a hint when there is no unit to show. Start
 * builds the widgets once and listens for the battle's selection; SetUnitValues then starts a
 * routine that has ShowUnit copy the unit's values into the widgets about ten times a second until
 * the unit is gone. Update looks after the panel itself: whether it shows, and whether it uses the
 * compact or the roomy arrangement, which Arrange applies by resizing and hiding widgets, not by
 * rebuilding them.
 */
#include "app/views/unit_panel_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/views/view_texts.h"
#include "battle/char_placer.h"
#include "battle/core_battle_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {
constexpr float kPortrait = 170;
constexpr float kGear = 64;     // the weapon and armour pictures on the portrait
constexpr float kSkill = 56;
constexpr float kLine = 40;     // a compact figures line
// A panel this tall (a tall phone) shows the roomy arrangement.
constexpr float kRoomyFrom = 640;
constexpr float kRoomyPortrait = 320;
constexpr float kRoomyGear = 96;
constexpr float kRoomySkill = 84;
const char* const kKinds[3] = {"slash", "pierce", "smash"};

std::string Fmt(const char* f, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// Gives the key itself when the lookup returns the missing-text marker, so an untranslated name
// still shows as something.
std::string LocOr(const std::string& key) {
    const std::string& t = Loc(key);
    return t == LocalizationManager::missingTextString ? key : t;
}

// Rounding first sends halves away from zero: 0.125 becomes 12.5 and shows as 13%, where the
// format alone would commonly print 12%.
std::string Share(float v) { return Fmt("%.0f%%", std::round(v * 100)); }

}  // namespace

// The two-star test comes first, since a name ending in ** ends in * too: "Bow**" gives ★★, "Bow*"
// gives ★ and "Bow" nothing. The size check keeps the subtraction from wrapping round on shorter
// names.
std::string UnitPanelView::UpgradeMark(const std::string& n) {
    if (n.size() >= 2 && n.compare(n.size() - 2, 2, "**") == 0) return "★★";
    if (!n.empty() && n.back() == '*') return "★";
    return "";
}

std::string UnitPanelView::Seconds(float v) {
    // "0.0#": at least one decimal, a second one only when it counts.
    std::string s = Fmt("%.2f", v);
    // Drops one zero at most: 2.00 becomes 2.0, 1.50 becomes 1.5 and 1.25 stays.
    if (s.size() > 1 && s.back() == '0') s.pop_back();
    return s;
}

// Without a scene nothing is built and unitPanel stays null, which Update tests. The listener is
// added last, since SetUnitValues leads to code that uses the widgets without checking them.
void UnitPanelView::Start() {
    using namespace UiKit;
    const Theme& th = Theme::Current();
    Scene* scene = GetScene();
    if (!scene) return;
    unitPanel = MakePanel(scene->Root(), "unit", 0, 0, 0, 0, th.colour.panel, th.radius.large);
    unitPanel->grow = 1;
    unitPanel->Column(th.space.xs, Insets::All(th.space.m));
    unitPanel->layout.align = Align::Stretch;
    unitPanel->layout.justify = Justify::Center;  // a tall phone's room shared above and below
    unitPanel->clipChildren = true;

    mainStats = MakeColumn(*unitPanel, "mainStats", th.space.xs);
    mainStats->layout.align = Align::Stretch;
    mainStats->layout.fitContent = true;
    Widget* head = MakeRow(*mainStats, "head", th.space.m);
    head->size.y = kPortrait;
    head->layout.align = Align::Stretch;
    portrait = MakePanel(*head, "portrait", 0, 0, kPortrait, kPortrait, th.colour.panelLight, th.radius.normal);
    unitImage = MakeImage(*portrait, "picture", "", 0, 0, 0, 0);
    // Named through Widget because Image has a type of its own called Fill, which hides the
    // inherited method.
    unitImage->Widget::Fill(Insets::All(th.space.m));
    // What a character wears, in the portrait's lower corners, with the upgrade marks.
    weapon1Image = MakeImage(*portrait, "weapon", "", 0, 0, kGear, kGear);
    // Anchor and pivot share the corner, so the picture stays in it and grows inwards when Arrange
    // changes its size.
    weapon1Image->anchor = weapon1Image->pivot = {1, 1};
    armorImage = MakeImage(*portrait, "armor", "", 0, 0, kGear, kGear);
    armorImage->anchor = armorImage->pivot = {0, 1};
    weaponUp = MakeLabel(*weapon1Image, "up", "", th.font.caption, 30, th.colour.gold);
    armorUp = MakeLabel(*armorImage, "up", "", th.font.caption, 30, th.colour.gold);
    for (Text* t : {weaponUp, armorUp}) {
        t->Pin(kHorizontal | kTop, {0, 0, 0, 0});
        // Lifts the mark towards and past the picture's top edge. As a child of the picture it
        // also hides with it.
        t->pos.y = -th.space.m;
        t->bold = true;
    }

    Widget* info = MakeColumn(*head, "info", th.space.xs);
    info->grow = 1;
    info->layout.align = Align::Stretch;
    Widget* names = MakeRow(*info, "names", th.space.s);
    names->size.y = 56;
    names->layout.align = Align::Center;
    unitName = MakeLabel(*names, "name", "", th.font.title, 56);
    unitName->bold = true;
    unitName->align = Text::Align::Left;
    unitName->grow = 1;
    weaponName = MakeLabel(*names, "weaponName", "", th.font.caption, 56, th.colour.textDim);
    weaponName->align = Text::Align::Right;
    weaponName->size.x = 300;
    healthSlider = views::Bar(*info, "healthSlider", 18, th.colour.good);
    armorSlider = views::Bar(*info, "armorSlider", 12, Color::Rgb(150, 170, 200));
    manaSlider = views::Bar(*info, "manaSlider", 12, Color::Rgb(80, 140, 255));
    Widget* stats = MakeRow(*info, "stats", th.space.s);
    stats->size.y = 44;
    stats->layout.align = Align::Stretch;
    hp = MakeLabel(*stats, "hp", "", th.font.body, 44);
    armor = MakeLabel(*stats, "armor", "", th.font.body, 44);
    mana = MakeLabel(*stats, "mana", "", th.font.body, 44);
    for (Text* t : {hp, armor, mana}) {
        t->grow = 1;
        t->align = Text::Align::Left;
    }

    damageLine = MakeLabel(*mainStats, "damage", "", th.font.caption, kLine, th.colour.textDim);
    defenceLine = MakeLabel(*mainStats, "defence", "", th.font.caption, kLine, th.colour.textDim);
    figuresTable = MakeColumn(*mainStats, "table", th.space.xs);
    figuresTable->layout.fitContent = true;
    // Adds one table row. A null cells makes the heading row, dimmer and in the caption font,
    // whose texts aren't kept; ShowUnit finds them, and the row labels, by the names given here.
    auto tableRow = [&](const std::string& name, const std::string& label, std::array<Text*, 3>* cells) {
        Widget* r = MakeRow(*figuresTable, name, th.space.s);
        r->size.y = cells ? th.height.small : th.font.caption * 1.5f;
        r->layout.align = Align::Center;
        Text* l = MakeLabel(*r, "label", label, th.font.body, r->size.y, th.colour.textDim);
        l->size.x = 330;
        l->align = Text::Align::Left;
        for (size_t k = 0; k < 3; ++k) {
            Text* v = MakeLabel(*r, kKinds[k], "", cells ? th.font.body : th.font.caption, r->size.y,
                                cells ? th.colour.text : th.colour.textDim);
            v->grow = 1;
            v->wrap = false;
            v->align = Text::Align::Right;
            if (cells) (*cells)[k] = v;
        }
    };
    tableRow("kinds", "", nullptr);
    tableRow("damage", "", &damageCells);
    tableRow("defence", "", &defenceCells);
    speedLine = MakeLabel(*mainStats, "speed", "", th.font.caption, kLine, th.colour.textDim);
    for (Text* t : {damageLine, defenceLine, speedLine}) t->align = Text::Align::Left;
    skillsRow = MakeRow(*mainStats, "skills", th.space.s);
    skillsRow->size.y = kSkill;
    skillsRow->layout.align = Align::Center;
    activeSkill = MakeImage(*skillsRow, "activeSkill", "", 0, 0, kSkill, kSkill);
    activeName = MakeLabel(*skillsRow, "activeName", "", th.font.caption, kSkill);
    passiveSkill = MakeImage(*skillsRow, "passiveSkill", "", 0, 0, kSkill, kSkill);
    passiveName = MakeLabel(*skillsRow, "passiveName", "", th.font.caption, kSkill);
    for (Text* t : {activeName, passiveName}) {
        t->grow = 1;
        t->align = Text::Align::Left;
    }
    unitHint = MakeLabel(*unitPanel, "hint", "", th.font.body, 80, th.colour.textDim);
    // Brings the sizes and roomy_ into agreement before the first Update compares them.
    Arrange(false);
    HideStats();

    if (auto* core = CoreBattleManager::Instance())
        core->onUnitSelected.AddListener([this](UnitObject* u) { SetUnitValues(u); });
}

// Applies one of the two arrangements. ShowUnit fills the compact lines and the table alike, so a
// switch needs no new data. Update calls this only when the panel's height crosses kRoomyFrom: 639
// is compact, 640 roomy.
void UnitPanelView::Arrange(bool roomy) {
    const Theme& th = Theme::Current();
    roomy_ = roomy;
    float side = roomy ? kRoomyPortrait : kPortrait;
    portrait->Parent()->size.y = side;
    portrait->size = {side, side};
    float gear = roomy ? kRoomyGear : kGear;
    weapon1Image->size = armorImage->size = {gear, gear};
    damageLine->visible = defenceLine->visible = !roomy;
    figuresTable->visible = roomy;
    speedLine->fontSize = roomy ? th.font.body : th.font.caption;
    speedLine->size.y = roomy ? th.height.small : kLine;
    float skill = roomy ? kRoomySkill : kSkill;
    skillsRow->size.y = skill;
    activeSkill->size = passiveSkill->size = {skill, skill};
    for (Text* t : {activeName, passiveName}) {
        t->fontSize = roomy ? th.font.body : th.font.caption;
        t->size.y = skill;
    }
}

void UnitPanelView::Update() {
    if (!unitPanel) return;
    auto* placer = CharPlacer::Instance();
    // The panel makes way while the character placer is open; without a placer it shows.
    unitPanel->visible = !(placer && placer->IsOpen());
    // The room the panel has: a tall phone's goes to larger figures.
    if (unitPanel->visible)
        if (bool roomy = unitPanel->WorldRect().h >= kRoomyFrom; roomy != roomy_) Arrange(roomy);
    // Read again while it shows, so the hint follows a change of language.
    if (unitHint->visible) unitHint->text = Loc("battle_tap_unit");
}

void UnitPanelView::SetUnitValues(UnitObject* u) {
    // The old routine is stopped first; otherwise two would write different units into the same
    // widgets by turns.
    if (refresh_) StopRoutine(refresh_);
    refresh_ = 0;
    selected = u;
    if (!u) {
        HideStats();
        return;
    }
    refresh_ = StartRoutine(Refresh(u));
}

// Holds a UnitRef and asks it again after each wait, as the unit may go in the meantime and a raw
// pointer kept across the wait could dangle. The wait is in real time, so the figures stay current
// when game time is slowed or stopped.
engine::Routine UnitPanelView::Refresh(UnitRef unit) {
    for (;;) {
        UnitObject* u = unit.get();
        if (!u || u->isDestroyed || u->IsDestroyed()) {
            HideStats();
            co_return;
        }
        // Without a weapon or armour the hint shows, but the loop goes on, so the figures appear
        // once the unit has both.
        if (!ShowUnit(*u)) HideStats();
        co_await WaitForSecondsRealtime(0.1);
    }
}

void UnitPanelView::HideStats() {
    mainStats->visible = false;
    skillsRow->visible = false;
    unitHint->visible = true;
}

// Copies the unit's values into the widgets. Returns false before touching one of them if weapon
// or armour is missing, as both are read below.
bool UnitPanelView::ShowUnit(UnitObject& u) {
    if (!u.weapon || !u.armor) return false;
    mainStats->visible = true;
    unitHint->visible = false;
    unitImage->sprite = u.sprite;
    unitName->text = LocOr(u.unitName);
    unitName->color = u.isAlly ? Theme::Current().colour.allyText : Theme::Current().colour.enemyText;
    healthSlider->fillAmount = u.maxHp > 0 ? std::clamp(float(u.curHp) / float(u.maxHp), 0.0f, 1.0f) : 0;
    manaSlider->fillAmount = u.maxMana > 0 ? std::clamp(float(u.curMana) / float(u.maxMana), 0.0f, 1.0f) : 0;
    mana->text = "🔷 " + std::to_string(u.curMana) + "/" + std::to_string(u.maxMana);
    // While armour holds it takes the hits: its bar and numbers show instead of the health's.
    bool armoured = u.curArmor > 0;
    // The parent is hidden, not just the fill, so the whole bar goes.
    armorSlider->Parent()->visible = armoured;
    armor->visible = armoured;
    armor->text = "🛡️ " + std::to_string(u.curArmor) + "/" + std::to_string(u.maxArmor);
    armorSlider->fillAmount = armoured && u.maxArmor > 0 ? std::clamp(float(u.curArmor) / float(u.maxArmor), 0.0f, 1.0f) : 0;
    // Health below zero reads as 0, so -5 of 50 shows 0/50, in keeping with the bar's clamp. While
    // armour holds only this text gives way; the health bar is still filled.
    hp->text = armoured ? "" : "❤️ " + std::to_string(std::max(0, u.curHp)) + "/" + std::to_string(u.maxHp);
    hp->visible = !armoured;  // its room goes to the armour's numbers

    const std::string slash = Loc("battle_slash"), pierce = Loc("battle_pierce"), smash = Loc("battle_smash");
    const auto& d = u.weapon->damage;
    damageLine->text = "⚔️ " + Loc("battle_damage") + ": " + slash + " " + Fmt("%.1f", d.slash) + " · " + pierce + " " +
                       Fmt("%.1f", d.piersing) + " · " + smash + " " + Fmt("%.1f", d.smash);
    const auto& f = u.armor->defence;
    defenceLine->text = "🛡 " + Loc("battle_defence") + ": " + slash + " " + Share(f.slash) + " · " + pierce + " " +
                        Share(f.piersing) + " · " + smash + " " + Share(f.smash);
    const std::array<std::string, 3> kinds{slash, pierce, smash};
    const std::array<std::string, 3> dmg{Fmt("%.1f", d.slash), Fmt("%.1f", d.piersing), Fmt("%.1f", d.smash)};
    const std::array<std::string, 3> def{Share(f.slash), Share(f.piersing), Share(f.smash)};
    // These paths are the row and widget names set by tableRow in Start. The result is used
    // unchecked, so a row renamed there must be renamed here too.
    figuresTable->FindAs<Text>("damage/label")->text = "⚔️ " + Loc("battle_damage");
    figuresTable->FindAs<Text>("defence/label")->text = "🛡 " + Loc("battle_defence");
    for (size_t k = 0; k < 3; ++k) {
        figuresTable->FindAs<Text>(std::string("kinds/") + kKinds[k])->text = kinds[k];
        damageCells[k]->text = dmg[k];
        defenceCells[k]->text = def[k];
    }
    speedLine->text = "⏱ " + Loc("battle_attack_speed") + " " + Seconds(u.attackSpeed) + " " + Loc("battle_seconds") +
                      "  · " + Loc(u.weapon->melee ? "melee_attack" : "range_attack");

    // The weapon panel: what a character wears, with its upgrade marks; none for the others.
    const std::string& wn = u.weapon->name;
    weaponName->visible = u.isAlly && !wn.empty();
    // The marks are cut off before the lookup: "Bow**" is looked up as "Bow" and shown with ★★
    // after it. A name without * is taken whole, since find then gives npos.
    weaponName->text = LocOr(wn.substr(0, wn.find('*'))) + (UpgradeMark(wn).empty() ? "" : " " + UpgradeMark(wn));
    weapon1Image->visible = u.isAlly && !u.weapon->sprite.empty();
    weapon1Image->sprite = u.weapon->sprite;
    weaponUp->text = UpgradeMark(wn);
    armorImage->visible = u.isAlly && !u.armor->sprite.empty();
    armorImage->sprite = u.armor->sprite;
    armorUp->text = UpgradeMark(u.armor->name);

    // A skill counts only with a picture; one whose sprite is empty is treated like none, and with
    // neither skill the row is hidden.
    bool hasActive = u.activeSkill && !u.activeSkill->sprite.empty();
    bool hasPassive = u.passiveSkill && !u.passiveSkill->sprite.empty();
    skillsRow->visible = hasActive || hasPassive;
    activeSkill->visible = activeName->visible = hasActive;
    // The unit's skill may be null, so it is read only under the flag; texts left from an earlier
    // unit stay hidden.
    if (hasActive) {
        activeSkill->sprite = u.activeSkill->sprite;
        activeName->text = LocOr(u.activeSkill->name);
    }
    passiveSkill->visible = passiveName->visible = hasPassive;
    if (hasPassive) {
        passiveSkill->sprite = u.passiveSkill->sprite;
        passiveName->text = LocOr(u.passiveSkill->name);
    }
    return true;
}
