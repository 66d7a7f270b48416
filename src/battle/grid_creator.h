#pragma once
#include <vector>

#include "battle/cell_object.h"
#include "battle/way_finder.h"

// Builds the value grids the path finder works on from the cell list (row-major, X columns).
class GridCreator {
public:
    // -1 where the acting unit may step, -2 elsewhere.
    static ValueGrid GetMovableCurrentGrid(const std::vector<CellObject>& cells, int xSize, int ySize);
    // -1 everywhere: nothing blocks a distance.
    static ValueGrid GetTargetGrid(const std::vector<CellObject>& cells, int xSize, int ySize);
    static ValueGrid GetCurrentGridForAttack(const std::vector<CellObject>& cells, int xSize, int ySize);
};
