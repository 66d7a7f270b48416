#pragma once
#include <array>
#include <string>

class SkillManager;

// A skill as a cell shows it: its icon and level dots, or an empty cell.
struct SkillCell {
    int skillId = 0;
    std::string sprite;
    int lvl = 0;
    bool empty = true;
};

// A character's middle panel: no class yet shows the choose-class group; with a class, the
// class frame and the two skill slots (0 active, 1 passive).
struct MidGUI {
    bool chooseClassGroup = true;
    int classFrame = -1;  // WARRIOR 0, RANGER 1, SUPPORT 2, none -1
    std::array<SkillCell, 2> cells{};
    bool canChooseClass = false;  // essence covers the class price, kept every frame
    unsigned revision = 0;        // counts rebuilds

    void ConstructGui(const SkillManager& manager, int charInd);
};
