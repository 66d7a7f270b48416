#pragma once
#include <array>

// Tables shared across the colony: material kinds, tool kinds, the buildings'
// build times, level requirements and prices, and the colony experience per level.
class Constants {
public:
    // Index of a material in every cost and reward array. HEALTH marks a tool
    // that gives no resource income.
    enum ResourseType : int { SIMPLE = 0, BRONZE = 1, IRON = 2, STEEL = 3, TITAN = 4, HYPER = 5, HEALTH = 6 };
    enum ToolTypes : int { AXE = 0, PICKAXE = 1, SMITH_HAMMER = 2, VOID = 3, NONE = 4 };

    using BuildTimeTable = std::array<int, 10>;
    using LvlReqTable = std::array<int, 10>;
    using PriceGrid = std::array<std::array<int, 6>, 12>;  // [current level][material]

    // Seconds of game time from level L to L+1, by L.
    static const BuildTimeTable homeBuildTimeOrig, warehouseBuildTimeOrig, workshopBuildTimeOrig,
        wallsBuildTimeOrig, mineBuildTimeOrig, tgBuildTimeOrig;
    // Entry j: the colony level needed for building level j+1.
    static const LvlReqTable homeLvlReq, warehouseLvlReq, workshopLvlReq, wallsLvlReq, mineLvlReq, tgLvlReq;
    // Price of raising a building from its current level, per material.
    static const PriceGrid homeBuildPriceOrig, warehouseBuildPriceOrig, workshopBuildPriceOrig,
        wallsBuildPriceOrig, mineBuildPriceOrig, tgBuildPriceOrig;
    // Colony experience needed to leave each colony level.
    static const std::array<int, 25> expForLvl;

    static const BuildTimeTable& BuildTimeOf(int buildingType);
    static const LvlReqTable& LvlReqOf(int buildingType);
    static const PriceGrid& PriceOf(int buildingType);
};
