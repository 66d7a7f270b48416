#include "app/views/unit_panel_view.h"

#include <algorithm>
#include <cstdio>

#include "battle/char_placer.h"
#include "battle/core_battle_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {
constexpr float kPortrait = 180;

std::string Fmt(const char* f, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

std::string LocOr(const std::string& key) {
    const std::string& t = Loc(key);
    return t == LocalizationManager::missingTextString ? key : t;
}
}  // namespace

void UnitPanelView::Start() {
    using namespace UiKit;
    const Theme& th = Theme::Current();
    Scene* scene = GetScene();
    if (!scene) return;
    unitPanel = MakePanel(scene->Root(), "unit", 0, 0, 0, 0, th.colour.panel, th.radius.large);
    unitPanel->grow = 1;
    unitPanel->Column(th.space.xs, Insets::All(th.space.m));
    unitPanel->layout.align = Align::Stretch;
    unitPanel->clipChildren = true;

    Widget* head = MakeRow(*unitPanel, "head", th.space.m);
    head->size.y = kPortrait;
    head->layout.align = Align::Stretch;
    portrait = MakePanel(*head, "portrait", 0, 0, kPortrait, kPortrait, th.colour.panelLight, th.radius.normal);
    unitPicture = MakeImage(*portrait, "picture", "", 0, 0, 0, 0);
    unitPicture->Widget::Fill(Insets::All(th.space.s));
    weaponIcon = MakeImage(*portrait, "weapon", "", 0, 0, 72, 72);
    weaponIcon->anchor = weaponIcon->pivot = {1, 1};
    Widget* info = MakeColumn(*head, "info", th.space.xs);
    info->grow = 1;
    info->layout.align = Align::Stretch;
    unitName = MakeLabel(*info, "name", "", th.font.title, 60);
    unitName->bold = true;
    unitName->align = Text::Align::Left;
    auto* track = MakeImage(*info, "healthBar", "", 0, 0, 0, 20);
    track->color = Color::Rgb(16, 18, 24);
    track->radius = 10;
    unitHpBar = track->Add<Image>("fill");
    unitHpBar->Widget::Fill();
    unitHpBar->color = th.colour.good;
    unitHpBar->fill = Image::Fill::Horizontal;
    unitHpBar->radius = 10;
    Widget* stats = MakeRow(*info, "stats", th.space.s);
    stats->size.y = 50;
    stats->layout.align = Align::Stretch;
    unitHp = MakeLabel(*stats, "hp", "", th.font.body, 50);
    unitArmor = MakeLabel(*stats, "armor", "", th.font.body, 50);
    unitMana = MakeLabel(*stats, "mana", "", th.font.body, 50);
    for (Text* t : {unitHp, unitArmor, unitMana}) {
        t->grow = 1;
        t->align = Text::Align::Left;
    }

    unitDamage = MakeLabel(*unitPanel, "damage", "", th.font.caption, 44, th.colour.textDim);
    unitDefence = MakeLabel(*unitPanel, "defence", "", th.font.caption, 44, th.colour.textDim);
    unitSpeed = MakeLabel(*unitPanel, "speed", "", th.font.caption, 44, th.colour.textDim);
    for (Text* t : {unitDamage, unitDefence, unitSpeed}) t->align = Text::Align::Left;
    Widget* skills = MakeRow(*unitPanel, "skills", th.space.s);
    skills->size.y = 72;
    skills->layout.align = Align::Center;
    activeIcon = MakeImage(*skills, "activeSkill", "", 0, 0, 64, 64);
    activeName = MakeLabel(*skills, "activeName", "", th.font.caption, 64);
    passiveIcon = MakeImage(*skills, "passiveSkill", "", 0, 0, 64, 64);
    passiveName = MakeLabel(*skills, "passiveName", "", th.font.caption, 64);
    for (Text* t : {activeName, passiveName}) {
        t->grow = 1;
        t->align = Text::Align::Left;
    }
    unitHint = MakeLabel(*unitPanel, "hint", "", th.font.body, 80, th.colour.textDim);
    unitHint->grow = 1;

    if (auto* core = CoreBattleManager::Instance())
        core->onUnitSelected.AddListener([this](UnitObject* u) { selected = u; });
}

