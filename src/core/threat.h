#pragma once
#include <memory>
#include <vector>

#include "core/game_time.h"

class IReward;

// Everything the colony fights: a stack of enemy waves with a strength and a reward.
// Plain records; the event and level logic works on them.
class Threat {
public:
    enum class ThreatType { ATTACK = 0, EVENT = 1, QUEST = 2, SUDDEN = 3 };

    virtual ~Threat() = default;

    std::vector<std::vector<int>> stack;  // one inner list of enemy ids per wave
    bool completed = false;
    std::shared_ptr<IReward> reward;      // none when winning pays nothing
    int power = 0;
    ThreatType type = ThreatType::ATTACK;

protected:
    Threat() = default;
    explicit Threat(ThreatType t) : type(t) {}
};

// A level of the level map, or a daily attack.
class Attack : public Threat {
public:
    Attack() : Threat(ThreatType::ATTACK) {}
    int enemyWallLvl = 0;
    int essenceCount = 0;
    int ind = 0;
};

// A threat that arrives on the colony's clock.
class Event : public Threat {
public:
    Event() : Threat(ThreatType::EVENT) {}
    GameTime time;
    bool delayed = false;
    int essenceCount = 0;
};

// A fight inside a cave.
class CaveThreat : public Threat {
public:
    CaveThreat() : Threat(ThreatType::ATTACK) {}
};

// The saved form of an event.
struct EventState {
    std::vector<std::vector<int>> enemies;
    GameTime time;
    bool completed = false;
    bool delayed = false;
    int power = 0;
    Threat::ThreatType type = Threat::ThreatType::ATTACK;
};
