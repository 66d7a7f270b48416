#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.h"

class BuildingsLogic;
class BuildingsManager;
struct Building;

// The menu of one building: price, time, bonus and requirement of its next level,
// and the commands to build it, to build it at once for coins, and to close.
// The build menu view shows it while `shown`.
class BuildMenu : public engine::Behaviour {
public:
    static BuildMenu* Instance();

    // One material of the next level's price, with what the colony holds of it.
    struct Cost {
        int resourse = 0;
        int price = 0;
        int have = 0;
        bool Short() const { return have < price; }
    };

    bool shown = false;
    int shownBuilding = -1;
    std::string buildTag;  // the building index as text, as the buttons carry it
    // What the open menu shows, set when it opens.
    std::string name;
    std::string level;        // "Lvl. 2"
    std::string discription;
    std::string sprite;
    bool hill = false;        // the mine stands on its hill
    bool maxed = false;       // no next level now: the requirement shows instead of time, price and buttons
    bool never = false;       // and no colony level opens it in this version (the warehouse)
    std::string requirement;  // "Needs colony level 3", "Max level" or that it is not built in this version
    std::string time;         // the next level's build time
    std::string bonus;        // the next level's bonus
    std::vector<Cost> costs;  // the materials it takes (none at zero)
    int instantPrice = 0;     // coins for finishing at once
    // Kept current every frame while shown.
    bool coinsEnough = false;
    std::string coinsHint;    // where coins come from, while they do not cover the instant price
    bool canBuild = false;
    bool canInstantBuild = false;
    // Counts each opening: a view rebuilds its price lines when it changes.
    unsigned revision = 0;

    void Update() override;
    nlohmann::ordered_json Dump() const override;

    void CreateBuildMenu(Building& building);
    void OnBuildClick();
    void OnInstantBuildClick();
    void OnCloseClick();
    // The text of the next level's bonus of `building`.
    static std::string BonusTextFor(const Building& building);
    // The colony level the next level of `building` waits for at colony level `colonyLvl`: the
    // first requirement above it from the next level on; 0 when it waits for none (or is at the top).
    static int NeededColonyLvl(const Building& building, int colonyLvl);
    // A requirement no colony level reaches: that level is not built in this version.
    static bool NeverReached(int colonyLvl);
    // What a plot of `building` says of its lock: "" when it can rise now, "Colony level 2"
    // while it waits for the colony, or that it is not built in this version.
    static std::string LockText(const Building& building, int colonyLvl);

private:
    void Refresh();
};

// Opens the menu when a building or an empty plot is touched.
class BuildMenuControl : public engine::Behaviour {
public:
    static BuildMenuControl* Instance();

    BuildMenu* buildMenu = nullptr;
    BuildingsLogic* buildLogic = nullptr;
    BuildingsManager* buildsData = nullptr;

    void OpenBuildMenu(int ind);
};
