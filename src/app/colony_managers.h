#pragma once

namespace engine {
class Scene;
}

// The colony screen's managers, written once. The screen adds every part; a test's screen adds
// the parts it needs, in the same order, so its frames run them as the colony's do.
namespace ColonyManagers {

enum Part : unsigned {
    kPresentation = 1u << 0,  // audio, settings, the labels (the texts and the sounds come always)
    kColony = 1u << 1,        // the game manager, resources, buildings, colony level, top messages
    kProduction = 1u << 2,    // the works, the bonus aggregation and the three characters' kits
    kCharacters = 1u << 3,    // portraits, classes and skills, the survivors' window, squad skills
    kItems = 1u << 4,         // the catalogues, the warehouse, the equipment, the workshop
    kBoosts = 1u << 5,
    kConstruction = 1u << 6,  // construction and the works screen's rules
    kBuildMenu = 1u << 7,     // the build menu and its control
    kAds = 1u << 8,           // the rewarded advert
    kIncome = 1u << 9,        // the idle income window
    kThreats = 1u << 10,      // the enemy catalogue, rewards, the level map's camps, the events
    kQuests = 1u << 11,       // the quest chain
    kAll = ~0u,
};

void Add(engine::Scene& s, unsigned parts = kAll);

}  // namespace ColonyManagers
