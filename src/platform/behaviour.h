#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/routine.h"

namespace engine {

class Engine;
class Scene;

// Base of every object that lives on a screen. The engine calls Awake when the
// object is added, Start before its first frame, then FixedUpdate per fixed step
// and Update per frame; OnDestroy when it goes.
class Behaviour {
public:
    virtual ~Behaviour() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}
    // State for the automation runner's "dump"; fields named as the game names them.
    virtual nlohmann::ordered_json Dump() const { return nlohmann::ordered_json::object(); }

    // The class name, as "dump" and the logs show it.
    std::string TypeName() const;

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Removes the object at the end of the frame (its routines stop at once).
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    std::string tag;
    bool enabled = true;

    Engine& GetEngine() const;
    Scene* GetScene() const { return scene_; }

private:
    friend class Engine;
    friend class Scene;
    Scene* scene_ = nullptr;  // null while kept across screens
    bool started_ = false;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool cachedAsInstance_ = false;  // its going must clear the engine's cached instances
};

}  // namespace engine
