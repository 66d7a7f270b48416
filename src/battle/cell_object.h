#pragma once
#include <string>
#include <vector>

#include "battle/point.h"
#include "battle/unit_ref.h"

// One cell of the battle grid. A unit reference to a unit that is gone counts as empty.
class CellObject {
public:
    Point cellPos;
    UnitRef unit;
    UnitRef gateUnit;  // gates stand here, never in `unit`
    std::string defaultSprite;
    std::vector<std::string> barrierSprites;
    bool movable = true;  // may the unit acting now enter the cell
    int barrierImageInd = -1;

    void SetBarrierSprite(int ind) { barrierImageInd = ind; }
};
