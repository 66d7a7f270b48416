/*
 * Makes fresh value grids for the path finder; only the movable one reads the cells, the other two
 * are open throughout.
 */
#include "battle/grid_creator.h"

ValueGrid GridCreator::GetMovableCurrentGrid(const std::vector<CellObject>& cells, int X, int Y) {
    // Coordinates without a cell stay blocked.
    ValueGrid g(X, Y, -2);
    for (const auto& c : cells)
        if (g.Inside(c.cellPos.x, c.cellPos.y)) g[c.cellPos] = c.movable ? -1.0f : -2.0f;
    return g;
}

ValueGrid GridCreator::GetTargetGrid(const std::vector<CellObject>&, int X, int Y) { return ValueGrid(X, Y, -1); }

ValueGrid GridCreator::GetCurrentGridForAttack(const std::vector<CellObject>&, int X, int Y) {
    return ValueGrid(X, Y, -1);
}
