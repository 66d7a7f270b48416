#include "battle/unit_info.h"

#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "ui/localization_manager.h"

UnitInfo* UnitInfo::Instance() { return engine::Instance<UnitInfo>(); }

std::string UnitInfo::OneDecimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    if (s == "-0") s = "0";
    return s;
}

namespace {
std::string Percent(float share) {
    float v = share * 100;
    // Whole percentages read cleaner; a fraction keeps one decimal.
    return UnitInfo::OneDecimal(std::round(v * 10) / 10) + "%";
}
}  // namespace

void UnitInfo::OnUnitClick(const Unit& enemy) {
    sprite = enemy.sprite;
    std::string n = Loc(enemy.name);
    name = n == LocalizationManager::missingTextString ? enemy.name : n;
    health = std::to_string(enemy.health);
    const Weapon::Damage none{};
    const Weapon::Damage& d = enemy.weapon ? enemy.weapon->damage : none;
    slashDamage = OneDecimal(d.slash);
    piersingDamage = OneDecimal(d.piersing);
    smashDamage = OneDecimal(d.smash);
    attackSpeed = OneDecimal(enemy.weapon ? enemy.weapon->attackSpeed : 0);
    const Armor::Defence noDefence{};
    const Armor::Defence& f = enemy.armor ? enemy.armor->defence : noDefence;
    slashDefence = Percent(f.slash);
    piersingDefence = Percent(f.piersing);
    smashDefence = Percent(f.smash);
    attackType = Loc(enemy.weapon && !enemy.weapon->melee ? "range_attack" : "melee_attack");
    shown = true;
    ++revision;
}

nlohmann::ordered_json UnitInfo::Dump() const {
    return {{"shown", shown},         {"name", name},           {"health", health},
            {"slashDamage", slashDamage}, {"piersingDamage", piersingDamage}, {"smashDamage", smashDamage},
            {"attackSpeed", attackSpeed}, {"slashDefence", slashDefence}, {"piersingDefence", piersingDefence},
            {"smashDefence", smashDefence}, {"attackType", attackType}};
}
