#pragma once
#include <vector>

#include "battle/unit_ref.h"

// Builds the colony's wall: segments, two towers and two gates on the third row.
class WallCreator {
public:
    static std::vector<UnitRef> InitWall(int wallLvl, bool isAlly);
    // Hit point level of the gates by wall level / 2.
    static int WallHealthBonus(int index);
};
