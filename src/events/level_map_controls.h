#pragma once
#include <map>
#include <string>

#include "platform/basics.h"
#include "platform/behaviour.h"

// The level row's drag: the view reports the finger's movement while the row is held.
class ChooseScroll : public engine::Behaviour {
public:
    float speed = 1;
    static ChooseScroll* Instance();
    void OnBeginDrag();
    void OnDrag(float dx);
    void OnEndDrag();
};

// The snap of the row to a level: a few units per fixed step until that level's button is
// centred, stopped by a new drag.
class ScrollController : public engine::Behaviour {
public:
    static constexpr float kStepUnits = 3;
    static constexpr float kCloseEnough = 2;
    static ScrollController* Instance();
    int target = -1;  // the level snapped to, -1 when none
    bool Snapping() const { return target >= 0; }
    void SnapTo(int ind) { target = ind; }
    void FixedUpdate() override;
};

// The map behind the row: fingers that move over no control pan it up and down.
class MapCameraControl : public engine::Behaviour {
public:
    static constexpr float kMinY = -515, kMaxY = 13.3f, kDepth = -954, kMapWidth = -568;
    static MapCameraControl* Instance();
    float speed = 1;
    engine::Vec2 position{0, kMaxY};  // x: the map shown, y: the height
    float depth = kDepth;
    void ChangeMap(int mapInd);
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    std::map<int, engine::Vec2> last_;  // each finger's last position
};

// The screen's fixed texts, set once the texts are read.
class MapScreenLoc : public engine::Behaviour {
public:
    static MapScreenLoc* Instance();
    std::string toBattle, loading, reward, enemies, damageResult;
    bool ready = false;
    void Update() override;
};
