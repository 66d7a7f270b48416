#pragma once

// What the economy reads from and asks of the colony's bonus aggregation. The colony's bonus
// manager sits above the economy and implements it; the economy's managers find it through
// engine::Instance<IEconomyBonusSource>() and skip it when absent. Resources run 0..9.
class IEconomyBonusSource {
public:
    virtual ~IEconomyBonusSource() = default;
    virtual float BonusBuildSpeed() const = 0;  // factor on build times
    // Points of resource r per hour from works, active tools and idle tools, and per tap.
    virtual int ResWorkIncoming(int r) const = 0;
    virtual int ResActiveIncoming(int r) const = 0;
    virtual int ResIdleIncoming(int r) const = 0;
    virtual int ResTapIncoming(int r) const = 0;
    // After a building's level changed.
    virtual void CalculateCraftAndBuildSpeed() = 0;
    virtual void Recalculate() = 0;
};
