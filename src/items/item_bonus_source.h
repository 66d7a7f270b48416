#pragma once

// What the item catalogues read from the colony's bonus aggregation and boosts each
// frame. The colony's bonus manager implements it; with none set the catalogues keep
// their base values.
class IItemBonusSource {
public:
    virtual ~IItemBonusSource() = default;
    virtual float BonusCraftSpeed() const = 0;   // factor on craft durations; below 1 is faster
    virtual float BonusToolsIncome() const = 0;  // factor on tool income
    virtual int CraftBoost() const = 0;          // craft boost total, a percentage added to the time
    virtual float HealthInfluence() const { return 1.0f; }
};
