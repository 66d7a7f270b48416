#pragma once
#include <string>

#include "battle/unit.h"
#include "platform/behaviour.h"

// The enemy card: an enemy's picture, name and figures, opened by a tap on the enemy (on the
// level map's waves, or on a waiting enemy of the battle screen); its view shows what is here.
class UnitInfo : public engine::Behaviour {
public:
    static UnitInfo* Instance();

    bool shown = false;
    unsigned revision = 0;  // counts openings: the view refills its texts
    std::string sprite, name;
    std::string health, slashDamage, piersingDamage, smashDamage, attackSpeed;
    std::string slashDefence, piersingDefence, smashDefence;
    std::string attackType;  // "melee_attack" or "range_attack", localized

    void OnUnitClick(const Unit& enemy);
    void OnCloseClick() { shown = false; }
    nlohmann::ordered_json Dump() const override;

    // A number with at most one decimal, as the card writes an attack interval ("0.#").
    static std::string OneDecimal(float v);
};
