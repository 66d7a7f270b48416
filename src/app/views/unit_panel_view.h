#pragma once
#include "battle/unit_ref.h"
#include "platform/behaviour.h"
#include "platform/widgets.h"

class UnitObject;

// The panel under the board while fighting: the unit chosen with a tap, with its health,
// armour, mana, labelled damage and defence figures, attack speed and skills.
class UnitPanelView : public engine::Behaviour {
public:
    engine::Panel* unitPanel = nullptr;
    engine::Panel* portrait = nullptr;
    engine::Image* unitPicture = nullptr;
    engine::Image* weaponIcon = nullptr;
    engine::Text* unitName = nullptr;
    engine::Image* unitHpBar = nullptr;
    engine::Text* unitHp = nullptr;
    engine::Text* unitArmor = nullptr;
    engine::Text* unitMana = nullptr;
    engine::Text* unitDamage = nullptr;
    engine::Text* unitDefence = nullptr;
    engine::Text* unitSpeed = nullptr;
    engine::Image* activeIcon = nullptr;
    engine::Text* activeName = nullptr;
    engine::Image* passiveIcon = nullptr;
    engine::Text* passiveName = nullptr;
    engine::Text* unitHint = nullptr;
    UnitRef selected;

    void Start() override;
    void Update() override;

private:
    void ShowUnit(UnitObject* u);
    engine::Widget* body_ = nullptr;
};
