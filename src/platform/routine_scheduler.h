#pragma once
#include <vector>

#include "platform/routine.h"

namespace engine {

struct TimeState;

// Owns every running routine and resumes them in the order they were started.
// Resuming goes through this loop, never through chains of symmetric transfer,
// so long runs of immediately ready waits cannot grow the stack.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineId Start(Behaviour* owner, Routine routine);
    // Starts a child from inside a running routine; false when it ended at once.
    bool StartChild(Routine::Handle parent, Routine::Handle child);
    void Stop(RoutineId id);
    void StopAll(const Behaviour* owner);
    void StopEverything();

    void ResumeFrame();      // game time, real time, next frame, finished children
    void ResumeFixedStep();  // WaitForFixedUpdate

    bool IsRunning(RoutineId id) const;
    size_t Count() const;

private:
    struct Entry {
        RoutineId id;
        Behaviour* owner;
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
    };
    bool Ready(const Entry& e, bool fixedPhase) const;
    void Resume(size_t index);
    void RunPass(bool fixedPhase);
    void Compact();
    Entry* Find(RoutineId id);
    const Entry* Find(RoutineId id) const;

    const TimeState& time_;
    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
    bool inPass_ = false;
};

}  // namespace engine