void UnitPanelView::Update() {
    if (!unitPanel) return;
    auto* placer = CharPlacer::Instance();
    unitPanel->visible = !(placer && placer->IsOpen());
    ShowUnit(selected.get());
}

void UnitPanelView::ShowUnit(UnitObject* u) {
    bool has = u != nullptr;
    for (Widget* w : std::initializer_list<Widget*>{unitPanel->Find("head"), unitDamage, unitDefence, unitSpeed,
                                                    unitPanel->Find("skills")})
        w->visible = has;
    unitHint->visible = !has;
    unitHint->text = Loc("battle_tap_unit");
    if (!u) return;
    unitPicture->sprite = u->sprite;
    unitName->text = LocOr(u->unitName);
    unitName->color = u->isAlly ? Color::Rgb(120, 170, 255) : Color::Rgb(255, 120, 110);
    unitHp->text = "❤️ " + std::to_string(std::max(0, u->curHp)) + "/" + std::to_string(u->maxHp);
    unitHpBar->fillAmount = u->maxHp > 0 ? std::clamp(float(u->curHp) / u->maxHp, 0.0f, 1.0f) : 0;
    // Armour shows only while it still absorbs.
    unitArmor->visible = u->curArmor > 0;
    unitArmor->text = "🛡️ " + std::to_string(u->curArmor) + "/" + std::to_string(u->maxArmor);
    unitMana->visible = u->maxMana > 0;
    unitMana->text = "🔷 " + std::to_string(u->curMana) + "/" + std::to_string(u->maxMana);
    const std::string slash = Loc("battle_slash"), pierce = Loc("battle_pierce"), smash = Loc("battle_smash");
    weaponIcon->visible = false;
    if (u->weapon) {
        const auto& d = u->weapon->damage;
        unitDamage->text = "⚔️ " + Loc("battle_damage") + ": " + slash + " " + Fmt("%.1f", d.slash) + " · " + pierce +
                           " " + Fmt("%.1f", d.piersing) + " · " + smash + " " + Fmt("%.1f", d.smash) +
                           (d.pure > 0 ? " · " + Loc("battle_pure") + " " + Fmt("%.1f", d.pure) : "");
        weaponIcon->sprite = u->weapon->sprite;
        weaponIcon->visible = u->isAlly && !u->weapon->sprite.empty();
        const std::string& wn = u->weapon->name;
        std::string mark = wn.size() >= 2 && wn.compare(wn.size() - 2, 2, "**") == 0 ? " ★★"
                           : !wn.empty() && wn.back() == '*'                          ? " ★"
                                                                                       : "";
        if (u->isAlly && !wn.empty()) unitName->text += "  · " + wn.substr(0, wn.find('*')) + mark;
    }
    if (u->armor) {
        const auto& f = u->armor->defence;
        unitDefence->text = "🛡 " + Loc("battle_defence") + ": " + slash + " " + Fmt("%.0f%%", f.slash * 100) + " · " +
                            pierce + " " + Fmt("%.0f%%", f.piersing * 100) + " · " + smash + " " +
                            Fmt("%.0f%%", f.smash * 100);
    }
    unitSpeed->text = "⏱ " + Loc("battle_attack_speed") + " " + Fmt("%.2f", u->attackSpeed) + " " +
                      Loc("battle_seconds") + "  · " + Loc(u->weapon && u->weapon->melee ? "melee_attack" : "range_attack");
    activeIcon->visible = activeName->visible = u->activeSkill != nullptr;
    if (u->activeSkill) {
        activeIcon->sprite = u->activeSkill->sprite;
        activeName->text = Loc(u->activeSkill->name);
    }
    passiveIcon->visible = passiveName->visible = u->passiveSkill != nullptr;
    if (u->passiveSkill) {
        passiveIcon->sprite = u->passiveSkill->sprite;
        passiveName->text = Loc(u->passiveSkill->name);
    }
}
