#pragma once

// Managers above the economy that the buildings, the works and the adverts call: the workshop's
// craft queue (items), the caves and the chest stock (quests). Each implements its interface beside Behaviour; callers
// find it through engine::Instance<...>() and skip it when absent.

// CraftLogic: the workshop's list, its advert and the advert button's last dot.
class IWorkshopCrafting {
public:
    virtual ~IWorkshopCrafting() = default;
    virtual void RebuildCraftList() = 0;  // a new workshop level opens other items
    virtual void OnAdCompleted() = 0;     // a craft advert was watched to its end
    virtual void OnCraftEnded() = 0;      // the advert button's last dot: the item is done now
};

// The caves: the battle for the cave that guards work `work`.
class ICaveBattles {
public:
    virtual ~ICaveBattles() = default;
    virtual void StartCaveBattle(int work) = 0;
};

// ChestManager (quests): the colony's chest stock, which a level-up adds to.
class IColonyChests {
public:
    virtual ~IColonyChests() = default;
    // `count` more chests of kind `kind` (0..2); false (nothing added) for another kind.
    virtual bool AddChest(int kind, int count = 1) = 0;
    // Hides the chest panel (the chest advert has paid).
    virtual void CloseMenu() = 0;
};
