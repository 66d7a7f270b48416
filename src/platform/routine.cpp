#include "platform/routine.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/routine_scheduler.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an error: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown error");
    }
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    Handle child = Release();
    return Engine::Current().Routines().StartChild(parent, child);
}

namespace {
RoutineWait Base(RoutineWait::Kind kind) {
    RoutineWait w;
    w.kind = kind;
    w.notBeforeFrame = Engine::Current().Time().frameCount + 1;
    return w;
}

// A wait that follows right on a wait of the same clock counts from when that one was due,
// so a routine ticking once a second keeps its cadence instead of drifting by a frame each time.
double WaitBase(const Routine::promise_type& p, RoutineWait::Kind kind, double now) {
    if (p.lastWait.kind == kind && p.lastResumeFrame == Engine::Current().Time().frameCount && p.lastWait.until <= now)
        return p.lastWait.until;
    return now;
}
}  // namespace

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait w = Base(RoutineWait::Kind::GameTime);
    w.until = WaitBase(h.promise(), w.kind, Engine::Current().Time().time) + seconds;
    h.promise().wait = w;
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait w = Base(RoutineWait::Kind::RealTime);
    w.until = WaitBase(h.promise(), w.kind, Engine::Current().Time().unscaledTime) + seconds;
    h.promise().wait = w;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().wait = Base(RoutineWait::Kind::NextFrame);
}

void WaitForFixedUpdate::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait w = Base(RoutineWait::Kind::FixedStep);
    w.notBeforeFrame = 0;  // the next fixed step may come in this very frame
    w.until = Engine::Current().Time().fixedTime;
    h.promise().wait = w;
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineId RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineId id = nextId_++;
    h.promise().id = id;
    h.promise().owner = owner;
    entries_.push_back({id, owner, h});
    // Like the engines we model: a started routine runs at once up to its first wait.
    Resume(entries_.size() - 1);
    return id;
}

bool RoutineScheduler::StartChild(Routine::Handle parent, Routine::Handle child) {
    if (!child) return false;
    RoutineId id = nextId_++;
    child.promise().id = id;
    child.promise().owner = parent.promise().owner;
    entries_.push_back({id, parent.promise().owner, child});
    Resume(entries_.size() - 1);
    Entry* e = Find(id);
    if (!e || e->stopped || e->handle.done()) {
        // Ended at once: drop it now (the parent is on the stack, so Compact would wait).
        if (e && !e->running) {
            e->handle.destroy();
            entries_.erase(entries_.begin() + (e - entries_.data()));
        }
        return false;
    }
    RoutineWait w;
    w.kind = RoutineWait::Kind::Child;
    w.childId = id;
    parent.promise().wait = w;
    return true;
}

// Entries stay sorted by id: they are only appended, and ids only grow.
RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, RoutineId v) { return e.id < v; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) const {
    return const_cast<RoutineScheduler*>(this)->Find(id);
}

void RoutineScheduler::Stop(RoutineId id) {
    if (Entry* e = Find(id)) e->stopped = true;
    Compact();
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.stopped = true;
    Compact();
}

void RoutineScheduler::StopEverything() {
    for (auto& e : entries_) e.stopped = true;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const Entry* e = Find(id);
    return e && !e->stopped && !e->handle.done();
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (!e.stopped && !e.handle.done()) ++n;
    return n;
}

bool RoutineScheduler::Ready(const Entry& e, bool fixedPhase) const {
    if (e.stopped || e.running || e.handle.done()) return false;
    const RoutineWait& w = e.handle.promise().wait;
    if (fixedPhase) return w.kind == RoutineWait::Kind::FixedStep && time_.fixedTime > w.until;
    if (time_.frameCount < w.notBeforeFrame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::GameTime: return time_.time >= w.until;
        case RoutineWait::Kind::RealTime: return time_.unscaledTime >= w.until;
        case RoutineWait::Kind::FixedStep: return false;
        case RoutineWait::Kind::Child: {
            const Entry* child = Find(w.childId);
            return !child || child->stopped || child->handle.done();
        }
    }
    return false;
}

void RoutineScheduler::Resume(size_t index) {
    Routine::Handle h = entries_[index].handle;
    entries_[index].running = true;
    h.promise().lastWait = h.promise().wait;
    h.promise().lastResumeFrame = time_.frameCount;
    h.promise().wait = RoutineWait{};
    ++depth_;
    h.resume();  // may start more routines; entries only grow while depth_ > 0
    --depth_;
    entries_[index].running = false;
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth_ > 0 || inPass_) return;  // frames are destroyed only when no routine is on the stack
    auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
        if (e.stopped || e.handle.done()) {
            e.handle.destroy();
            return true;
        }
        return false;
    });
    entries_.erase(it, entries_.end());
}

void RoutineScheduler::RunPass(bool fixedPhase) {
    // Routines started during this pass wait for the next one: walk only those present now.
    const size_t count = entries_.size();
    inPass_ = true;
    for (size_t i = 0; i < count; ++i)
        if (Ready(entries_[i], fixedPhase)) Resume(i);
    inPass_ = false;
    Compact();
}

void RoutineScheduler::ResumeFrame() { RunPass(false); }

void RoutineScheduler::ResumeFixedStep() { RunPass(true); }

}  // namespace engine
