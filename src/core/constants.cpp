/*
 * Holds the colony's balance tables and hands them out by building type. One time table and one
 * price grid serve six buildings, while level requirements are listed per building. The three
 * lookups share one type order, home, warehouse, workshop, walls, mine, tg, and a type outside
 * 0..5 gets a fallback table instead of a read past the array.
 */
#include "core/constants.h"

namespace {
constexpr Constants::BuildTimeTable kBuildTimes{100, 260, 540, 820, 1300, 2000, 3500, 5800, 7260, 10000};
// The row is the current level and the column the material, so leaving level 2 costs 400 SIMPLE
// and 100 BRONZE. There are twelve rows but ten build times, so rows 10 and 11 have no matching
// time.
constexpr Constants::PriceGrid kPrices{{
    {80, 0, 0, 0, 0, 0},
    {200, 0, 0, 0, 0, 0},
    {400, 100, 0, 0, 0, 0},
    {600, 200, 0, 0, 0, 0},
    {800, 400, 100, 0, 0, 0},
    {1000, 600, 200, 0, 0, 0},
    {1200, 800, 400, 100, 0, 0},
    {1400, 1000, 600, 200, 0, 0},
    {1600, 1200, 800, 400, 100, 0},
    {1800, 1400, 1000, 600, 200, 0},
    {2000, 1600, 1200, 800, 400, 100},
    {2200, 1800, 1400, 1000, 600, 200},
}};
}  // namespace

const Constants::BuildTimeTable Constants::homeBuildTimeOrig = kBuildTimes;
const Constants::BuildTimeTable Constants::warehouseBuildTimeOrig = kBuildTimes;
const Constants::BuildTimeTable Constants::workshopBuildTimeOrig = kBuildTimes;
const Constants::BuildTimeTable Constants::wallsBuildTimeOrig = kBuildTimes;
const Constants::BuildTimeTable Constants::mineBuildTimeOrig = kBuildTimes;
const Constants::BuildTimeTable Constants::tgBuildTimeOrig = kBuildTimes;

const Constants::LvlReqTable Constants::homeLvlReq{2, 4, 6, 8, 10, 12, 15, 18, 21, 24};
// The warehouse is never built: no colony level reaches 99.
const Constants::LvlReqTable Constants::warehouseLvlReq{99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
const Constants::LvlReqTable Constants::workshopLvlReq{1, 3, 5, 7, 10, 12, 15, 18, 20, 23};
const Constants::LvlReqTable Constants::wallsLvlReq{2, 4, 6, 8, 10, 12, 15, 18, 21, 24};
const Constants::LvlReqTable Constants::mineLvlReq{1, 3, 5, 7, 10, 12, 15, 18, 20, 23};
// The 99s close levels 7 to 10, so level 6, at colony level 18, is the last.
const Constants::LvlReqTable Constants::tgLvlReq{2, 4, 6, 10, 14, 18, 99, 99, 99, 99};

const Constants::PriceGrid Constants::homeBuildPriceOrig = kPrices;
const Constants::PriceGrid Constants::warehouseBuildPriceOrig = kPrices;
const Constants::PriceGrid Constants::workshopBuildPriceOrig = kPrices;
const Constants::PriceGrid Constants::wallsBuildPriceOrig = kPrices;
const Constants::PriceGrid Constants::mineBuildPriceOrig = kPrices;
const Constants::PriceGrid Constants::tgBuildPriceOrig = kPrices;

// Indexed by the level being left: 100 leads from 0 to 1, and 72000 from 24 to 25, which has no
// entry.
const std::array<int, 25> Constants::expForLvl{100,   250,   400,   800,   1000,  1600,  2000,  2600,  3800,
                                               5000,  6700,  10000, 12000, 15000, 18000, 20000, 22000, 25000,
                                               30000, 36000, 42000, 50000, 58000, 65000, 72000};

const Constants::BuildTimeTable& Constants::BuildTimeOf(int t) {
    static const BuildTimeTable* tables[] = {&homeBuildTimeOrig, &warehouseBuildTimeOrig, &workshopBuildTimeOrig,
                                             &wallsBuildTimeOrig, &mineBuildTimeOrig,      &tgBuildTimeOrig};
    return *tables[t < 0 || t > 5 ? 0 : t];
}
const Constants::LvlReqTable& Constants::LvlReqOf(int t) {
    static const LvlReqTable* tables[] = {&homeLvlReq, &warehouseLvlReq, &workshopLvlReq,
                                          &wallsLvlReq, &mineLvlReq,     &tgLvlReq};
    // Falls back to the warehouse table, unlike the other two lookups, so an unknown type needs
    // colony level 99 throughout.
    return *tables[t < 0 || t > 5 ? 1 : t];
}
const Constants::PriceGrid& Constants::PriceOf(int t) {
    static const PriceGrid* tables[] = {&homeBuildPriceOrig, &warehouseBuildPriceOrig, &workshopBuildPriceOrig,
                                        &wallsBuildPriceOrig, &mineBuildPriceOrig,      &tgBuildPriceOrig};
    return *tables[t < 0 || t > 5 ? 0 : t];
}
