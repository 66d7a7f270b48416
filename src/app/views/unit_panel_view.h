#pragma once
#include <array>
#include <string>

#include "battle/unit_ref.h"
#include "platform/behaviour.h"
#include "platform/widgets.h"

class UnitObject;

// The panel under the board while fighting: the unit chosen with a tap (or the first
// character when a wave starts), refreshed every tenth of a second: its health, armour and
// mana, its damage and defence figures, attack speed, the weapon and armour a character
// wears with their upgrade marks, and its skills. A unit that dies empties the panel.
class UnitPanelView : public engine::Behaviour {
public:
    engine::Panel* unitPanel = nullptr;
    engine::Widget* mainStats = nullptr;  // everything but the hint
    engine::Panel* portrait = nullptr;
    engine::Image* unitImage = nullptr;
    engine::Image* weapon1Image = nullptr;
    engine::Image* armorImage = nullptr;
    engine::Text* weaponUp = nullptr;
    engine::Text* armorUp = nullptr;
    engine::Text* unitName = nullptr;
    engine::Text* weaponName = nullptr;
    engine::Image* healthSlider = nullptr;
    engine::Image* armorSlider = nullptr;
    engine::Image* manaSlider = nullptr;
    engine::Text* hp = nullptr;
    engine::Text* armor = nullptr;
    engine::Text* mana = nullptr;
    engine::Text* damageLine = nullptr;
    engine::Text* defenceLine = nullptr;
    engine::Text* speedLine = nullptr;
    // On a tall phone: damage and defence as a table with a column per kind, in place of the two lines.
    engine::Widget* figuresTable = nullptr;
    std::array<engine::Text*, 3> damageCells{}, defenceCells{};
    engine::Widget* skillsRow = nullptr;
    engine::Image* activeSkill = nullptr;
    engine::Text* activeName = nullptr;
    engine::Image* passiveSkill = nullptr;
    engine::Text* passiveName = nullptr;
    engine::Text* unitHint = nullptr;
    UnitRef selected;

    void Start() override;
    void Update() override;

    // Shows a unit and keeps it current until another is chosen or it dies.
    void SetUnitValues(UnitObject* u);
    // The upgrade mark an item's name carries: "**" the second, "*" the first.
    static std::string UpgradeMark(const std::string& itemName);
    // An attack interval as the panel writes it: one or two decimals.
    static std::string Seconds(float v);

private:
    engine::Routine Refresh(UnitRef unit);
    bool ShowUnit(UnitObject& u);  // false when the unit cannot be shown
    void HideStats();
    // Compact (the figures in three short lines) or roomy (a tall phone's panel: a larger
    // portrait, the table, larger skills), so the figures fill the panel instead of bands.
    void Arrange(bool roomy);
    engine::RoutineId refresh_ = 0;
    bool roomy_ = false;
};
