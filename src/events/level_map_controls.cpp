/*
 * Turns finger input into movement of the level row and of the map behind it, and fills the map
 * screen's fixed texts. Row drags are passed to LevelSceneLogic, which owns the row's position
 * firstBtX; the snap moves that same value towards a target level in fixed steps and gives up when
 * stopBend is set. The map pan works apart from the row, with its own memory of where each finger
 * last was.
 */
#include "events/level_map_controls.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/touch_helper.h"
#include "events/level_scene_logic.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"

using namespace engine;

ChooseScroll* ChooseScroll::Instance() { return engine::Instance<ChooseScroll>(); }

void ChooseScroll::OnBeginDrag() {
    if (auto* logic = LevelSceneLogic::Instance()) logic->OnBeginGrag();
}

void ChooseScroll::OnDrag(float dx) {
    if (auto* logic = LevelSceneLogic::Instance(); logic && logic->inDrag) logic->MoveRow(dx * speed);
}

void ChooseScroll::OnEndDrag() {
    if (auto* logic = LevelSceneLogic::Instance()) logic->OnStopGrag();
}

ScrollController* ScrollController::Instance() { return engine::Instance<ScrollController>(); }

void ScrollController::FixedUpdate() {
    LevelSceneLogic* logic = LevelSceneLogic::Instance();
    if (!logic || target < 0) return;
    if (logic->stopBend) {
        target = -1;
        return;
    }
    // Level n is centred when firstBtX is -180 * n, so target 3 gives a goal of -540.
    float goal = -LevelSceneLogic::kButtonStep * static_cast<float>(target);
    float gap = goal - logic->firstBtX;
    // The row may rest up to 2 units off the goal; CenteredIndex rounds to steps of 180, so the
    // remainder does not change the centred level.
    if (std::fabs(gap) <= kCloseEnough) {
        target = -1;
        return;
    }
    logic->firstBtX += std::clamp(gap, -kStepUnits, kStepUnits);
}

MapCameraControl* MapCameraControl::Instance() { return engine::Instance<MapCameraControl>(); }

void MapCameraControl::ChangeMap(int mapInd) {
    // The width is negative, so map 2 stands at x = -1136. The height goes to 6 whatever it was
    // before.
    position = {static_cast<float>(mapInd) * kMapWidth, 6};
    depth = kDepth;
}

void MapCameraControl::Update() {
    std::set<int> seen;
    for (const Touch& t : TouchHelper::GetTouches()) {
        seen.insert(t.fingerId);
        auto it = last_.find(t.fingerId);
        // A finger without a stored position is treated as new in any phase, so one that was over
        // a control is tested again each frame.
        if (t.phase == TouchPhase::Began || it == last_.end()) {
            // A finger that lands on a control belongs to it, not to the map.
            if (E().HitTestAt(t.position)) continue;
            last_[t.fingerId] = t.position;
            continue;
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            last_.erase(it);
            continue;
        }
        float dy = t.position.y - it->second.y;
        it->second = t.position;
        // Only the height follows the finger.
        position.y = std::clamp(position.y - dy * speed, kMinY, kMaxY);
        depth = kDepth;
    }
    // Drops fingers that are no longer reported, including one first stored when it had already
    // ended. A stale entry would make a reused id pan from an old position.
    for (auto it = last_.begin(); it != last_.end();)
        it = seen.count(it->first) ? std::next(it) : last_.erase(it);
}

nlohmann::ordered_json MapCameraControl::Dump() const {
    return {{"x", position.x}, {"y", position.y}, {"z", depth}, {"speed", speed}};
}

MapScreenLoc* MapScreenLoc::Instance() { return engine::Instance<MapScreenLoc>(); }

void MapScreenLoc::Update() {
    if (ready || !LocalizationManager::instance || !LocalizationManager::instance->isReady) return;
    toBattle = Loc("to_battle");
    loading = Loc("loading");
    reward = Loc("reward") + ":";
    enemies = Loc("enemies") + ":";
    damageResult = Loc("damage_result");
    ready = true;
}
