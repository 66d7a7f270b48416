#pragma once

// The economy as the game manager sees it. The economy's managers sit above core and
// implement these beside Behaviour; the game manager finds each through
// engine::Instance<...>() and skips an absent one, as it does any manager.

// The buildings: the colony's maximum health comes from the hideout.
class IColonyHealthCap {
public:
    virtual ~IColonyHealthCap() = default;
    virtual int MaxColonyHealth() const = 0;
};

// The colony level's rewards, told right after the colony level has risen to lvl.
class IColonyLevelUp {
public:
    virtual ~IColonyLevelUp() = default;
    virtual void OnGetLevel(int lvl) = 0;
};

// The resource counters, 0..10 (10 is essence), as the colony screen holds them; they change
// through ColonyModel's commands.
class IColonyResourses {
public:
    virtual ~IColonyResourses() = default;
    virtual int ResourseCount(int ind) const = 0;
};
