/*
 * Builds the eight pieces of a wall as UnitObjects in the battle's scene and returns them in order
 * k = 0..7, so a piece's place in the list tells its kind. A level of zero or below, or no scene
 * to build in, gives an empty list.
 */
#include "battle/wall_creator.h"

#include <algorithm>

#include "battle/core_battle_manager.h"
#include "battle/unit_object.h"
#include "economy/buildings_manager.h"
#include "platform/engine.h"

int WallCreator::WallHealthBonus(int index) {
    const auto& table = BuildingsManager::wallHealthBonus;
    return table[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(table.size()) - 1))];
}

std::vector<UnitRef> WallCreator::InitWall(int wallLvl, bool isAlly) {
    std::vector<UnitRef> out;
    if (wallLvl <= 0) return out;
    int lvl = std::min(wallLvl, 10);
    CoreBattleManager* core = CoreBattleManager::Instance();
    // A running battle manager decides the scene; the engine's active one serves only when there
    // is no manager.
    auto* scene = core ? core->GetScene() : engine::E().ActiveScene();
    if (!scene) return out;
    for (int k = 0; k < 8; ++k) {
        UnitObject* piece = scene->Add<UnitObject>();
        piece->isAlly = isAlly;
        if (k == 2 || k == 5) {
            piece->sprite = "battle/tower.svg";
            piece->SetTowerData(lvl, isAlly);
            piece->unitName = "unit_tower";
        } else if (k == 3 || k == 4) {
            piece->sprite = "battle/gate.svg";
            // The halving drops the remainder: level 7 reads entry 3, level 1 entry 0.
            piece->SetWallData(WallHealthBonus(lvl / 2), isAlly, true);
            piece->unitName = "unit_gate";
        } else {
            piece->sprite = "battle/wall.svg";
            piece->SetWallData(lvl, isAlly, false);
            piece->unitName = "unit_wall";
        }
        piece->unitId = -1;
        piece->isWallPiece = true;
        piece->gateSide = k == 3;
        piece->worldPos = {-10, -10};  // made off the grid, then moved onto its cell
        out.push_back(piece);
    }
    return out;
}
