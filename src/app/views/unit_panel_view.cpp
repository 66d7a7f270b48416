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

std::string Fmt(const char* f, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

std::string LocOr(const std::string& key) {
    const std::string& t = Loc(key);
    return t == LocalizationManager::missingTextString ? key : t;
}

std::string Share(float v) { return Fmt("%.0f%%", std::round(v * 100)); }

}  // namespace

std::string UnitPanelView::UpgradeMark(const std::string& n) {
    if (n.size() >= 2 && n.compare(n.size() - 2, 2, "**") == 0) return "★★";
    if (!n.empty() && n.back() == '*') return "★";
    return "";
}

std::string UnitPanelView::Seconds(float v) {
    // "0.0#": at least one decimal, a second one only when it counts.
    std::string s = Fmt("%.2f", v);
    if (s.size() > 1 && s.back() == '0') s.pop_back();
    return s;
}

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
    unitImage->Widget::Fill(Insets::All(th.space.m));
    // What a character wears, in the portrait's lower corners, with the upgrade marks.
    weapon1Image = MakeImage(*portrait, "weapon", "", 0, 0, kGear, kGear);
    weapon1Image->anchor = weapon1Image->pivot = {1, 1};
    armorImage = MakeImage(*portrait, "armor", "", 0, 0, kGear, kGear);
    armorImage->anchor = armorImage->pivot = {0, 1};
    weaponUp = MakeLabel(*weapon1Image, "up", "", th.font.caption, 30, th.colour.gold);
    armorUp = MakeLabel(*armorImage, "up", "", th.font.caption, 30, th.colour.gold);
    for (Text* t : {weaponUp, armorUp}) {
        t->Pin(kHorizontal | kTop, {0, 0, 0, 0});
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

    damageLine = MakeLabel(*mainStats, "damage", "", th.font.caption, 40, th.colour.textDim);
    defenceLine = MakeLabel(*mainStats, "defence", "", th.font.caption, 40, th.colour.textDim);
    speedLine = MakeLabel(*mainStats, "speed", "", th.font.caption, 40, th.colour.textDim);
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
    HideStats();

    if (auto* core = CoreBattleManager::Instance())
        core->onUnitSelected.AddListener([this](UnitObject* u) { SetUnitValues(u); });
}

void UnitPanelView::Update() {
    if (!unitPanel) return;
    auto* placer = CharPlacer::Instance();
    unitPanel->visible = !(placer && placer->IsOpen());
    if (unitHint->visible) unitHint->text = Loc("battle_tap_unit");
}

void UnitPanelView::SetUnitValues(UnitObject* u) {
    if (refresh_) StopRoutine(refresh_);
    refresh_ = 0;
    selected = u;
    if (!u) {
        HideStats();
        return;
    }
    refresh_ = StartRoutine(Refresh(u));
}

engine::Routine UnitPanelView::Refresh(UnitRef unit) {
    for (;;) {
        UnitObject* u = unit.get();
        if (!u || u->isDestroyed || u->IsDestroyed()) {
            HideStats();
            co_return;
        }
        if (!ShowUnit(*u)) HideStats();
        co_await WaitForSecondsRealtime(0.1);
    }
}

void UnitPanelView::HideStats() {
    mainStats->visible = false;
    skillsRow->visible = false;
    unitHint->visible = true;
}

bool UnitPanelView::ShowUnit(UnitObject& u) {
    if (!u.weapon || !u.armor) return false;
    mainStats->visible = true;
    unitHint->visible = false;
    unitImage->sprite = u.sprite;
    unitName->text = LocOr(u.unitName);
    unitName->color = u.isAlly ? Color::Rgb(120, 170, 255) : Color::Rgb(255, 120, 110);
    healthSlider->fillAmount = u.maxHp > 0 ? std::clamp(float(u.curHp) / float(u.maxHp), 0.0f, 1.0f) : 0;
    manaSlider->fillAmount = u.maxMana > 0 ? std::clamp(float(u.curMana) / float(u.maxMana), 0.0f, 1.0f) : 0;
    mana->text = "🔷 " + std::to_string(u.curMana) + "/" + std::to_string(u.maxMana);
    // While armour holds it takes the hits: its bar and numbers show instead of the health's.
    bool armoured = u.curArmor > 0;
    armorSlider->Parent()->visible = armoured;
    armor->visible = armoured;
    armor->text = "🛡️ " + std::to_string(u.curArmor) + "/" + std::to_string(u.maxArmor);
    armorSlider->fillAmount = armoured && u.maxArmor > 0 ? std::clamp(float(u.curArmor) / float(u.maxArmor), 0.0f, 1.0f) : 0;
    hp->text = armoured ? "" : "❤️ " + std::to_string(std::max(0, u.curHp)) + "/" + std::to_string(u.maxHp);
    hp->visible = !armoured;  // its room goes to the armour's numbers

    const std::string slash = Loc("battle_slash"), pierce = Loc("battle_pierce"), smash = Loc("battle_smash");
    const auto& d = u.weapon->damage;
    damageLine->text = "⚔️ " + Loc("battle_damage") + ": " + slash + " " + Fmt("%.1f", d.slash) + " · " + pierce + " " +
                       Fmt("%.1f", d.piersing) + " · " + smash + " " + Fmt("%.1f", d.smash);
    const auto& f = u.armor->defence;
    defenceLine->text = "🛡 " + Loc("battle_defence") + ": " + slash + " " + Share(f.slash) + " · " + pierce + " " +
                        Share(f.piersing) + " · " + smash + " " + Share(f.smash);
    speedLine->text = "⏱ " + Loc("battle_attack_speed") + " " + Seconds(u.attackSpeed) + " " + Loc("battle_seconds") +
                      "  · " + Loc(u.weapon->melee ? "melee_attack" : "range_attack");

    // The weapon panel: what a character wears, with its upgrade marks; none for the others.
    const std::string& wn = u.weapon->name;
    weaponName->visible = u.isAlly && !wn.empty();
    weaponName->text = LocOr(wn.substr(0, wn.find('*'))) + (UpgradeMark(wn).empty() ? "" : " " + UpgradeMark(wn));
    weapon1Image->visible = u.isAlly && !u.weapon->sprite.empty();
    weapon1Image->sprite = u.weapon->sprite;
    weaponUp->text = UpgradeMark(wn);
    armorImage->visible = u.isAlly && !u.armor->sprite.empty();
    armorImage->sprite = u.armor->sprite;
    armorUp->text = UpgradeMark(u.armor->name);

    bool hasActive = u.activeSkill && !u.activeSkill->sprite.empty();
    bool hasPassive = u.passiveSkill && !u.passiveSkill->sprite.empty();
    skillsRow->visible = hasActive || hasPassive;
    activeSkill->visible = activeName->visible = hasActive;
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
