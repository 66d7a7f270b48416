/*
 * Draws one battle unit as a cell of widgets and keeps them in step with the unit's state. Build
 * creates the widgets under the given parent; Sync then copies position, bars and effects from the
 * unit and can be repeated freely; Remove takes the widgets away and empties the struct. Before
 * Build and after Remove root is null and Sync does nothing.
 */
#include "app/views/unit_figure_view.h"

#include <algorithm>

#include "battle/unit_object.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

namespace {
const engine::Color kArmour = engine::Color::Rgb(150, 160, 176);
const engine::Color kMana = engine::Color::Rgb(70, 120, 230);
const engine::Color kStun = engine::Color::Rgb(240, 200, 60);

// The share of a in b, kept within 0 to 1; a maximum of 0 or less gives 0 instead of a division by
// zero.
float Ratio(float a, float b) { return b > 0 ? std::clamp(a / b, 0.0f, 1.0f) : 0; }
}  // namespace

void UnitFigureView::Build(engine::Widget& parent, const UnitObject& u, float cellPx) {
    using namespace UiKit;
    const Theme& th = Theme::Current();
    px = cellPx;
    root = parent.Add<engine::Widget>("unit" + std::to_string(u.Serial()));
    root->anchor = {0, 0};
    root->pivot = {0.5f, 0.5f};
    root->size = {cellPx, cellPx};
    // Inside a cell the bars scale with it: a cell is 120 units on the narrowest canvas.
    const float k = cellPx / 124;
    // With the colour-blind palette the sides differ in shape too: an enemy's cell is square
    // and framed, an ally's round.
    const bool squareEnemy = th.colourBlind && !u.isAlly;
    bg = MakePanel(*root, "bg", 6 * k, 6 * k, cellPx - 12 * k, cellPx - 12 * k, u.isAlly ? th.colour.ally : th.colour.enemy,
                   squareEnemy ? 2 * k : 18 * k);
    if (squareEnemy) bg->border = th.colour.enemyText;
    selectPointer = MakePanel(*root, "select", 2 * k, 2 * k, cellPx - 4 * k, cellPx - 4 * k, {1, 0.85f, 0.2f, 0}, 20 * k);
    selectPointer->border = th.colour.gold;
    selectPointer->visible = false;
    unitImage = MakeImage(*root, "picture", u.sprite, 18 * k, 8 * k, cellPx - 36 * k, cellPx - 40 * k);
    float bw = cellPx - 20 * k, y = cellPx - 34 * k;
    // Stacks the bars downwards, y moving on by the height and a gap of 2: in a cell of 124 (k =
    // 1) armour starts at 90, health at 98 and mana at 108.
    auto bar = [&](const char* name, engine::Color c, float h) {
        engine::Image* fill = MakeBar(*root, name, 10 * k, y, bw, h * k, c);
        y += (h + 2) * k;
        return fill;
    };
    armorSlider = bar("armor", kArmour, 6);
    heathSlider = bar("health", th.colour.good, 8);
    manaSlider = bar("mana", kMana, 5);
    attackSlider = MakeBar(*root, "cooldown", cellPx - 14 * k, 10 * k, 6 * k, cellPx - 48 * k, th.colour.gold);
    attackSlider->fill = engine::Image::Fill::Vertical;
    effectObject = MakeImage(*root, "effect", "emoji:🌟", 4 * k, 4 * k, 34 * k, 34 * k);
    effectObject->visible = false;
    // Wall pieces get no stun widgets: both pointers stay null, and Sync tests stunSlider for the
    // two.
    if (!u.isWallPiece) {
        stunSlider = MakeBar(*root, "stun", 10 * k, 4 * k, bw - 10 * k, 6 * k, kStun);
        stunEffect = MakeImage(*root, "stunned", "emoji:💫", cellPx / 2 - 20 * k, 0, 40 * k, 40 * k);
        stunEffect->visible = false;
    }
    root->animator.SetBool("Side", u.gateSide);
}

void UnitFigureView::Sync(const UnitObject& u, engine::Vec2 canvas, bool selected) {
    if (!root) return;
    root->pos = canvas;
    root->opacity = u.isDestroyed ? 0.45f : 1;
    bg->color = u.isAlly ? Theme::Current().colour.ally : Theme::Current().colour.enemy;
    selectPointer->visible = selected;
    unitImage->sprite = u.isGate ? (u.IsOpened() ? "battle/gate_open.svg" : "battle/gate.svg") : u.sprite;
    attackSlider->fillAmount = Ratio(u.weaponCd, u.attackSpeed);
    armorSlider->fillAmount = u.curArmor <= 0 ? 0 : Ratio(float(u.curArmor), float(u.maxArmor));
    // Hidden by the maximum, not the current value: a unit with 0 of 50 armour keeps an empty bar,
    // one that has no armour at all shows none.
    armorSlider->Parent()->visible = u.maxArmor > 0;
    heathSlider->fillAmount = u.curHp <= 0 ? 0 : Ratio(float(u.curHp), float(u.maxHp));
    manaSlider->Parent()->visible = u.maxMana > 0;
    manaSlider->fillAmount = Ratio(float(u.curMana), float(u.maxMana));
    effectObject->visible = u.inBless || u.haveInvulnerability || u.haveToxic;
    // One picture for three states: toxic wins over invulnerability, and that over bless.
    effectObject->sprite = u.haveToxic ? "emoji:🤢" : u.haveInvulnerability ? "emoji:🔆" : "emoji:🌟";
    if (stunSlider) {
        stunSlider->Parent()->visible = u.stunTime > 0;
        stunSlider->fillAmount = Ratio(u.stunTime, u.maxStunTime);
        stunEffect->visible = u.stunTime > 0;
    }
    // Catches up with the unit's count of gate starts, so a start made between two calls isn't
    // lost: going from 1 to 3 sets the trigger twice.
    for (; gateAnims < u.gateAnimStarts; ++gateAnims) root->animator.SetTrigger("StartAnim");
    root->animator.SetBool("HoldOpen", u.gateHoldOpen);
}

void UnitFigureView::Remove() {
    // Detached first, because the reset below forgets root; gateAnims goes back to 0 with it.
    if (root && root->Parent()) root->Parent()->RemoveChild(root);
    *this = UnitFigureView{};
}
